#include "PasswordHasher.h"
#include "UDESCryp.h"

#include <benchmark/benchmark.h>

#include <crypt.h>

// DES_fcrypt is deprecated in OpenSSL 3 but still the fastest DES crypt around to compare with.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <cstddef>
#include <openssl/des.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t Count = 1024;

struct Inputs
{
    std::vector<std::string> passwords;
    std::vector<std::string> salts;
};

// Built once, on the first call and before the timed loop; the fixed seed gives each run of a
// build the same data.
const Inputs& inputs()
{
    static const Inputs data = [] {
        Inputs d;
        std::mt19937 rng(4711);
        std::uniform_int_distribution<int> printable(33, 126);
        std::uniform_int_distribution<int> saltChar(0, 63);
        for (std::size_t i = 0; i < Count; ++i) {
            // Eight characters fill the DES key, and the range 33 to 126 holds no zero byte that
            // would end c_str() early.
            std::string password(8, '\0');
            for (char& c : password)
                c = static_cast<char>(printable(rng));
            d.passwords.push_back(password);
            // Neighbours differ, so the new-salt runs really change the salt every hash.
            std::string salt;
            do {
                salt = {CryptAlphabet[saltChar(rng)], CryptAlphabet[saltChar(rng)]};
            } while (!d.salts.empty() && salt == d.salts.back());
            d.salts.push_back(salt);
        }
        return d;
    }();
    return data;
}

std::string ourHash(const std::string& password, const std::string& salt)
{
    static CryptData data;
    return CryptHash(password, salt, data);
}

std::string libcryptHash(const std::string& password, const std::string& salt)
{
    // Static, so the large work area is zeroed once and not again for each hash.
    static crypt_data data{};
    return crypt_rn(password.c_str(), salt.c_str(), &data, sizeof data);
}

std::string opensslHash(const std::string& password, const std::string& salt)
{
    // Two salt characters, eleven of hash and the closing zero make 14.
    char out[14];
    return DES_fcrypt(password.c_str(), salt.c_str(), out);
}

// Both choices are template arguments, so the loop tests neither at run time. At i = 5, NewSalt
// pairs passwords[5] with salts[5], otherwise with salts[0]; after 1023, i returns to 0.
template <std::string (*Hash)(const std::string&, const std::string&), bool NewSalt>
void run(benchmark::State& state)
{
    const Inputs& in = inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Hash(in.passwords[i], NewSalt ? in.salts[i] : in.salts[0]));
        i = (i + 1) % Count;
    }
    state.SetItemsProcessed(state.iterations());
}

// A new entry's hash as the window makes it: a fresh salt from the system every time, then the
// method. bcrypt's cost is what a server spends again on every request of that user.
template <passwords::HashMethod Method> void newEntry(benchmark::State& state)
{
    // Outlives the loop, so constructing it is not part of the timing.
    static passwords::Hasher hasher;
    const Inputs& in = inputs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(hasher.hash(QByteArrayView(in.passwords[i]), Method));
        i = (i + 1) % Count;
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(newEntry<passwords::HashMethod::Des>)
    ->Name("NewEntry/DES")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(newEntry<passwords::HashMethod::Bcrypt>)
    ->Name("NewEntry/bcrypt5")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(newEntry<passwords::HashMethod::Bcrypt10>)
    ->Name("NewEntry/bcrypt10")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(newEntry<passwords::HashMethod::Bcrypt12>)
    ->Name("NewEntry/bcrypt12")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(newEntry<passwords::HashMethod::Sha512>)
    ->Name("NewEntry/SHA-512")
    ->Unit(benchmark::kMillisecond);

BENCHMARK(run<ourHash, false>)->Name("CryptHash/FixedSalt");
BENCHMARK(run<libcryptHash, false>)->Name("crypt_rn/FixedSalt");
BENCHMARK(run<opensslHash, false>)->Name("DES_fcrypt/FixedSalt");
BENCHMARK(run<ourHash, true>)->Name("CryptHash/NewSalt");
BENCHMARK(run<libcryptHash, true>)->Name("crypt_rn/NewSalt");
BENCHMARK(run<opensslHash, true>)->Name("DES_fcrypt/NewSalt");

} // namespace

BENCHMARK_MAIN();
