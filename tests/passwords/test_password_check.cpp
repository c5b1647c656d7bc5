#include "TestSupport.h"

#include "PasswordCheck.h"
#include "PasswordHasher.h"
#include "PasswordList.h"
#include "Wipe.h"
#include "Workers.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::vector<QByteArray> wipedBytes;

} // namespace

// The test program is linked with --wrap=pfw_wipe: every wipe passes here first, with the bytes
// it is about to overwrite.
extern "C" void __real_pfw_wipe(void* bytes, std::size_t size) noexcept;
extern "C" void __wrap_pfw_wipe(void* bytes, std::size_t size) noexcept
{
    static std::mutex recording;
    const std::lock_guard lock(recording);
    wipedBytes.emplace_back(static_cast<const char*>(bytes), qsizetype(size));
    __real_pfw_wipe(bytes, size);
}

namespace {

// Longer than the 8 bytes of a DES key, so that only the check's own copy holds all of it.
const QByteArray Password = "Kennwort-lang-und-geheim";

TEST(PasswordCheck, LeavesNoCopyOfThePasswordBehind)
{
    passwords::Hasher hasher;
    for (const passwords::HashMethod method :
         {passwords::HashMethod::Des, passwords::HashMethod::Bcrypt,
          passwords::HashMethod::Sha512}) {
        const QByteArray hash = hasher.hash(Password, method).hash;
        ASSERT_FALSE(hash.isEmpty());
        for (const QByteArray& typed : {Password, "x" + Password}) {
            SCOPED_TRACE(hash.toStdString() + " " + typed.toStdString());
            wipedBytes.clear();
            EXPECT_EQ(passwords::checkPassword(typed, hash),
                      typed == Password ? passwords::CheckResult::Match
                                        : passwords::CheckResult::Mismatch);
            EXPECT_NE(std::find(wipedBytes.begin(), wipedBytes.end(), typed), wipedBytes.end());
        }
    }
}

TEST(MethodOfEntries, LooksAtALargeListInPiecesAsAtAllOfIt)
{
    // Forty lines in up to twelve pieces on three threads; the odd entries in the first, a middle
    // and the last piece, and methods that differ only between pieces.
    const QByteArray des = "abgOeLfPimXQo", bcrypt10 = "$2y$10$" + QByteArray(53, 'x');
    const QByteArray bcrypt12 = "$2y$12$" + QByteArray(53, 'y');
    const auto file = [](const QByteArray& hash,
                         std::initializer_list<std::pair<int, QByteArray>> odd) {
        QByteArray text;
        for (int i = 0; i < 40; ++i) {
            QByteArray line = "u" + QByteArray::number(100 + i) + ":" + hash;
            for (const auto& [at, other] : odd)
                if (at == i)
                    line = "u" + QByteArray::number(100 + i) + ":" + other;
            text += line + "\r\n";
        }
        return text;
    };
    using passwords::HashMethod;
    const struct
    {
        const char* row;
        QByteArray file;
        HashMethod method;
    } cases[] = {
        {"all DES", file(des, {}), HashMethod::Des},
        {"DES and empty ones", file(des, {{0, ""}, {39, ""}}), HashMethod::Des},
        {"bcrypt in the first piece", file(des, {{0, bcrypt10}}), HashMethod::Bcrypt},
        {"another crypt in a middle piece", file(des, {{20, "$5$salt$abc"}}), HashMethod::Bcrypt},
        {"bcrypt in the last piece", file(des, {{39, bcrypt10}}), HashMethod::Bcrypt},
        {"all bcrypt at cost 12", file(bcrypt12, {}), HashMethod::Bcrypt12},
        {"costs 12 and 10 in two pieces", file(bcrypt12, {{38, bcrypt10}}), HashMethod::Bcrypt},
        {"no hashes", file("", {}), HashMethod::Bcrypt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        for (const platform::Workers& workers : {platform::Workers(1), platform::Workers(3, 1)}) {
            passwords::PasswordList list;
            list.setWorkers(workers);
            list.setText(c.file);
            EXPECT_EQ(passwords::methodOfEntries(list), c.method) << workers.threads();
        }
    }
}

} // namespace
