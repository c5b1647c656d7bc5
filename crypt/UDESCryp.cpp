#include "UDESCryp.h"

#include "Wipe.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace {

using Word = std::uint32_t;
using Pair = std::array<Word, 2>;

// FIPS 46 tables, as printed there: 1-based bit numbers, bit 1 the most significant.

// Permuted choice 1.
constexpr std::uint8_t PC1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, //
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36, //
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22, //
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};

// Permuted choice 2.
constexpr std::uint8_t PC2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, //
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,  //
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48, //
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

// Left shifts of C and D before each round's key.
constexpr std::uint8_t LeftShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

// E bit-selection table.
constexpr std::uint8_t E[48] = {
    32, 1,  2,  3,  4,  5,  4,  5,  6,  7,  8,  9,  //
    8,  9,  10, 11, 12, 13, 12, 13, 14, 15, 16, 17, //
    16, 17, 18, 19, 20, 21, 20, 21, 22, 23, 24, 25, //
    24, 25, 26, 27, 28, 29, 28, 29, 30, 31, 32, 1,
};

// Permutation P of the S-box outputs.
constexpr std::uint8_t P[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10, //
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25,
};

// S1 to S8, each 4 rows of 16 columns.
constexpr std::uint8_t S[8][4][16] = {
    {{14, 4, 13, 1, 2, 15, 11, 8, 3, 10, 6, 12, 5, 9, 0, 7},
     {0, 15, 7, 4, 14, 2, 13, 1, 10, 6, 12, 11, 9, 5, 3, 8},
     {4, 1, 14, 8, 13, 6, 2, 11, 15, 12, 9, 7, 3, 10, 5, 0},
     {15, 12, 8, 2, 4, 9, 1, 7, 5, 11, 3, 14, 10, 0, 6, 13}},
    {{15, 1, 8, 14, 6, 11, 3, 4, 9, 7, 2, 13, 12, 0, 5, 10},
     {3, 13, 4, 7, 15, 2, 8, 14, 12, 0, 1, 10, 6, 9, 11, 5},
     {0, 14, 7, 11, 10, 4, 13, 1, 5, 8, 12, 6, 9, 3, 2, 15},
     {13, 8, 10, 1, 3, 15, 4, 2, 11, 6, 7, 12, 0, 5, 14, 9}},
    {{10, 0, 9, 14, 6, 3, 15, 5, 1, 13, 12, 7, 11, 4, 2, 8},
     {13, 7, 0, 9, 3, 4, 6, 10, 2, 8, 5, 14, 12, 11, 15, 1},
     {13, 6, 4, 9, 8, 15, 3, 0, 11, 1, 2, 12, 5, 10, 14, 7},
     {1, 10, 13, 0, 6, 9, 8, 7, 4, 15, 14, 3, 11, 5, 2, 12}},
    {{7, 13, 14, 3, 0, 6, 9, 10, 1, 2, 8, 5, 11, 12, 4, 15},
     {13, 8, 11, 5, 6, 15, 0, 3, 4, 7, 2, 12, 1, 10, 14, 9},
     {10, 6, 9, 0, 12, 11, 7, 13, 15, 1, 3, 14, 5, 2, 8, 4},
     {3, 15, 0, 6, 10, 1, 13, 8, 9, 4, 5, 11, 12, 7, 2, 14}},
    {{2, 12, 4, 1, 7, 10, 11, 6, 8, 5, 3, 15, 13, 0, 14, 9},
     {14, 11, 2, 12, 4, 7, 13, 1, 5, 0, 15, 10, 3, 9, 8, 6},
     {4, 2, 1, 11, 10, 13, 7, 8, 15, 9, 12, 5, 6, 3, 0, 14},
     {11, 8, 12, 7, 1, 14, 2, 13, 6, 15, 0, 9, 10, 4, 5, 3}},
    {{12, 1, 10, 15, 9, 2, 6, 8, 0, 13, 3, 4, 14, 7, 5, 11},
     {10, 15, 4, 2, 7, 12, 9, 5, 6, 1, 13, 14, 0, 11, 3, 8},
     {9, 14, 15, 5, 2, 8, 12, 3, 7, 0, 4, 10, 1, 13, 11, 6},
     {4, 3, 2, 12, 9, 5, 15, 10, 11, 14, 1, 7, 6, 0, 8, 13}},
    {{4, 11, 2, 14, 15, 0, 8, 13, 3, 12, 9, 7, 5, 10, 6, 1},
     {13, 0, 11, 7, 4, 9, 1, 10, 14, 3, 5, 12, 2, 15, 8, 6},
     {1, 4, 11, 13, 12, 3, 7, 14, 10, 15, 6, 8, 0, 5, 9, 2},
     {6, 11, 13, 8, 1, 4, 10, 7, 9, 5, 0, 15, 14, 2, 3, 12}},
    {{13, 2, 8, 4, 6, 15, 11, 1, 10, 9, 3, 14, 5, 0, 12, 7},
     {1, 15, 13, 8, 10, 3, 7, 4, 12, 5, 6, 11, 0, 14, 9, 2},
     {7, 11, 4, 1, 9, 12, 14, 2, 0, 6, 10, 13, 15, 3, 5, 8},
     {2, 1, 14, 7, 4, 10, 8, 13, 15, 12, 9, 0, 3, 5, 6, 11}},
};

// Final permutation, the inverse of the initial permutation.
constexpr std::uint8_t FP[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31, //
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29, //
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27, //
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25,
};

constexpr int PairEntries = 4096;
using PairTableType = Pair[PairEntries];

// What every hash reads and none writes, built once for the process.
struct Tables
{
    Word KeyCharTable[8][2][128];
    Word KeyGroupTable[8][128];
    Pair ByteExpandTable[4][256];
    // Unsalted: each context starts from a copy.
    alignas(64) PairTableType PairTable[4];
    std::uint8_t ExpansionSource[64];
    Pair FinalPermTable[16][64];
};

constexpr std::uint8_t SaltCharToValue(char c)
{
    const auto code = static_cast<std::uint8_t>(c);
    if (code >= 'a')
        return static_cast<std::uint8_t>(code - 59);
    if (code >= 'A')
        return static_cast<std::uint8_t>(code - 53);
    return static_cast<std::uint8_t>(code - 46);
}

char ValueToHashChar(unsigned v)
{
    return CryptAlphabet[v];
}

// The salt's character map is arithmetic, as it takes any byte; on the alphabet it must agree.
constexpr bool saltValuesFollowTheAlphabet()
{
    for (std::uint8_t v = 0; v < 64; ++v) {
        if (SaltCharToValue(CryptAlphabet[v]) != v)
            return false;
    }
    return sizeof CryptAlphabet == 64 + 1;
}
static_assert(saltValuesFollowTheAlphabet());

constexpr Word ExpandedBitMask(int k)
{
    return k < 12 ? Word{1} << (30 - k) : Word{1} << (26 - k);
}

int sBox(int box, int v)
{
    return S[box][((v >> 4) & 2) | (v & 1)][(v >> 1) & 15];
}

std::unique_ptr<const Tables> BuildTables()
{
    auto built = std::make_unique<Tables>();
    Tables& tables = *built;
    // Key characters to C and D through PC-1; a character's key byte is its low 7 bits shifted up.
    for (int i = 0; i < 56; ++i) {
        const int s = PC1[i] - 1;
        const int bit = 0x40 >> (s % 8);
        for (int v = 0; v < 128; ++v) {
            if (v & bit)
                tables.KeyCharTable[s / 8][i / 28][v] |= Word{1} << (27 - i % 28);
        }
    }

    // 7-bit groups of C and D to round-key bits through PC-2.
    for (int i = 0; i < 48; ++i) {
        const int s = PC2[i] - 1;
        const int bit = 0x40 >> (s % 7);
        for (int v = 0; v < 128; ++v) {
            if (v & bit)
                tables.KeyGroupTable[s / 7][v] |= ExpandedBitMask(i % 24);
        }
    }

    // S-box output bytes through P and E.
    for (int i = 0; i < 48; ++i) {
        const int s = P[E[i] - 1] - 1;
        const int bit = 0x80 >> (s % 8);
        for (int v = 0; v < 256; ++v) {
            if (v & bit)
                tables.ByteExpandTable[s / 8][v][i / 24] |= ExpandedBitMask(i % 24);
        }
    }

    // Two S-boxes, P and E in one lookup, unsalted.
    for (int t = 0; t < 4; ++t) {
        for (int a = 0; a < 64; ++a) {
            for (int b = 0; b < 64; ++b) {
                const int x = sBox(2 * t, a) * 16 + sBox(2 * t + 1, b);
                tables.PairTable[t][a * 64 + b] = tables.ByteExpandTable[t][x];
            }
        }
    }

    // Expanded position of each block bit; descending so the lower of E's two copies wins.
    for (int e = 47; e >= 0; --e) {
        tables.ExpansionSource[E[e] - 1] = static_cast<std::uint8_t>(e);
        tables.ExpansionSource[E[e] - 1 + 32] = static_cast<std::uint8_t>(e + 48);
    }

    // Expanded 6-bit groups to result bits through FP.
    for (int b = 0; b < 64; ++b) {
        const int e = tables.ExpansionSource[FP[b] - 1];
        const int bit = 32 >> (e % 6);
        for (int v = 1; v < 64; ++v) {
            if (v & bit)
                tables.FinalPermTable[e / 6][v][b / 32] |= Word{1} << (31 - b % 32);
        }
    }

    return built;
}

// Built at the first hash of the process; the standard makes that first build thread-safe.
const Tables& SharedTables()
{
    static const std::unique_ptr<const Tables> tables = BuildTables();
    return *tables;
}

} // namespace

// What one context's hashes work on: the pair tables turned to the salt of its last hash, and
// the key schedule while a hash runs.
struct CryptState
{
    explicit CryptState(const Tables& tables)
    {
        std::memcpy(PairTable, tables.PairTable, sizeof PairTable);
    }

    alignas(64) PairTableType PairTable[4];
    Pair RoundKeys[16] = {};
    // "&" lies outside the alphabet and counts as 0, matching the unsalted tables.
    char SaltCache[2] = {'&', '&'};
    Word CurrentSaltMask = 0;
};

namespace {

// A salt change rewrites up to 128 KiB, more than a hash costs, so the loop is kept at the speed of
// a bare read-xor-write. The exchange needs w0 ^ w1 of each entry, which no salt changes. E, P and
// the pairing of two S-box outputs are linear in those outputs, so an entry is the xor of a part of
// its row a and a part of its column b, and so is w0 ^ w1: row 0 and column 0 give it for the whole
// table, with no shuffle of the words. The AVX2 clone is chosen at load time where the processor
// has it; the default one keeps the program running on any x86-64.
#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target_clones("avx2", "default")))
#endif
void SwapSaltBits(PairTableType& table, Word mask)
{
    // Column part of the exchange, relative to column 0, once for each of an entry's two words.
    const Word corner = table[0][0] ^ table[0][1];
    alignas(64) Word column[2 * 64];
    Word columns = 0;
    for (std::size_t b = 0; b < 64; ++b) {
        column[2 * b] = column[2 * b + 1] = (table[b][0] ^ table[b][1] ^ corner) & mask;
        columns |= column[2 * b];
    }

    for (std::size_t a = 0; a < 64; ++a) {
        Pair* entries = &table[a * 64];
        const Word row = (entries[0][0] ^ entries[0][1]) & mask;
        // A row whose entries all keep their bits is not written.
        if ((row | columns) == 0)
            continue;
#pragma GCC unroll 16
        for (std::size_t b = 0; b < 64; ++b) {
            entries[b][0] ^= row ^ column[2 * b];
            entries[b][1] ^= row ^ column[2 * b + 1];
        }
    }
}

void ApplySalt(CryptState& state, std::string_view salt)
{
    // Salt cache: compares characters, so "." and "&" differ although both count as 0.
    const char c1 = salt[0];
    const char c2 = salt.size() > 1 ? salt[1] : '\0';
    if (c1 == state.SaltCache[0] && c2 == state.SaltCache[1])
        return;
    state.SaltCache[0] = c1;
    state.SaltCache[1] = c2;

    // Salt bit 6i + j exchanges expansion positions 6i + j and 6i + j + 24.
    Word mask = 0;
    const char chars[2] = {c1, c2};
    for (int i = 0; i < 2; ++i) {
        const std::uint8_t v = SaltCharToValue(chars[i]);
        if (v > 63)
            continue;
        for (int j = 0; j < 6; ++j) {
            if (v & (1 << j))
                mask |= ExpandedBitMask(6 * i + j);
        }
    }

    // Swapping only the difference turns the old salt into the new one.
    const Word d = state.CurrentSaltMask ^ mask;
    for (PairTableType& table : state.PairTable)
        SwapSaltBits(table, d);
    state.CurrentSaltMask = mask;
}

void BuildRoundKeys(const Tables& tables, CryptState& state, const std::uint8_t (&key)[8])
{
    // PC-1.
    Word c = 0;
    Word d = 0;
    for (int i = 0; i < 8; ++i) {
        c |= tables.KeyCharTable[i][0][key[i] & 0x7F];
        d |= tables.KeyCharTable[i][1][key[i] & 0x7F];
    }

    // Key schedule: rotate within 28 bits, then PC-2; what climbs above bit 27 is never read.
    for (int r = 0; r < 16; ++r) {
        const int n = LeftShifts[r];
        const Word wrap = (Word{1} << n) - 1;
        c = (c << n) | ((c >> (28 - n)) & wrap);
        d = (d << n) | ((d >> (28 - n)) & wrap);
        const auto& group = tables.KeyGroupTable;
        state.RoundKeys[r][0] = group[0][(c >> 21) & 0x7F] | group[1][(c >> 14) & 0x7F] |
                                group[2][(c >> 7) & 0x7F] | group[3][c & 0x7F];
        state.RoundKeys[r][1] = group[4][(d >> 21) & 0x7F] | group[5][(d >> 14) & 0x7F] |
                                group[6][(d >> 7) & 0x7F] | group[7][d & 0x7F];
    }
    wipe(c);
    wipe(d);
}

// The halves of an expanded word are byte offsets into the pair tables as they stand.
inline void lookUp(const PairTableType& low, const PairTableType& high, Word t, Word& h0, Word& h1)
{
    Word a[2];
    Word b[2];
    std::memcpy(a, reinterpret_cast<const unsigned char*>(low) + (t & 0xFFFF), sizeof a);
    std::memcpy(b, reinterpret_cast<const unsigned char*>(high) + (t >> 16), sizeof b);
    h0 ^= a[0] ^ b[0];
    h1 ^= a[1] ^ b[1];
}

Pair FinalPermute(const Tables& tables, Word saltMask, Word l0, Word l1, Word r0, Word r1)
{
    // Undo the salt, which the state has carried since the first round.
    Word x = (l0 ^ l1) & saltMask;
    l0 ^= x;
    l1 ^= x;
    x = (r0 ^ r1) & saltMask;
    r0 ^= x;
    r1 ^= x;

    // FP through 6-bit groups of the expanded halves.
    const Word words[4] = {l0 >> 3, l1 >> 3, r0 >> 3, r1 >> 3};
    const auto& final = tables.FinalPermTable;
    Pair y = {0, 0};
    for (int i = 0; i < 4; ++i) {
        const Word w = words[i];
        const int g = 4 * i;
        for (const Pair& part : {final[g + 3][w & 63], final[g + 2][(w >> 6) & 63],
                                 final[g + 1][(w >> 16) & 63], final[g][(w >> 22) & 63]}) {
            y[0] |= part[0];
            y[1] |= part[1];
        }
    }
    return y;
}

Pair RunRounds(const Tables& tables, const CryptState& state, Word l0, Word l1, Word r0, Word r1,
               int count)
{
    const auto& pairs = state.PairTable;
    const auto& keys = state.RoundKeys;
    // The encryptions: no IP or FP in between, they cancel.
    for (int n = 0; n < count; ++n) {
        for (int r = 0; r < 16; r += 2) {
            lookUp(pairs[1], pairs[0], r0 ^ keys[r][0], l0, l1);
            lookUp(pairs[3], pairs[2], r1 ^ keys[r][1], l0, l1);
            lookUp(pairs[1], pairs[0], l0 ^ keys[r + 1][0], r0, r1);
            lookUp(pairs[3], pairs[2], l1 ^ keys[r + 1][1], r0, r1);
        }
        std::swap(l0, r0);
        std::swap(l1, r1);
    }
    return FinalPermute(tables, state.CurrentSaltMask, l0, l1, r0, r1);
}

std::string EncodeHash(Word y0, Word y1, std::string_view salt)
{
    std::string hash(13, '\0');

    // Salt characters, unchanged; a one-character salt shows its character twice.
    hash[0] = salt[0];
    const char second = salt.size() > 1 ? salt[1] : '\0';
    hash[1] = second == '\0' ? salt[0] : second;

    // 64 result bits, 6 per character, the last carrying 4 bits and two zeros.
    int pos = 2;
    for (int s = 26; s >= 2; s -= 6)
        hash[pos++] = ValueToHashChar((y0 >> s) & 63);
    const Word w = (y1 >> 2) | ((y0 & 3) << 30);
    for (int s = 26; s >= 2; s -= 6)
        hash[pos++] = ValueToHashChar((w >> s) & 63);
    hash[pos] = ValueToHashChar((y1 & 15) << 2);
    return hash;
}

} // namespace

CryptData::CryptData() = default;
CryptData::~CryptData() = default;
CryptData::CryptData(CryptData&&) noexcept = default;
CryptData& CryptData::operator=(CryptData&&) noexcept = default;

CryptState& CryptData::state()
{
    if (!m_state)
        m_state = std::make_unique<CryptState>(SharedTables());
    return *m_state;
}

std::string CryptHash(const std::string& password, const std::string& salt, CryptData& data)
{
    // No caller passes an empty salt; should one come, it hashes as ".." and reads nothing beyond.
    const std::string_view effectiveSalt = salt.empty() ? std::string_view("..") : salt;

    const Tables& tables = SharedTables();
    CryptState& state = data.state();
    ApplySalt(state, effectiveSalt);

    // Key: the first 8 characters, zero-padded; a NUL adds no bits but does not end the key.
    std::uint8_t key[8] = {};
    // NOLINTNEXTLINE(bugprone-not-null-terminated-result): the key is bytes, not a string.
    std::memcpy(key, password.data(), password.size() < 8 ? password.size() : 8);

    BuildRoundKeys(tables, state, key);
    const Pair y = RunRounds(tables, state, 0, 0, 0, 0, 25);
    // The key and its schedule outlive the hash in memory otherwise; the result does not need them.
    wipe(key);
    wipe(state.RoundKeys);
    return EncodeHash(y[0], y[1], effectiveSalt);
}
