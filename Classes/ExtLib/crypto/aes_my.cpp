/*
 * Encrypts a block of memory into a file and decrypts such a block again, on top of mbed TLS. Both
 * directions take the same path: check the arguments, build the key block from the configured
 * text, set up a context, run CBC, then free the context and wipe the key bytes. The key text is
 * looked up afresh for each operation, so a changed override takes effect at the next one. The
 * aes_* functions are thin wrappers that both directions share.
 */
#include "ExtLib/crypto/aes_my.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <mbedtls/platform_util.h>

#include "base/Log.h"
#include "host/KvBuildSettings.h"
#include "platform/AtomicFile.h"

namespace {

constexpr std::size_t kKeyTextLength = 15;
constexpr std::size_t kBlock = 16;

// Three states matter here: no override, an empty override and a text. The optional keeps the
// first two apart, which a plain string could not.
std::optional<std::string>& keyOverride() {
    static std::optional<std::string> text;
    return text;
}

// The key text in force: the override, else the settings of the build.
std::string configuredKeyText() {
    // Tests whether an override exists, not whether it has text, so an override of "" hides the
    // build's key.
    if (keyOverride())
        return *keyOverride();
    return KvBuildSettings::shared().value(KvBuildSetting::FileKey);
}

// Builds the key block (key text + one zero byte). False, with a log line that names the
// operation but never the key, when no valid key text is configured.
bool makeKeyBlock(unsigned char block[kBlock], const char* operation) {
    const std::string text = configuredKeyText();
    if (text.empty()) {
        qe::log("%s: no file key is configured (set QUORBLE_FILE_KEY to 15 decimal digits); refusing",
                operation);
        return false;
    }
    bool digits = text.size() == kKeyTextLength;
    for (char c : text)
        digits = digits && c >= '0' && c <= '9';
    if (!digits) {
        qe::log("%s: the configured file key is not 15 decimal digits; refusing", operation);
        return false;
    }
    // Copies exactly 15 bytes, so the length check above must come first. On every false return
    // the block is left unwritten.
    std::memcpy(block, text.data(), kKeyTextLength);
    block[kKeyTextLength] = 0;
    return true;
}

// Key bytes do not outlive the call that needed them.
void wipe(unsigned char* bytes, std::size_t size) {
    // A plain memset on a buffer that is not read again may be optimized away; this call is not.
    mbedtls_platform_zeroize(bytes, size);
}

}  // namespace

int aes_setkey_enc(aes_context* ctx, const unsigned char* key, unsigned int keysize) {
    // Initializing here lets callers pass a raw context. They still have to release it with
    // mbedtls_aes_free().
    mbedtls_aes_init(ctx);
    return mbedtls_aes_setkey_enc(ctx, key, keysize);
}

int aes_setkey_dec(aes_context* ctx, const unsigned char* key, unsigned int keysize) {
    mbedtls_aes_init(ctx);
    return mbedtls_aes_setkey_dec(ctx, key, keysize);
}

// Every mode other than AES_ENCRYPT decrypts. The context must have been set up for the same
// direction.
int aes_crypt_ecb(aes_context* ctx, int mode, const unsigned char input[16], unsigned char output[16]) {
    return mbedtls_aes_crypt_ecb(ctx, mode == AES_ENCRYPT ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT, input,
                                 output);
}

int aes_crypt_cbc(aes_context* ctx, int mode, std::size_t length, unsigned char iv[16],
                  const unsigned char* input, unsigned char* output) {
    if (length % kBlock != 0)
        return AES_ERR_INVALID_INPUT_LENGTH;
    return mbedtls_aes_crypt_cbc(ctx, mode == AES_ENCRYPT ? MBEDTLS_AES_ENCRYPT : MBEDTLS_AES_DECRYPT, length,
                                 iv, input, output);
}

int encrypt_save(unsigned int length, const void* data, const char* path) {
    // Null data is accepted with length 0, which writes an empty file.
    if (!path || (length > 0 && !data)) {
        qe::log("encrypt_save: %s is null; nothing written", path ? "data" : "path");
        return 0;
    }
    unsigned char key[kBlock];
    if (!makeKeyBlock(key, "encrypt_save"))
        return 0;

    // Rounded up in 64 bits: a length near 4 GiB must not wrap to a short buffer.
    const std::size_t padded = (static_cast<std::size_t>(length) + kBlock - 1) / kBlock * kBlock;
    std::vector<unsigned char> work;
    try {
        // The zero fill is the padding: 17 bytes give (17 + 15) / 16 * 16 = 32, so the last 15
        // stay zero.
        work.assign(padded, 0);
    } catch (const std::bad_alloc&) {
        qe::log("encrypt_save: cannot allocate %zu bytes for %s; nothing written", padded, path);
        return 0;
    }
    if (length > 0)
        std::memcpy(work.data(), data, length);

    aes_context ctx;
    aes_setkey_enc(&ctx, key, 128);
    unsigned char iv[kBlock];
    // CBC overwrites its chaining value, so it works on a copy of the key block.
    std::memcpy(iv, key, kBlock);
    aes_crypt_cbc(&ctx, AES_ENCRYPT, padded, iv, work.data(), work.data());
    mbedtls_aes_free(&ctx);
    // Wiped before the file is written, so both returns below are covered.
    wipe(key, kBlock);
    wipe(iv, kBlock);

    // Whole or not at all: a full disk must leave the previous file, not a cut cipher text
    // that decrypts to garbage.
    if (!qe::writeFileAtomically(path,
                                 std::string_view(reinterpret_cast<const char*>(work.data()), padded))) {
        std::printf("%s encrypt and save error!\n", path);
        return 0;
    }
    return 1;
}

int decrypt(int length, const char* input, char* output) {
    // The sign needs its own test: -16 % 16 is 0, and the later cast to size_t would turn -16 into
    // a huge length.
    if (length < 0 || length % static_cast<int>(kBlock) != 0) {
        qe::log(
            "Assertion failed: (length%%16==0), function decrypt, file Classes/ExtLib/crypto/aes_my.cpp, "
            "line %d (length %d)",
            __LINE__, length);
        return AES_ERR_INVALID_INPUT_LENGTH;
    }
    if (length > 0 && (!input || !output)) {
        qe::log("decrypt: %s is null; nothing decrypted", input ? "output" : "input");
        return AES_ERR_BAD_INPUT_DATA;
    }
    unsigned char key[kBlock];
    if (!makeKeyBlock(key, "decrypt"))
        return AES_ERR_INVALID_KEY_LENGTH;

    aes_context ctx;
    aes_setkey_dec(&ctx, key, 128);
    unsigned char iv[kBlock];
    std::memcpy(iv, key, kBlock);
    // The zero padding comes out with the plain text, so the caller has to know the real length.
    // The result is held until the key bytes are wiped.
    const int result = aes_crypt_cbc(&ctx, AES_DECRYPT, static_cast<std::size_t>(length), iv,
                                     reinterpret_cast<const unsigned char*>(input),
                                     reinterpret_cast<unsigned char*>(output));
    mbedtls_aes_free(&ctx);
    wipe(key, kBlock);
    wipe(iv, kBlock);
    return result;
}

// The text is not checked here; a malformed one is refused by the next operation.
void aes_my_set_key_text(const char* text) {
    if (text)
        keyOverride() = std::string(text);
    else
        keyOverride().reset();
}
