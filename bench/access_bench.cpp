// The access editor on large files: the text's way into the memo and out again, each against a
// one-pass copy of the same bytes, and the whole window sequence (open, Ctrl+End, one typed
// character, save) against vim doing the same to a copy of the file. The window sequence runs in
// a child process of its own, so that its peak memory is its own.

#include "AccessText.h"
#include "Dialogs.h"
#include "FileIO.h"
#include "main.h"
#include "TFlatMemo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr qint64 MiB = 1024 * 1024;

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// An access file of about `size` bytes: short directive and comment lines, CR LF, about 23 bytes
// a line as in the measured file (60 MiB, 2.7M lines).
QString accessFile(qint64 size)
{
    const QString name = scratch().filePath(QStringLiteral("htaccess-%1").arg(size));
    if (QFile::exists(name))
        return name;
    QByteArray text;
    text.reserve(size + 64);
    for (int i = 0; text.size() < size; ++i) {
        switch (i % 4) {
        case 0:
            text += "Require ip 10." + QByteArray::number(i % 256) + "." +
                    QByteArray::number(i % 199) + "\r\n";
            break;
        case 1:
            text += "# Zugang f\xfcr " + QByteArray::number(i) + "\r\n";
            break;
        case 2:
            text += "Allow from 192.168." + QByteArray::number(i % 97) + "\r\n";
            break;
        default:
            text += "\r\n";
        }
    }
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        std::abort();
    return name;
}

long kibibytesOf(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line)) {
        if (line.compare(0, length, field) == 0)
            return std::stol(line.substr(length + 1));
    }
    return 0;
}

// The yardstick: the same bytes copied once, each page touched.
double secondsOfOneCopy(const QByteArray& bytes)
{
    QElapsedTimer timer;
    timer.start();
    QByteArray copy(bytes.constData(), bytes.size());
    benchmark::DoNotOptimize(copy.data());
    return double(timer.nsecsElapsed()) / 1e9;
}

struct ShownMemo
{
    platform::TFlatMemo memo;
    ShownMemo()
    {
        memo.resize(329, 281);
        memo.show();
        QApplication::processEvents();
    }
    void load(const QByteArray& bytes)
    {
        platform::TFlatMemo::Loader loader(memo);
        pfw::access::memoTextFromFile(bytes,
                                      [&loader](QStringView piece) { loader.append(piece); });
    }
};

void ConvertIn(benchmark::State& state)
{
    const QByteArray bytes = platform::readFile(accessFile(state.range(0) * MiB / 2)).bytes;
    ShownMemo shown;
    double copy = 0, convert = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        shown.load(bytes);
        QApplication::processEvents();
        convert += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        copy += secondsOfOneCopy(bytes);
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = copy * 1e3 / double(state.iterations());
    state.counters["per_copy"] = convert / copy;
}

void ConvertOut(benchmark::State& state)
{
    const QByteArray bytes = platform::readFile(accessFile(state.range(0) * MiB / 2)).bytes;
    ShownMemo shown;
    shown.load(bytes);
    double copy = 0, convert = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        QByteArray saved;
        shown.memo.readText(
            [&saved](QStringView piece) { pfw::access::appendFileBytesFromMemo(saved, piece); });
        benchmark::DoNotOptimize(saved.data());
        convert += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        if (saved != bytes)
            state.SkipWithError("the bytes did not come back");
        copy += secondsOfOneCopy(bytes);
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = copy * 1e3 / double(state.iterations());
    state.counters["per_copy"] = convert / copy;
}

// Answers the open dialog with one file and nothing else.
class PickingDialogs final : public platform::DialogSeam
{
public:
    explicit PickingDialogs(QString file) : m_file(std::move(file)) {}
    bool failed = false;

    void messageBox(const QString&, const QString& text) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        failed = true;
    }
    platform::ModalResult confirmationBox(const QString&, const QString&,
                                          platform::ModalResult) override
    {
        return platform::ModalResult::No;
    }
    void errorBox(const QString&, const QString& text) override
    {
        std::fprintf(stderr, "error: %s\n", qPrintable(text));
        failed = true;
    }
    std::optional<QString> openFile(const platform::OpenFileRequest&) override { return m_file; }
    std::optional<QString> passwordQuestion(const QString&, const QString&) override
    {
        failed = true;
        return std::nullopt;
    }
    void refusalHint(QWidget*, const QString&) override {}

private:
    QString m_file;
};

void settle()
{
    QApplication::sendPostedEvents();
    QApplication::processEvents();
}

// In the child: the window's sequence on `file`; prints seconds and the peak resident memory it
// added, in bytes.
int windowSequence(const QString& file)
{
    PickingDialogs dialogs(file);
    platform::installDialogs(&dialogs);
    Tmain_form window;
    window.show();
    window.accessbuttonClick();
    settle();
    const long before = kibibytesOf("VmRSS:");

    QElapsedTimer timer;
    timer.start();
    window.SpeedButton2Click();
    settle();
    window.flatmemo->setFocus();
    QTest::keyClick(window.flatmemo, Qt::Key_End, Qt::ControlModifier);
    settle();
    QTest::keyClick(window.flatmemo, Qt::Key_X);
    settle();
    window.SpeedButton3Click();
    settle();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;

    const long peak = kibibytesOf("VmHWM:");
    std::printf("%f %ld\n", seconds, (peak - before) * 1024);
    platform::installDialogs(nullptr);
    return dialogs.failed ? 1 : 0;
}

double secondsOf(const QString& program, const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e9;
}

QString self;

void WindowSequenceAgainstVim(benchmark::State& state)
{
    const qint64 size = state.range(0) * MiB / 2;
    const QString original = accessFile(size);
    const QString copy = scratch().filePath(QStringLiteral("edited"));
    double window = 0, vim = 0, peak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(original, copy);
        state.ResumeTiming();

        QProcess child;
        child.start(self, {QStringLiteral("--window-sequence"), copy});
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            state.SkipWithError("the window sequence failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        window += figures.value(0).toDouble();
        peak = std::max(peak, figures.value(1).toDouble());

        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(original, copy);
        const double seconds =
            secondsOf(QStringLiteral("vim"), {"-u", "NONE", "-i", "NONE", "-N", "-n", "-es", "-c",
                                              "normal! G$ax", "-c", "wq", copy});
        if (seconds < 0) {
            state.SkipWithError("vim failed (apt-get install vim-nox)");
            return;
        }
        vim += seconds;
        state.ResumeTiming();
    }
    const double n = double(state.iterations());
    state.counters["window_s"] = window / n;
    state.counters["vim_s"] = vim / n;
    state.counters["per_vim"] = window / vim;
    state.counters["peak_per_file_byte"] = peak / double(size);
}

} // namespace

// Sizes in half mebibytes: 7.5, 15, 30 and 60 MiB.
BENCHMARK(ConvertIn)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertOut)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(WindowSequenceAgainstVim)
    ->Arg(15)
    ->Arg(30)
    ->Arg(60)
    ->Arg(120)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (argc == 3 && std::strcmp(argv[1], "--window-sequence") == 0)
        return windowSequence(QString::fromLocal8Bit(argv[2]));
    self = QApplication::applicationFilePath();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
