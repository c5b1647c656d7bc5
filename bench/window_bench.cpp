// What the user waits for: the program's window, shown offscreen, driven by key and mouse events
// with the event loop run until idle after each, against the peers on the same files in the same
// run. Each sequence runs in a child process of its own, so that its memory is its own and is
// measured on the process as a whole, beyond what the idle window held.

#include "Dialogs.h"
#include "GeneratedFiles.h"
#include "main.h"
#include "PasswordList.h"
#include "ProcessMemory.h"
#include "Sshfs.h"
#include "Startup.h"
#include "TApplication.h"
#include "TFlatMemo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QListView>
#include <QMap>
#include <QProcess>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

constexpr qint64 MiB = 1024 * 1024;

// ---- In the child ---------------------------------------------------------------------------

// Answers the open dialog with one file and every question with Yes; a message or an error ends
// the sequence as failed.
class PickingDialogs final : public platform::DialogSeam
{
public:
    explicit PickingDialogs(QString file) : m_file(std::move(file)) {}
    // Set by a message, a question, an error or a password prompt and not cleared again. result()
    // turns it into exit code 1, at which runChild() drops the run's figures.
    bool failed = false;

    void messageBox(const QString&, const QString& text) override
    {
        // The text goes to stderr because stdout carries the figures. runChild() forwards stderr
        // to the benchmark's own and parses stdout.
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        failed = true;
    }
    platform::ModalResult confirmationBox(const QString&, const QString& text,
                                          platform::ModalResult) override
    {
        std::fprintf(stderr, "question: %s\n", qPrintable(text));
        failed = true;
        return platform::ModalResult::No;
    }
    void errorBox(const QString&, const QString& text) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        failed = true;
    }
    // The same path comes back at every call, so one window can open its file again without
    // waiting for anyone.
    std::optional<QString> openFile(const platform::OpenFileRequest&) override { return m_file; }
    std::optional<QString> passwordQuestion(const QString&, const QString&) override
    {
        failed = true;
        return std::nullopt;
    }
    // A hint is ignored and, unlike the dialogs above, does not fail the sequence.
    void refusalHint(QWidget*, const QString&) override {}

private:
    QString m_file;
};

// Until nothing is left to do: posted events (the view's relayout, the repaint) and the events
// they post in turn.
void settle()
{
    // A fixed number of rounds rather than a loop until the queue is empty: an event that keeps
    // posting itself anew, such as a repeating timer's, cannot hold the sequence here.
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// Returns only after settle(), so a lap taken right after it includes the relayout and repaint
// that the click caused, not just its handler.
void click(QWidget* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    settle();
}

void key(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(widget, key, modifiers);
    settle();
}

// Prints "name value" lines for the parent.
class Figures
{
public:
    // The clock runs from construction, so the object is made directly before the first step to be
    // timed. Whatever stands above it in a sequence is not in the first lap.
    Figures() { m_timer.start(); }
    // Seconds since the last lap.
    void lap(const char* name)
    {
        std::printf("%s %.6f\n", name, double(m_timer.nsecsElapsed()) / 1e9);
        // Restarted after the line is printed, so that the printing counts in neither this lap nor
        // the next.
        m_timer.restart();
    }
    // Leaves the clock alone: a figure printed between two laps, and the work of reading it,
    // counts in the later lap.
    static void print(const char* name, double value) { std::printf("%s %.6f\n", name, value); }

private:
    QElapsedTimer m_timer;
};

// The window as the program starts it, shown and idle.
struct ShownWindow
{
    // Declared before the window, so it is destroyed after it. The destructor's body runs before
    // both, which means the window is torn down with no dialogs installed.
    PickingDialogs dialogs;
    std::unique_ptr<Tmain_form> window;
    long idle = 0;

    explicit ShownWindow(const QString& file) : dialogs(file)
    {
        // Installed before the windows are created, so that a dialog raised during their creation
        // already comes here.
        platform::installDialogs(&dialogs);
        window = createWindows();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowExposed(window.get()))
            std::abort();
        settle();
        // Read only after the window has been exposed and has settled, so that the cost of its
        // first painting belongs to the idle state and not to the file.
        idle = bench::statusBytes("VmRSS:");
    }
    ~ShownWindow() { platform::installDialogs(nullptr); }

    // The resident high-water mark beyond the idle window, per byte of the file.
    double peakPer(qint64 fileSize) const
    {
        // With 50 MiB idle, a mark of 230 MiB and a file of 60 MiB this gives (230 - 50) / 60 = 3
        // bytes per byte of the file. The file must not be empty.
        return double(bench::statusBytes("VmHWM:") - idle) / double(fileSize);
    }
    int result() const { return dialogs.failed ? 1 : 0; }
};

// Open, Ctrl+End, one typed character, "Speic&hern"; then select all, undo and save again.
int accessSequence(const QString& file)
{
    ShownWindow shown(file);
    Tmain_form& window = *shown.window;
    // Done before the peak is restarted and the clock starts, so switching to this part of the
    // window is in none of the figures.
    click(window.accessbutton);
    bench::restartPeak();
    Figures figures;
    click(window.SpeedButton2);
    figures.lap("open");
    window.flatmemo->setFocus();
    // Moves the cursor to the end of the text first, so the typed character lands in the last
    // paragraph. Both keys count as "edit".
    key(window.flatmemo, Qt::Key_End, Qt::ControlModifier);
    key(window.flatmemo, Qt::Key_X);
    figures.lap("edit");
    // The button comes on with the window's next timer tick; a user clicks it long after that.
    window.Timer1Timer();
    click(window.SpeedButton3);
    figures.lap("save");
    // The size is read after the save, so it includes the typed character. The mark is not
    // restarted afterwards, so the "peak" printed at the end covers this part too.
    Figures::print("edited_peak", shown.peakPer(QFileInfo(file).size()));
    // Typing in the middle of the text, where the paragraph around the cursor is laid out anew
    // with every key.
    QTextCursor middle(window.flatmemo->document()->findBlockByNumber(
        window.flatmemo->document()->blockCount() / 2));
    window.flatmemo->setTextCursor(middle);
    // Scrolling to the middle is settled and timed as a step of its own, so that "ten_keys" holds
    // only the typing.
    window.flatmemo->centerCursor();
    settle();
    figures.lap("to_middle");
    for (int i = 0; i < 10; ++i)
        key(window.flatmemo, Qt::Key_Y);
    // The total for all ten keys, not the mean of one.
    figures.lap("ten_keys");
    key(window.flatmemo, Qt::Key_A, Qt::ControlModifier);
    figures.lap("select_all");
    key(window.flatmemo, Qt::Key_Z, Qt::ControlModifier);
    figures.lap("undo");
    // The handler is called directly, so this save does not depend on whether the button is
    // enabled after the undo.
    window.SpeedButton3Click();
    settle();
    figures.lap("save_again");
    Figures::print("peak", shown.peakPer(QFileInfo(file).size()));
    return shown.result();
}

// Adds one line through the panel. The number keeps the names apart: 0 to 9 give "neuer0" to
// "neuer9", so a later add does not repeat the name of an earlier one.
void addUser(Tmain_form& window, int i)
{
    click(window.neu);
    window.benutzer->setFocus();
    // Typing inserts into what the field already holds, so text left from the previous add has to
    // go first.
    window.benutzer->clear();
    QTest::keyClicks(window.benutzer, QStringLiteral("neuer%1").arg(i));
    window.passwort->clear();
    QTest::keyClicks(window.passwort, QStringLiteral("geheim"));
    settle();
    click(window.ok_button);
}

// "&Öffnen" and "Speic&hern".
int openSaveSequence(const QString& file)
{
    ShownWindow shown(file);
    Figures figures;
    click(shown.window->offnen);
    figures.lap("open");
    click(shown.window->speichern);
    figures.lap("save");
    return shown.result();
}

// Open, ten adds, the delete of a line in the middle, and "&Aktualisieren".
int sessionSequence(const QString& file)
{
    ShownWindow shown(file);
    Tmain_form& window = *shown.window;
    const qint64 size = QFileInfo(file).size();
    double worst = 0;
    // Prints the ratio under its own name and keeps the largest for the closing "peak".
    const auto peak = [&](const char* name) {
        const double ratio = shown.peakPer(size);
        worst = std::max(worst, ratio);
        Figures::print(name, ratio);
    };
    // Called once, before the open. Each peak below therefore covers everything since then, not
    // just the step it is named after.
    bench::restartPeak();
    Figures figures;
    click(window.offnen);
    figures.lap("open");
    peak("open_peak");
    double adds = 0;
    for (int i = 0; i < 10; ++i) {
        // Each add has its own clock, so that "add" is the mean of one: ten adds of 2 s in total
        // print 0.2. The "adds" lap also takes in the peak readings around the loop.
        QElapsedTimer timer;
        timer.start();
        addUser(window, i);
        adds += double(timer.nsecsElapsed()) / 1e9;
    }
    Figures::print("add", adds / 10);
    peak("adds_peak");
    figures.lap("adds");
    // Computed after the adds, so the new lines count: 1,000,010 entries give row 500,005.
    const QModelIndex middle = window.passwordList().index(window.passwordList().count() / 2);
    // The delete works on the current row, so the selection has to be in place and settled before
    // the click. Here its time is part of "delete".
    window.ListBox1->setCurrentIndex(middle);
    settle();
    click(window.loschen);
    figures.lap("delete");
    peak("delete_peak");
    click(window.refresh);
    figures.lap("refresh");
    peak("refresh_peak");
    Figures::print("peak", worst);
    return shown.result();
}

// Open, one add through the add-user panel and the delete of the line it added: the commands
// that write a file the window holds, each until the window answers.
int editSequence(const QString& file)
{
    ShownWindow shown(file);
    Tmain_form& window = *shown.window;
    // The open comes before the clock starts, as this sequence measures only the edits.
    click(window.offnen);
    Figures figures;
    addUser(window, 0);
    figures.lap("add");
    const QModelIndex middle = window.passwordList().index(window.passwordList().count() / 2);
    window.ListBox1->setCurrentIndex(middle);
    settle();
    // Taken as a lap of its own so that "delete" holds the command alone. MountedAgainstLocal()
    // does not report it.
    figures.lap("select");
    click(window.loschen);
    figures.lap("delete");
    return shown.result();
}

// ---- In the benchmark -----------------------------------------------------------------------

QString self;

// Runs this same executable again with the sequence's name and the file, and collects the lines it
// prints. After a failure the map is empty, and its value() then reads 0 for every name.
QMap<QByteArray, double> runChild(benchmark::State& state, const char* sequence,
                                  const QString& file)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, {QString::fromLatin1(sequence), file});
    QMap<QByteArray, double> figures;
    // There is no time limit. An abort in the child shows as an abnormal exit, a failed sequence
    // as code 1 and an unknown name as code 2; a child that cannot be started fails the wait
    // itself.
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        state.SkipWithError("the window's sequence failed");
        return figures;
    }
    for (const QByteArray& line : child.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> words = line.split(' ');
        // "open 0.412000" becomes figures["open"] = 0.412. The empty piece after the last line
        // break has only one word and is passed over.
        if (words.size() == 2)
            figures[words[0]] = words[1].toDouble();
    }
    return figures;
}

// Goes through a shell so that commands may use redirections, variables and "&&". The time runs
// from before the shell starts until it has ended, so it includes the shell's own start.
double secondsOf(benchmark::State& state, const QString& command)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), command});
    if (!process.waitForFinished(-1) || process.exitCode() != 0) {
        state.SkipWithError(qPrintable(QStringLiteral("failed: ") + command));
        return 0;
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

// Keeps spaces and other special characters from the shell. The path itself must not contain a
// single quote, which would end the quoting.
QString quoted(const QString& file)
{
    return QLatin1Char('\'') + file + QLatin1Char('\'');
}

// The sequences and peers change their file, so each run gets a fresh copy and the original stays
// the same for all iterations.
QString copyOf(const QString& file, const char* name)
{
    const QString copy = bench::scratch().filePath(QLatin1String(name));
    // QFile::copy() does not overwrite: with the last iteration's file still there it would fail
    // and leave the edited one in place.
    QFile::remove(copy);
    QFile::copy(file, copy);
    // On disk before the sequence starts: otherwise the copy's write-back lands on whichever
    // write comes next, the window's or a peer's.
    QFile synced(copy);
    // A copy that failed ends the program here too, as there is then no file to open.
    if (!synced.open(QIODevice::ReadOnly) || ::fsync(synced.handle()) != 0)
        std::abort();
    return copy;
}

// Sums of figures over the iterations, reported as means and as ratios to a peer's mean.
class Counters
{
public:
    explicit Counters(benchmark::State& state) : m_state(state) {}
    void add(const QMap<QByteArray, double>& figures)
    {
        for (auto it = figures.begin(); it != figures.end(); ++it) {
            // Covers "peak" and names such as "edited_peak". For memory the worst iteration
            // counts, so the maximum is kept instead of a sum.
            if (it.key().endsWith("peak"))
                m_max[it.key()] = std::max(m_max.value(it.key()), it.value());
            else
                m_sum[it.key()] += it.value();
        }
    }
    void add(const char* name, double value) { m_sum[name] += value; }
    // Meant for after the loop, when the iteration count is complete. A name that was never added
    // gives 0.
    double mean(const char* name) const { return m_sum.value(name) / double(m_state.iterations()); }
    void report()
    {
        // Seconds become mean milliseconds: 2.5 s over 5 iterations are reported as 500 under the
        // name with "_ms". The peaks are ratios and keep their plain names.
        for (auto it = m_sum.begin(); it != m_sum.end(); ++it)
            m_state.counters[it.key().toStdString() + "_ms"] =
                it.value() * 1e3 / double(m_state.iterations());
        for (auto it = m_max.begin(); it != m_max.end(); ++it)
            m_state.counters[it.key().toStdString()] = it.value();
    }
    void ratio(const char* name, double value) { m_state.counters[name] = value; }

private:
    benchmark::State& m_state;
    QMap<QByteArray, double> m_sum;
    QMap<QByteArray, double> m_max;
};

void AccessAgainstVim(benchmark::State& state)
{
    const QString original = bench::requireUserFile(state.range(0) * MiB);
    Counters counters(state);
    for (auto _ : state) {
        const QMap<QByteArray, double> figures =
            runChild(state, "--window-access", copyOf(original, "access-window"));
        counters.add(figures);
        // Only the steps that the peer performs as well; the typing in the middle, the undo and
        // the second save are reported but not compared.
        counters.add("window",
                     figures.value("open") + figures.value("edit") + figures.value("save"));
        // The keys go to the last line, open a new one below it and type an x; then the file is
        // written. The copy is made while the arguments are evaluated, before secondsOf() starts
        // its clock.
        counters.add(
            "vim", secondsOf(state, QStringLiteral("vim -u NONE -i NONE -N -n -es -c 'normal Gox' "
                                                   "-c wq ") +
                                        quoted(copyOf(original, "access-vim"))));
    }
    counters.report();
    counters.ratio("per_vim", counters.mean("window") / counters.mean("vim"));
}

void OpenSaveAgainstSort(benchmark::State& state)
{
    const QString original = bench::passwordFile(int(state.range(0)));
    Counters counters(state);
    for (auto _ : state) {
        const QMap<QByteArray, double> figures =
            runChild(state, "--window-open-save", copyOf(original, "open-save"));
        counters.add(figures);
        counters.add("window", figures.value("open") + figures.value("save"));
        // Reads the original itself, since the result goes to another file. The C locale compares
        // plain bytes, and -f ignores case.
        counters.add("sort", secondsOf(state, QStringLiteral("LC_ALL=C sort -f ") +
                                                  quoted(original) + QStringLiteral(" > ") +
                                                  quoted(bench::scratch().filePath("sorted"))));
        const QString copy = quoted(bench::scratch().filePath("copied"));
        // The sync makes the time include the copy's way to the disk, not just into the page
        // cache.
        counters.add("cp_sync",
                     secondsOf(state, QStringLiteral("cp ") + quoted(original) + QLatin1Char(' ') +
                                          copy + QStringLiteral(" && sync ") + copy));
    }
    counters.report();
    counters.ratio("per_sort", counters.mean("window") / counters.mean("sort"));
    counters.ratio("save_per_cp_sync", counters.mean("save") / counters.mean("cp_sync"));
}

void SessionAgainstHtpasswd(benchmark::State& state)
{
    const QString original = bench::passwordFile(int(state.range(0)));
    Counters counters(state);
    for (auto _ : state) {
        counters.add(runChild(state, "--window-session", copyOf(original, "session")));
        const QString copy = copyOf(original, "htpasswd");
        // One added line per run, so its time stands against "add", the mean of one add in the
        // window, and not against "adds".
        counters.add("htpasswd", secondsOf(state, QStringLiteral("htpasswd -bd ") + quoted(copy) +
                                                      QStringLiteral(" neuer geheim 2>/dev/null")));
    }
    counters.report();
    counters.ratio("add_per_htpasswd", counters.mean("add") / counters.mean("htpasswd"));
}

// The same add and delete on a file through sshfs, against the tests' own sshd on this machine,
// and on the same file on the local disk, in turns.
void MountedAgainstLocal(benchmark::State& state)
{
    const QString original = bench::passwordFile(int(state.range(0)));
    const QDir work(bench::scratch().filePath(QStringLiteral("sshfs")));
    const QString backing = work.filePath(QStringLiteral("server"));
    const QString mounted = work.filePath(QStringLiteral("site"));
    // Both folders must exist before the mount is set up on them.
    QDir().mkpath(backing);
    QDir().mkpath(mounted);
    // Lives until the function returns, so one mount serves all iterations and its setting up is
    // not in the figures.
    const testing_support::Sshfs sshfs(work.path(), backing, mounted);
    if (!sshfs.unavailable().isEmpty() || !sshfs.failure().isEmpty()) {
        state.SkipWithError(qPrintable(sshfs.unavailable() + sshfs.failure()));
        return;
    }
    Counters counters(state);
    const QString served = QDir(backing).filePath(QStringLiteral(".htpasswd"));
    for (auto _ : state) {
        const QMap<QByteArray, double> local =
            runChild(state, "--window-edits", copyOf(original, "edits"));
        QFile::remove(served);
        // Calls copyOf() again because the local run has just edited that copy. Both runs thus
        // start from the same content.
        QFile::copy(copyOf(original, "edits"), served);
        const QMap<QByteArray, double> remote =
            runChild(state, "--window-edits", QDir(mounted).filePath(QStringLiteral(".htpasswd")));
        // Both runs print the same names, so they are added one by one under names that tell them
        // apart.
        counters.add("local_add", local.value("add"));
        counters.add("local_delete", local.value("delete"));
        counters.add("sshfs_add", remote.value("add"));
        counters.add("sshfs_delete", remote.value("delete"));
    }
    counters.report();
    counters.ratio("add_per_local", counters.mean("sshfs_add") / counters.mean("local_add"));
    counters.ratio("delete_per_local",
                   counters.mean("sshfs_delete") / counters.mean("local_delete"));
}

// Both programs are expected beside this executable. Each is timed from its start to its end,
// through the same shell, so that share is in both times.
void StartAgainstMinimal(benchmark::State& state)
{
    Counters counters(state);
    const QDir folder = QFileInfo(self).dir();
    const QString program = quoted(folder.filePath(QStringLiteral("bench_start_window")));
    const QString minimal = quoted(folder.filePath(QStringLiteral("bench_minimal_window")));
    for (auto _ : state) {
        counters.add("window", secondsOf(state, program));
        counters.add("minimal", secondsOf(state, minimal));
    }
    counters.report();
    counters.ratio("per_minimal", counters.mean("window") / counters.mean("minimal"));
}

} // namespace

// The argument is the file's size in MiB; the other benchmarks pass theirs to passwordFile(). Real
// time is used because the work happens in child processes, whose processor time is not this
// process's.
BENCHMARK(AccessAgainstVim)->Arg(60)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(OpenSaveAgainstSort)
    ->Arg(1'000'000)
    ->Arg(4'000'000)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(SessionAgainstHtpasswd)
    ->Arg(1'000'000)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(MountedAgainstLocal)
    ->Arg(1'000'000)
    ->Iterations(5)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(StartAgainstMinimal)->Iterations(20)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    // Set before an application object exists, as Qt chooses its platform when one is constructed.
    // Child processes inherit it, including the two programs of StartAgainstMinimal().
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Decided before the benchmark library sees the arguments. The 9 is the length of "--window-".
    if (argc == 3 && std::strncmp(argv[1], "--window-", 9) == 0) {
        platform::TApplication application(argc, argv);
        const QString file = QString::fromLocal8Bit(argv[2]);
        const std::string sequence = argv[1];
        if (sequence == "--window-access")
            return accessSequence(file);
        if (sequence == "--window-open-save")
            return openSaveSequence(file);
        if (sequence == "--window-session")
            return sessionSequence(file);
        if (sequence == "--window-edits")
            return editSequence(file);
        // An unknown sequence name; runChild() treats the code as a failure.
        return 2;
    }
    QApplication application(argc, argv);
    // Needs the application object and has to be set before the benchmarks run, as runChild() and
    // StartAgainstMinimal() find their programs through it.
    self = QApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
