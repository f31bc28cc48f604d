// Encrypted files come from the disk: any bytes of any length decrypt or are refused with
// the output untouched, and what is encrypted decrypts back to itself.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ExtLib/crypto/aes_my.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    static const bool keyed = [] {
        aes_my_set_key_text("314159265358979");
        return true;
    }();
    (void)keyed;
    const int length = static_cast<int>(size);
    std::vector<char> output(size + 16, '#');
    const int rc = decrypt(length, reinterpret_cast<const char*>(data), output.data());
    if (rc != 0) {
        for (char c : output)
            fuzz::check(c == '#', "a refused input leaves the output untouched");
    }

    // Round trip over the whole blocks of the input.
    const std::size_t whole = size / 16 * 16;
    if (whole == 0)
        return 0;
    unsigned char key[16] = "314159265358979";
    std::vector<unsigned char> cipher(whole);
    std::vector<unsigned char> plain(whole);
    aes_context ctx;
    unsigned char iv[16];
    std::memcpy(iv, key, 16);
    aes_setkey_enc(&ctx, key, 128);
    aes_crypt_cbc(&ctx, AES_ENCRYPT, whole, iv, data, cipher.data());
    mbedtls_aes_free(&ctx);
    fuzz::check(decrypt(static_cast<int>(whole), reinterpret_cast<const char*>(cipher.data()),
                        reinterpret_cast<char*>(plain.data())) == 0,
                "a cipher text decrypts");
    fuzz::check(std::memcmp(plain.data(), data, whole) == 0, "decrypting gives back what was encrypted");
    return 0;
}
