#include "TestSupport.h"

#include "LibcryptOracle.h"
#include "TDESCrypt.h"

#include <gtest/gtest.h>

#include <QMetaProperty>

#include <string>

namespace {

// Grows over the whole run of the program, so a test compares it with a value read beforehand.
int engineCalls = 0;

} // namespace

// The test program is linked with --wrap for CryptHash's symbol (CRYPT_HASH_SYMBOL, taken from the
// compiler by CMake), so every call into the engine that is not inlined counts here.
std::string realCryptHash(const std::string& password, const std::string& salt,
                          CryptData& data) __asm__("__real_" CRYPT_HASH_SYMBOL);
std::string countedCryptHash(const std::string& password, const std::string& salt,
                             CryptData& data) __asm__("__wrap_" CRYPT_HASH_SYMBOL);

std::string countedCryptHash(const std::string& password, const std::string& salt, CryptData& data)
{
    ++engineCalls;
    return realCryptHash(password, salt, data);
}

namespace {

QByteArray hashOf(const QByteArray& input, const QByteArray& salt)
{
    TDESCrypt hasher;
    hasher.setInput(input);
    hasher.setSalt(salt);
    EXPECT_TRUE(hasher.Execute());
    return hasher.Output();
}

TEST(TDESCrypt, PublishesInputOutputSaltInOrderWithOutputReadOnly)
{
    const QMetaObject& meta = TDESCrypt::staticMetaObject;
    // Skips the properties inherited from the base classes, so that the indexes 0 to 2 below are
    // the component's own.
    const int first = meta.propertyOffset();
    ASSERT_EQ(meta.propertyCount() - first, 3);
    const char* const names[] = {"Input", "Output", "Salt"};
    for (int i = 0; i < 3; ++i) {
        const QMetaProperty property = meta.property(first + i);
        EXPECT_STREQ(property.name(), names[i]);
        EXPECT_EQ(property.isWritable(), i != 1) << names[i];
        EXPECT_EQ(property.typeId(), QMetaType::QByteArray) << names[i];
    }
}

TEST(TDESCrypt, StartsEmpty)
{
    const TDESCrypt hasher;
    EXPECT_TRUE(hasher.Input().isEmpty());
    EXPECT_TRUE(hasher.Output().isEmpty());
    EXPECT_TRUE(hasher.Salt().isEmpty());
}

TEST(TDESCrypt, CutsInputAndSaltToEightCharacters)
{
    TDESCrypt hasher;
    hasher.setInput("Passwort123");
    hasher.setSalt("xyABCDEFGH");
    EXPECT_EQ(hasher.Input(), "Passwort");
    EXPECT_EQ(hasher.Salt(), "xyABCDEF");
    EXPECT_TRUE(hasher.Execute());
    // The hash depends on the first two salt characters; the other six stay in Salt without
    // changing it.
    EXPECT_EQ(hasher.Output().toStdString(), libcrypt("Passwort", "xy"));
}

TEST(TDESCrypt, HashesTheBytesOfInput)
{
    struct Case
    {
        QByteArray input, salt;
        std::string expected;
    };
    // The zero byte in "a\0b" counts as a key character and does not end the input. \xC4 without
    // its top bit is 0x44, 'D', so the fourth input hashes like "Drger".
    const Case cases[] = {
        {"test", "ab", "abgOeLfPimXQo"},
        {QByteArray("a\0b", 3), "ab",
         libcrypt("a\x80"
                  "b",
                  "ab")},
        {"\xC4rger", "ab", libcrypt("Drger", "ab")},
        {"geheim", "q", expectedByRule("geheim", "q")},
        {"geheim", "", libcrypt("geheim", "..")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hashOf(c.input, c.salt).toStdString(), c.expected)
            << c.input.toHex().constData() << " " << c.salt.constData();
}

TEST(TDESCrypt, SameInputTwiceGivesSameOutput)
{
    TDESCrypt hasher;
    hasher.setInput("zweimal");
    hasher.setSalt("Zw");
    hasher.Execute();
    const QByteArray first = hasher.Output();
    // The setters are not called again, so this passes only if the first Execute left Input and
    // Salt usable.
    hasher.Execute();
    EXPECT_EQ(hasher.Output(), first);
    EXPECT_EQ(first.size(), 13);
}

TEST(TDESCrypt, OutputChangesOnlyInExecute)
{
    TDESCrypt hasher;
    hasher.setInput("erst");
    hasher.setSalt("ab");
    hasher.Execute();
    const QByteArray hash = hasher.Output();
    hasher.setInput("dann");
    hasher.setSalt("cd");
    // Still the hash of "erst" with "ab": new inputs leave the old result readable until the next
    // Execute.
    EXPECT_EQ(hasher.Output(), hash);
    hasher.Execute();
    EXPECT_EQ(hasher.Output().toStdString(), libcrypt("dann", "cd"));
}

TEST(TDESCrypt, EmptyInputClearsOutputWithoutCallingTheEngine)
{
    TDESCrypt hasher;
    hasher.setInput("vorher");
    hasher.setSalt("ab");
    const int callsBefore = engineCalls;
    hasher.Execute();
    ASSERT_EQ(hasher.Output().size(), 13);
    // The count must see a hash, or it would also stay put for an inlined engine.
    ASSERT_EQ(engineCalls, callsBefore + 1) << "CryptHash was inlined into TDESCrypt (LTO?)";

    hasher.setInput("");
    EXPECT_TRUE(hasher.Execute());
    EXPECT_TRUE(hasher.Output().isEmpty());
    EXPECT_EQ(engineCalls, callsBefore + 1);
}

} // namespace
