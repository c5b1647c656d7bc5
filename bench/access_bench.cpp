// The access editor on large files: the editor's way from the file's bytes into the memo and out
// again, each against a one-pass copy of the same bytes, and both in one run as the window does
// them. The window's whole sequence against vim is in window_bench.cpp.

#include "AccessText.h"
#include "FileIO.h"
#include "TFlatMemo.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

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
    // As the window loads: the file's bytes straight into the memo, read as UTF-8 (the files
    // here are ASCII).
    void loadBytes(const QByteArray& bytes)
    {
        platform::TFlatMemo::Builder builder;
        builder.appendUtf8(htaccess::memoPartOfFile(bytes));
        memo.takeText(builder.finish(memo.thread()));
    }
    // As a save reads the memo, here into one array.
    QByteArray savedBytes(qsizetype size) const
    {
        platform::TFlatMemo::ByteReader reader(memo);
        QByteArray saved(size + 1, Qt::Uninitialized);
        saved.truncate(reader.read(saved.data(), saved.size()));
        return saved;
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
        shown.loadBytes(bytes);
        QApplication::processEvents();
        convert += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        copy += secondsOfOneCopy(bytes);
        state.ResumeTiming();
    }
    state.counters["copy_ms"] = copy * 1e3 / double(state.iterations());
    state.counters["per_copy"] = convert / copy;
}

// The window's own way, on one thread here: the file's bytes made into the memo's paragraphs and
// laid into its document (in the window two stages that overlap), and the memo's bytes read out
// in the writer's pieces.
void BytesInOut(benchmark::State& state)
{
    const QByteArray bytes = platform::readFile(accessFile(state.range(0) * MiB / 2)).bytes;
    ShownMemo shown;
    QByteArray piece(qsizetype(4) << 20, Qt::Uninitialized);
    double in = 0, out = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        shown.loadBytes(bytes);
        QApplication::processEvents();
        in += double(timer.nsecsElapsed()) / 1e9;
        timer.restart();
        platform::TFlatMemo::ByteReader reader(shown.memo);
        qint64 total = 0;
        for (qsizetype count = piece.size(); count == piece.size();) {
            count = reader.read(piece.data(), piece.size());
            total += count;
        }
        out += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        if (total != bytes.size() || shown.savedBytes(bytes.size()) != bytes)
            state.SkipWithError("the bytes did not come back");
        state.ResumeTiming();
    }
    state.counters["in_ms"] = in * 1e3 / double(state.iterations());
    state.counters["out_ms"] = out * 1e3 / double(state.iterations());
}

// The load's first stage alone: the file's bytes made into the memo's paragraphs, which the
// second stage lays into a document.
void MakeParagraphs(benchmark::State& state)
{
    const QByteArray bytes = platform::readFile(accessFile(state.range(0) * MiB / 2)).bytes;
    qsizetype characters = 0;
    for (auto _ : state) {
        platform::TFlatMemo::Paragraphs paragraphs(
            [&characters](QString&& piece) { characters += piece.size(); });
        paragraphs.appendUtf8(bytes);
        paragraphs.finish();
    }
    benchmark::DoNotOptimize(characters);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

void ConvertOut(benchmark::State& state)
{
    const QByteArray bytes = platform::readFile(accessFile(state.range(0) * MiB / 2)).bytes;
    ShownMemo shown;
    shown.loadBytes(bytes);
    double copy = 0, convert = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray saved = shown.savedBytes(bytes.size());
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

} // namespace

// Sizes in half mebibytes: 7.5, 15, 30 and 60 MiB.
BENCHMARK(ConvertIn)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(ConvertOut)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(MakeParagraphs)->Arg(120)->Unit(benchmark::kMillisecond);
BENCHMARK(BytesInOut)->Arg(15)->Arg(30)->Arg(60)->Arg(120)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
