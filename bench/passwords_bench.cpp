// The password list on large files: open, the add path, the save, and peak memory, with the peers
// in the same run (GNU sort -f, htpasswd -bd on a copy, dd with fsync).
//
// Each benchmark runs the model operations that the window's command runs, in the same order; the
// window's own sequences are in window_bench.cpp.

#include "FileIO.h"
#include "FileRecord.h"
#include "GeneratedFiles.h"
#include "PasswordEdit.h"
#include "PasswordFile.h"
#include "PasswordList.h"
#include "ProcessMemory.h"
#include "UserName.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QListView>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <string>
#include <unistd.h>
#include <utility>

namespace {

using bench::passwordFile;
using bench::scratch;

std::string quoted(const QString& file)
{
    return "'" + file.toStdString() + "'";
}

void run(benchmark::State& state, const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        state.SkipWithError("command failed");
}

// The list as the window shows it: the model behind a list view, drawn after every reset.
struct ShownList
{
    passwords::PasswordList list;
    passwords::PasswordFile passwordFile;
    QListView view;

    ShownList()
    {
        view.setUniformItemSizes(true);
        view.setModel(&list);
        view.resize(289, 199);
        view.show();
        QApplication::processEvents();
    }

    // As the window loads and saves: through the password file, which also records what it read
    // and checks before a write that the file is still as recorded.
    void load(const QString& file)
    {
        passwordFile.load(file, list);
        view.repaint();
    }
    // The session's save where the file is as recorded, so that nothing is asked.
    void save(const QString& file)
    {
        platform::FileRecord& record = passwordFile.record();
        record.write(file, list.text(), record.status(file));
    }
};

QByteArray newLine(int i)
{
    return QByteArray("neuer") + QByteArray::number(i) + ":abgOeLfPimXQo";
}

void Open(benchmark::State& state)
{
    const QString file = passwordFile(int(state.range(0)));
    ShownList shown;
    for (auto _ : state) {
        shown.list.clear();
        shown.load(file);
    }
    state.counters["lines"] = double(shown.list.count());
}

void SortF(benchmark::State& state, const char* locale)
{
    const std::string command = std::string("LC_ALL=") + locale + " sort -f --parallel=1 " +
                                quoted(passwordFile(int(state.range(0)))) + " > /dev/null";
    for (auto _ : state)
        run(state, command);
}

// The model side of an add: the line at its sorted place, the text for the save, and the reload
// of the same bytes.
void AddModel(benchmark::State& state)
{
    ShownList shown;
    shown.load(passwordFile(int(state.range(0))));
    int i = 0;
    for (auto _ : state) {
        shown.list.add(newLine(i++));
        QByteArray text = shown.list.text();
        shown.list.setText(std::move(text));
        shown.view.repaint();
    }
}

// The whole add as the window runs it, with the file written and read back.
void AddWithFile(benchmark::State& state)
{
    const QString target = scratch().filePath(QStringLiteral("added"));
    QFile::remove(target);
    QFile::copy(passwordFile(int(state.range(0))), target);
    ShownList shown;
    shown.load(target);
    int i = 0;
    for (auto _ : state) {
        shown.list.add(newLine(i++));
        shown.save(target);
        shown.load(target);
    }
}

void HtpasswdAdd(benchmark::State& state)
{
    const QString file = passwordFile(int(state.range(0)));
    const QString copy = scratch().filePath(QStringLiteral("htpasswd-copy"));
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(file, copy);
        const std::string command = "htpasswd -bd " + quoted(copy) + " neuer" +
                                    std::to_string(i++) + " geheim 2> /dev/null";
        state.ResumeTiming();
        run(state, command);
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
        shown.save(target);
}

void DdFsync(benchmark::State& state)
{
    const std::string command = "dd if=" + quoted(passwordFile(int(state.range(0)))) +
                                " of=" + quoted(scratch().filePath(QStringLiteral("dd"))) +
                                " bs=4M conv=fsync status=none";
    for (auto _ : state)
        run(state, command);
}

// Peak resident memory of each step of open, add, delete and refresh, beyond what the process
// held before the open, per byte of the file.
void PeakMemory(benchmark::State& state)
{
    const QString target = scratch().filePath(QStringLiteral("memory"));
    QFile::remove(target);
    QFile::copy(passwordFile(int(state.range(0))), target);
    const double fileSize = double(QFile(target).size());
    for (auto _ : state) {
        ShownList shown;
        // The first drawing, write and read allocate for good (fonts, caches): done before the
        // baseline.
        const QString small = scratch().filePath(QStringLiteral("small"));
        platform::writeFileSafely(small, "a:1\r\n");
        shown.load(small);
        shown.save(small);
        const long before = bench::statusBytes("VmRSS:");
        double worst = 0;
        const auto step = [&](const char* name, auto&& work) {
            bench::restartPeak();
            work();
            const double ratio = double(bench::statusBytes("VmHWM:") - before) / fileSize;
            state.counters[name] = ratio;
            worst = std::max(worst, ratio);
        };
        step("open", [&] { shown.load(target); });
        step("add", [&] {
            shown.list.add(newLine(0));
            shown.save(target);
            shown.load(target);
        });
        step("delete", [&] {
            shown.list.removeAt(shown.list.count() / 2);
            shown.save(target);
        });
        step("refresh", [&] { shown.load(target); });
        state.counters["peak"] = worst;
    }
}

} // namespace

#define PFW_SIZES ->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Arg(4'000'000)->UseRealTime()

BENCHMARK(Open) PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortF, c, "C") PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortF, c_utf8, "C.UTF-8") PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(AddModel) PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(AddWithFile) PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(HtpasswdAdd) PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(Save) PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(DdFsync) PFW_SIZES->Unit(benchmark::kMillisecond);
BENCHMARK(PeakMemory) PFW_SIZES->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ReplaceUser) PFW_SIZES->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fixed threshold: large buffers come from mmap and go back when freed, so the resident
    // set follows what the list holds.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
