#pragma once

#include "TestSupport.h"

#include "FileIO.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>

namespace testing_support {

// Pseudo-random bytes, NULs among them, that depend only on their position and a seed: any
// stretch of them can be made again without the rest.
inline void makeBytes(char* into, qint64 from, qsizetype count, quint64 seed)
{
    quint64 word = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const qint64 at = from + i;
        if (i == 0 || at % 8 == 0) {
            // splitmix64 of the word's index
            word = seed * 0x9e3779b97f4a7c15ULL + quint64(at / 8);
            word = (word ^ (word >> 30)) * 0xbf58476d1ce4e5b9ULL;
            word = (word ^ (word >> 27)) * 0x94d049bb133111ebULL;
            word ^= word >> 31;
        }
        into[i] = char(word >> (8 * (at % 8)));
    }
}

inline QByteArray madeBytes(qsizetype size, quint64 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    makeBytes(bytes.data(), 0, size, seed);
    return bytes;
}

// Large contents compared without printing them: their sizes and where they first differ.
inline testing::AssertionResult sameBytes(const QByteArray& actual, const QByteArray& expected)
{
    if (actual == expected)
        return testing::AssertionSuccess();
    const auto [at, unused] =
        std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
    Q_UNUSED(unused);
    return testing::AssertionFailure()
           << actual.size() << " bytes where " << expected.size()
           << " were expected, the first difference at byte " << (at - actual.begin());
}

// What a MadeSource throws where it is told to fail.
struct SourceFailed : std::runtime_error
{
    SourceFailed() : std::runtime_error("the source failed") {}
};

// A source whose bytes (madeBytes) are made as the writer reads them, so they are never whole in
// memory, and that counts how often they were made from the first byte on. It fills the room it
// is given except at the end, as a source must. With failAt it throws before handing over the
// byte at that position.
class MadeSource final : public platform::ByteSource
{
public:
    // failAt: the byte whose piece throws SourceFailed, or std::bad_alloc where outOfMemory.
    MadeSource(qsizetype size, quint64 seed, std::optional<qsizetype> failAt = std::nullopt,
               bool outOfMemory = false)
        : m_size(size), m_seed(seed), m_failAt(failAt), m_outOfMemory(outOfMemory)
    {}

    qsizetype read(char* into, qsizetype room) override
    {
        if (m_fresh)
            ++passes;
        m_fresh = false;
        const qsizetype count = std::min(room, m_size - m_at);
        if (m_failAt && m_at + count > *m_failAt) {
            if (m_outOfMemory)
                throw std::bad_alloc();
            throw SourceFailed();
        }
        makeBytes(into, m_at, count, m_seed);
        m_at += count;
        return count;
    }
    void rewind() override
    {
        m_at = 0;
        m_fresh = true;
    }

    int passes = 0;

private:
    qsizetype m_size;
    quint64 m_seed;
    std::optional<qsizetype> m_failAt;
    bool m_outOfMemory;
    qsizetype m_at = 0;
    bool m_fresh = true;
};

} // namespace testing_support
