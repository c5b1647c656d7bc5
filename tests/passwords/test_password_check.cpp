#include "TestSupport.h"

#include "PasswordCheck.h"
#include "PasswordHasher.h"
#include "Wipe.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <algorithm>
#include <cstddef>
#include <mutex>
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

} // namespace
