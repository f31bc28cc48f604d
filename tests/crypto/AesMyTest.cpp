#include "ExtLib/crypto/aes_my.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/Log.h"
#include "host/KvBuildSettings.h"
#include "testing/FileSizeLimit.h"
#include "testing/LogCapture.h"
#include "testing/ScratchDir.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<unsigned char>;

// Reads two digits per byte. The bound i + 1 < size copes with empty text and drops an odd last
// digit, so "0a1" gives the single byte 10.
Bytes hex(const std::string& text) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        out.push_back(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

// A missing file gives an empty result, just like an empty one, so a test that expects no bytes
// has to check separately that the file exists.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Fifteen digits and the closing zero of the string make 16 bytes, the size of an AES-128 key.
constexpr const char* kTestKey = "123456789012345";

class AesMyTest : public ::testing::Test {
protected:
    void SetUp() override { aes_my_set_key_text(kTestKey); }
    // Null removes the key set in code, after which the key is taken from the build settings
    // again, as the last test shows.
    void TearDown() override { aes_my_set_key_text(nullptr); }
    std::string path(const char* name) const { return (dir_ / name).string(); }

    // Members are initialised in the order they are declared, so the directory must come before
    // dir_ and the capture before log_.
    qe::ScratchDir scratch_{"aes"};
    const std::filesystem::path dir_ = scratch_.path();
    qe::LogCapture logCapture_;
    qe::MemoryLogSink* log_ = &logCapture_.sink();
};

// FIPS-197 appendix C: one block per key size.
struct EcbVector {
    const char* key;
    const char* cipher;
};
const EcbVector kFips197[] = {
    {"000102030405060708090a0b0c0d0e0f", "69c4e0d86a7b0430d8cdb78070b4c55a"},
    {"000102030405060708090a0b0c0d0e0f1011121314151617", "dda97ca4864cdfe06eaf70a0ec0d7191"},
    {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "8ea2b7ca516745bfeafc49904b496089"},
};

TEST_F(AesMyTest, EcbMatchesFips197InBothDirections) {
    const Bytes plain = hex("00112233445566778899aabbccddeeff");
    for (const auto& v : kFips197) {
        SCOPED_TRACE(v.key);
        const Bytes key = hex(v.key);
        // 16, 24 or 32 key bytes give 128, 192 or 256 bits.
        const unsigned bits = static_cast<unsigned>(key.size() * 8);
        aes_context ctx;
        ASSERT_EQ(aes_setkey_enc(&ctx, key.data(), bits), 0);
        unsigned char block[16];
        EXPECT_EQ(aes_crypt_ecb(&ctx, AES_ENCRYPT, plain.data(), block), 0);
        EXPECT_EQ(Bytes(block, block + 16), hex(v.cipher));

        // Decryption needs its own key schedule, so the context is set up again before its
        // direction changes.
        ASSERT_EQ(aes_setkey_dec(&ctx, key.data(), bits), 0);
        // Input and output are the same block, which must work as well.
        EXPECT_EQ(aes_crypt_ecb(&ctx, AES_DECRYPT, block, block), 0);
        EXPECT_EQ(Bytes(block, block + 16), plain);
    }
}

// SP 800-38A F.2: four blocks of CBC per key size, all with the same initial value.
struct CbcVector {
    const char* key;
    const char* cipher;
};
const char* const kSp80038aPlain =
    "6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52eff69f2445df4f9b17ad2b417be66c3710";
const char* const kSp80038aIv = "000102030405060708090a0b0c0d0e0f";
const CbcVector kSp80038a[] = {
    {"2b7e151628aed2a6abf7158809cf4f3c",
     "7649abac8119b246cee98e9b12e9197d5086cb9b507219ee95db113a917678b2"
     "73bed6b8e3c1743b7116e69e222295163ff1caa1681fac09120eca307586e1a7"},
    {"8e73b0f7da0e6452c810f32b809079e562f8ead2522c6b7b",
     "4f021db243bc633d7178183a9fa071e8b4d9ada9ad7dedf4e5e738763f69145a"
     "571b242012fb7ae07fa9baac3df102e008b0e27988598881d920a9e64f5615cd"},
    {"603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4",
     "f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d"
     "39f23369a9d9bacfa530e26304231461b2eb05e2c39be9fcda6c19078c6a9d1b"},
};

TEST_F(AesMyTest, CbcMatchesSp80038aAndLeavesTheLastCipherBlockAsChainingValue) {
    const Bytes plain = hex(kSp80038aPlain);
    for (const auto& v : kSp80038a) {
        SCOPED_TRACE(v.key);
        const Bytes key = hex(v.key);
        const Bytes cipher = hex(v.cipher);
        // CBC chains each block to the cipher block before it, so this is the value a following
        // call would have to start from.
        const Bytes lastBlock(cipher.end() - 16, cipher.end());
        const unsigned bits = static_cast<unsigned>(key.size() * 8);
        aes_context ctx;

        ASSERT_EQ(aes_setkey_enc(&ctx, key.data(), bits), 0);
        Bytes iv = hex(kSp80038aIv);
        Bytes out(plain.size());
        EXPECT_EQ(aes_crypt_cbc(&ctx, AES_ENCRYPT, plain.size(), iv.data(), plain.data(), out.data()), 0);
        EXPECT_EQ(out, cipher);
        EXPECT_EQ(iv, lastBlock);

        // Decrypted in place, as decrypt() allows.
        ASSERT_EQ(aes_setkey_dec(&ctx, key.data(), bits), 0);
        // The call before has overwritten the initial value, so decryption needs a fresh copy.
        iv = hex(kSp80038aIv);
        EXPECT_EQ(aes_crypt_cbc(&ctx, AES_DECRYPT, out.size(), iv.data(), out.data(), out.data()), 0);
        EXPECT_EQ(out, plain);
        // When decrypting in place, the last cipher block has already been replaced by plain text,
        // so this holds only if it was kept aside first.
        EXPECT_EQ(iv, lastBlock);
    }
}

TEST_F(AesMyTest, CbcInPiecesChainsLikeOneCall) {
    const Bytes plain = hex(kSp80038aPlain);
    const Bytes key = hex(kSp80038a[0].key);
    aes_context ctx;
    ASSERT_EQ(aes_setkey_enc(&ctx, key.data(), 128), 0);
    Bytes iv = hex(kSp80038aIv);
    Bytes out(plain.size());
    // The initial value is deliberately not reset between the four calls. Each one carries on from
    // what the last one left in it.
    for (std::size_t at = 0; at < plain.size(); at += 16)
        ASSERT_EQ(aes_crypt_cbc(&ctx, AES_ENCRYPT, 16, iv.data(), plain.data() + at, out.data() + at), 0);
    EXPECT_EQ(out, hex(kSp80038a[0].cipher));
}

// A bad key size gives -32 and a bad length -34.
TEST_F(AesMyTest, BadKeySizesAndLengthsAreRefused) {
    const Bytes key(32, 7);
    for (unsigned bits : {0u, 64u, 127u, 129u, 512u}) {
        aes_context ctx;
        EXPECT_EQ(aes_setkey_enc(&ctx, key.data(), bits), -32) << bits;
        EXPECT_EQ(aes_setkey_dec(&ctx, key.data(), bits), -32) << bits;
    }
    aes_context ctx;
    ASSERT_EQ(aes_setkey_enc(&ctx, key.data(), 128), 0);
    for (std::size_t length : {1u, 15u, 17u, 20u, 33u}) {
        // The fill values show whether a refused call touched the output or the initial value. The
        // buffers hold 48 bytes, enough for the longest length tried, 33.
        Bytes iv(16, 1), in(48, 2), out(48, 0xAB);
        EXPECT_EQ(aes_crypt_cbc(&ctx, AES_ENCRYPT, length, iv.data(), in.data(), out.data()), -34) << length;
        EXPECT_EQ(out, Bytes(48, 0xAB)) << length;
        EXPECT_EQ(iv, Bytes(16, 1)) << length;
    }
}

// The saved file: plain bytes padded with zeros to a multiple of 16, nothing else.
TEST_F(AesMyTest, SavedFileIsThePaddedCipherTextAndDecryptsBack) {
    struct Case {
        unsigned length;
        std::size_t fileSize;
    };
    // A length that is already a multiple of 16 gets no extra block, so 16 stays 16 and 0 gives an
    // empty file, while 17 grows to 32 and 100 to 112.
    for (const Case c : {Case{0, 0}, Case{1, 16}, Case{15, 16}, Case{16, 16}, Case{17, 32}, Case{100, 112}}) {
        SCOPED_TRACE(c.length);
        Bytes data(c.length);
        for (unsigned i = 0; i < c.length; ++i)
            data[i] = static_cast<unsigned char>(0x41 + i % 26);
        const std::string file = path("save.bin");
        ASSERT_EQ(encrypt_save(c.length, data.data(), file.c_str()), 1);
        // Needed for length 0, where a missing file would read back as the same empty result.
        ASSERT_TRUE(fs::exists(file));
        Bytes stored = readFile(file);
        ASSERT_EQ(stored.size(), c.fileSize);

        std::vector<char> plain(stored.size());
        ASSERT_EQ(decrypt(static_cast<int>(stored.size()), reinterpret_cast<const char*>(stored.data()),
                          plain.data()),
                  0);
        Bytes expected = data;
        // The true length is not stored, so decrypt returns the padding zeros too and the caller
        // has to know where the data ends.
        expected.resize(c.fileSize, 0);
        EXPECT_EQ(Bytes(plain.begin(), plain.end()), expected);
    }
}

// Pins the stored format to one known result. A change to the padding, the key block or the
// initial value would fail here, and files saved earlier could no longer be read.
TEST_F(AesMyTest, KeyBlockIsKeyTextAndZeroAndServesAsInitialValue) {
    // AES-128-CBC of "Quorble!" and eight zeros, key = initial value = "123456789012345\0".
    ASSERT_EQ(encrypt_save(8, "Quorble!", path("q.bin").c_str()), 1);
    EXPECT_EQ(readFile(path("q.bin")), hex("3b0b61bb3a2ec8c5c49d00a03d759cf9"));
}

// The initial value comes from the key and nothing random is added, so equal data under an equal
// key gives equal files.
TEST_F(AesMyTest, SameDataGivesTheSameFileAndAnotherKeyAnother) {
    const std::string data = "spell the word, then the next one";
    ASSERT_EQ(encrypt_save(data.size(), data.data(), path("a.bin").c_str()), 1);
    ASSERT_EQ(encrypt_save(data.size(), data.data(), path("b.bin").c_str()), 1);
    EXPECT_EQ(readFile(path("a.bin")), readFile(path("b.bin")));

    aes_my_set_key_text("999999999999999");
    ASSERT_EQ(encrypt_save(data.size(), data.data(), path("c.bin").c_str()), 1);
    EXPECT_NE(readFile(path("a.bin")), readFile(path("c.bin")));
}

TEST_F(AesMyTest, SavingOverAnExistingFileCutsItToTheNewLength) {
    const std::string file = path("over.bin");
    const Bytes big(64, 9);
    ASSERT_EQ(encrypt_save(big.size(), big.data(), file.c_str()), 1);
    // Three bytes pad to 16. Blocks left over from the 64-byte file would be decrypted as data on
    // the next load.
    ASSERT_EQ(encrypt_save(3, "abc", file.c_str()), 1);
    EXPECT_EQ(readFile(file).size(), 16u);
}

TEST_F(AesMyTest, DecryptInPlace) {
    // Exactly 16 bytes, so there is no padding and the decrypted block can be compared as it is.
    const std::string data = "sixteen bytes!!!";
    ASSERT_EQ(encrypt_save(data.size(), data.data(), path("p.bin").c_str()), 1);
    Bytes stored = readFile(path("p.bin"));
    char* buffer = reinterpret_cast<char*>(stored.data());
    ASSERT_EQ(decrypt(16, buffer, buffer), 0);
    EXPECT_EQ(std::string(buffer, 16), data);
}

TEST_F(AesMyTest, DecryptRefusesALengthThatIsNoMultipleOf16AndLeavesOutputAlone) {
    // -16 divides evenly by 16, so a negative length has to be refused by a check of its own.
    for (int length : {20, 1, 15, -16}) {
        SCOPED_TRACE(length);
        log_->clear();
        const std::vector<char> input(32, 'x');
        std::vector<char> output(32, '#');
        EXPECT_EQ(decrypt(length, input.data(), output.data()), -34);
        EXPECT_EQ(output, std::vector<char>(32, '#'));
        EXPECT_TRUE(log_->contains("length%16==0"));
        EXPECT_TRUE(log_->contains("decrypt"));
    }
}

TEST_F(AesMyTest, UnwritablePathGivesZeroAndAPrintedLine) {
    const std::string file = path("missing-dir/save.bin");
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(encrypt_save(5, "hello", file.c_str()), 0);
    // This message goes to standard output, not to the log, and names the full path.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), file + " encrypt and save error!\n");
    EXPECT_FALSE(fs::exists(file));
}

TEST_F(AesMyTest, FullDiskKeepsTheOldFileWhole) {
    const std::string file = path("save.bin");
    ASSERT_EQ(encrypt_save(5, "hello", file.c_str()), 1);
    const Bytes before = readFile(file);
    const std::string bigger(4096, 'b');
    ::testing::internal::CaptureStdout();
    {
        // Files may not grow past 64 bytes while this object lives, so writing 4096 fails partway.
        // The limit ends with the block, before the results are read.
        qe::FileSizeLimit full(64);
        EXPECT_EQ(encrypt_save(bigger.size(), bigger.data(), file.c_str()), 0);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), file + " encrypt and save error!\n");
    EXPECT_EQ(readFile(file), before);
    // The old file is the one entry left, so a failed save leaves no partial or temporary file
    // behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(AesMyTest, WithoutAValidKeyBothOperationsRefuseWithoutLeakingTheKey) {
    // No key, one too short, one of the right length with a letter in it, and one digit too many.
    for (const char* key : {"", "12345", "12345678901234x", "1234567890123456"}) {
        SCOPED_TRACE(key);
        log_->clear();
        aes_my_set_key_text(key);
        const std::string file = path("nokey.bin");
        EXPECT_EQ(encrypt_save(5, "hello", file.c_str()), 0);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_TRUE(log_->contains("encrypt_save"));

        const std::vector<char> input(16, 'x');
        std::vector<char> output(16, '#');
        // The same code as for a bad key size. The length of 16 is valid, so the refusal can come
        // only from the key.
        EXPECT_EQ(decrypt(16, input.data(), output.data()), -32);
        EXPECT_EQ(output, std::vector<char>(16, '#'));
        EXPECT_TRUE(log_->contains("decrypt"));
        EXPECT_TRUE(log_->contains("15 decimal digits"));
        // An empty text is found in every string, so the search would fail for the empty key.
        if (*key) {
            for (const auto& line : log_->lines())
                EXPECT_EQ(line.find(key), std::string::npos) << line;
        }
    }
}

TEST_F(AesMyTest, KeyComesFromTheEnvironmentWhenNotSetInCode) {
    const std::string data = "from the environment";
    // Made with the key set in code, as the reference for the file made below.
    ASSERT_EQ(encrypt_save(data.size(), data.data(), path("code.bin").c_str()), 1);

    aes_my_set_key_text(nullptr);
    const char* previous = std::getenv("QUORBLE_FILE_KEY");
    // Copied, because setenv may invalidate the pointer that getenv returned.
    const std::string saved = previous ? previous : "";
    ::setenv("QUORBLE_FILE_KEY", kTestKey, 1);
    KvBuildSettings::shared().load("");  // the settings are read at start-up
    // The result is kept and checked only after the environment is restored, since a failing
    // ASSERT would leave the test at once.
    const int result = encrypt_save(data.size(), data.data(), path("env.bin").c_str());
    if (previous)
        ::setenv("QUORBLE_FILE_KEY", saved.c_str(), 1);
    else
        ::unsetenv("QUORBLE_FILE_KEY");
    // Loads the settings again, so that the test key does not stay in them for later tests.
    KvBuildSettings::shared().load("");
    ASSERT_EQ(result, 1);
    EXPECT_EQ(readFile(path("env.bin")), readFile(path("code.bin")));
}

}  // namespace
