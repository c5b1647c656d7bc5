// Load, add and save on large password files, and GNU sort -f on the same file for comparison.
// Memory is reported as counters: the resident set added by a loaded and shown list.

#include "PasswordEdit.h"
#include "PasswordFile.h"
#include "PasswordList.h"
#include "UserName.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <unistd.h>

namespace {

const char Alphabet[] = "./0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

QTemporaryDir& scratch()
{
    static QTemporaryDir dir;
    return dir;
}

// A file of n lines "name:hash" in random order, about 24 bytes a line; made once per size.
QString passwordFile(int n)
{
    const QString name = scratch().filePath(QStringLiteral("htpasswd-%1").arg(n));
    if (QFile::exists(name))
        return name;
    std::mt19937 random{unsigned(n)};
    std::uniform_int_distribution<int> nameLength(5, 12);
    std::uniform_int_distribution<int> letter(0, 25);
    std::uniform_int_distribution<int> hashChar(0, 63);
    std::ofstream out(name.toStdString(), std::ios::binary);
    for (int i = 0; i < n; ++i) {
        std::string line;
        const int length = nameLength(random);
        for (int c = 0; c < length; ++c)
            line += char((c == 0 && i % 3 == 0 ? 'A' : 'a') + letter(random));
        line += ':';
        for (int c = 0; c < 13; ++c)
            line += Alphabet[hashChar(random)];
        line += "\r\n";
        out << line;
    }
    return name;
}

long residentBytes()
{
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// The list as the window shows it: the model behind a list view, drawn once after the load.
struct ShownList
{
    passwords::PasswordList list;
    passwords::PasswordFile file;
    QListView view;

    ShownList()
    {
        view.setUniformItemSizes(true);
        view.setModel(&list);
        view.resize(289, 199);
        view.show();
        QApplication::processEvents();
    }

    void load(const QString& file)
    {
        this->file.load(file, list);
        view.repaint();
    }
};

void LoadIntoShownList(benchmark::State& state)
{
    const QString file = passwordFile(int(state.range(0)));
    ShownList shown;
    for (auto _ : state)
        shown.load(file);
    state.counters["lines"] = double(shown.list.count());
}

void AddOneLine(benchmark::State& state)
{
    ShownList shown;
    shown.load(passwordFile(int(state.range(0))));
    int i = 0;
    for (auto _ : state) {
        shown.list.add(QByteArray("neuer") + QByteArray::number(i++) + ":abgOeLfPimXQo");
        state.PauseTiming();
        shown.list.removeAt(shown.list.count() / 2);
        state.ResumeTiming();
    }
}

// "Übernehmen" for a name the list holds: find its lines, then replace them by the new one.
void ReplaceUser(benchmark::State& state)
{
    ShownList shown;
    shown.load(passwordFile(int(state.range(0))));
    const QByteArray name =
        passwords::entryName(shown.list.line(shown.list.count() / 2)).toByteArray();
    for (auto _ : state) {
        benchmark::DoNotOptimize(passwords::holdsUser(shown.list, name));
        const passwords::PasswordEdit edit{.replacedUser = name,
                                           .addedLine = name + ":abgOeLfPimXQo"};
        edit.applyTo(shown.list);
    }
}

void Save(benchmark::State& state)
{
    ShownList shown;
    shown.load(passwordFile(int(state.range(0))));
    const QString target = scratch().filePath(QStringLiteral("saved"));
    for (auto _ : state)
        shown.file.save(target, shown.list, shown.file.status(target));
}

// The yardstick for a load: GNU sort, case folded, one thread, in a UTF-8 locale.
void GnuSortF(benchmark::State& state)
{
    const QString file = passwordFile(int(state.range(0)));
    const std::string command =
        "LC_ALL=C.UTF-8 sort -f --parallel=1 '" + file.toStdString() + "' > /dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("sort failed");
    }
}

void MemoryOfAShownList(benchmark::State& state)
{
    const QString file = passwordFile(int(state.range(0)));
    for (auto _ : state) {
        const long before = residentBytes();
        ShownList shown;
        shown.load(file);
        const long after = residentBytes();
        state.counters["resident_per_file_byte"] =
            double(after - before) / double(QFile(file).size());
    }
}

} // namespace

BENCHMARK(LoadIntoShownList)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Arg(1'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GnuSortF)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(AddOneLine)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReplaceUser)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(Save)->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(MemoryOfAShownList)->Arg(1'000'000)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
