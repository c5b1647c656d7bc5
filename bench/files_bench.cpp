// The stamps' digest over 64 MiB, the size of a large password file, beside Qt's own SHA-256
// and the keyed hash the stamps used before: a save or an open pays it once per file.
#include "FileStamp.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QCryptographicHash>
#include <QHash>

namespace {

const QByteArray& bytes()
{
    static const QByteArray all = [] {
        QByteArray made(64 << 20, Qt::Uninitialized);
        for (qsizetype i = 0; i < made.size(); ++i)
            made[i] = char(i * 131 + (i >> 12));
        return made;
    }();
    return all;
}

void StampDigest(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::fileDigest(bytes()));
    state.SetBytesProcessed(state.iterations() * bytes().size());
}

void QtSha256(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QCryptographicHash::hash(bytes(), QCryptographicHash::Sha256));
    state.SetBytesProcessed(state.iterations() * bytes().size());
}

void KeyedHash(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(qHashBits(bytes().constData(), size_t(bytes().size()), 17));
    state.SetBytesProcessed(state.iterations() * bytes().size());
}

} // namespace

BENCHMARK(StampDigest)->Unit(benchmark::kMillisecond);
BENCHMARK(QtSha256)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyedHash)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
