// File encryption: AES-128-CBC over mbed TLS's AES, behind a small fixed C-style interface.
//
// encrypt_save() writes the cipher text of a block of memory to a file; decrypt() turns such
// a block back into plain text. The file is the cipher text only: the plain bytes padded with
// zero bytes up to the next multiple of 16, no header, no length, no initial value. The key
// and the initial value are both the 16-byte key block: the 15-digit key text and one zero.
//
// The key text is a setting, never built in: aes_my_set_key_text() (tests, a host that reads
// its own configuration), else QUORBLE_FILE_KEY of the build's settings (KvBuildSettings: the
// settings file or the environment; empty by default). With no valid key both operations
// refuse with a log line.
#pragma once

#include <mbedtls/aes.h>

#include <cstddef>

// Round count, round-key pointer and room for the round keys. The pointer points into the
// context itself: a copied context must be set up again before use.
typedef mbedtls_aes_context aes_context;

enum { AES_DECRYPT = 0, AES_ENCRYPT = 1 };
enum { AES_ERR_INVALID_KEY_LENGTH = -32, AES_ERR_BAD_INPUT_DATA = -33, AES_ERR_INVALID_INPUT_LENGTH = -34 };

// Fills `ctx` with the encryption round keys of `key` (`keysize` bits: 128, 192 or 256).
// 0, or AES_ERR_INVALID_KEY_LENGTH for any other size.
int aes_setkey_enc(aes_context* ctx, const unsigned char* key, unsigned int keysize);
// The same with the decryption round keys.
int aes_setkey_dec(aes_context* ctx, const unsigned char* key, unsigned int keysize);
// Transforms one 16-byte block; `mode` is AES_ENCRYPT or AES_DECRYPT. Returns 0.
int aes_crypt_ecb(aes_context* ctx, int mode, const unsigned char input[16], unsigned char output[16]);
// CBC over `length` bytes; `input` and `output` may be the same buffer. On return `iv` holds
// the last cipher block, the chaining value of a following call. 0, or
// AES_ERR_INVALID_INPUT_LENGTH (nothing written) when `length` is not a multiple of 16.
int aes_crypt_cbc(aes_context* ctx, int mode, std::size_t length, unsigned char iv[16],
                  const unsigned char* input, unsigned char* output);

// Encrypts the first `length` bytes of `data` and writes them to `path`, whole or not at all
// (a temporary file renamed over it). 1 on success; 0 when the file cannot be written (the
// old file is then kept as it was), or no key is set.
int encrypt_save(unsigned int length, const void* data, const char* path);
// Decrypts `length` bytes of `input` into `output` (which may be `input`). 0 on success;
// AES_ERR_INVALID_INPUT_LENGTH when `length` is not a non-negative multiple of 16, and
// AES_ERR_BAD_INPUT_DATA for a null buffer, AES_ERR_INVALID_KEY_LENGTH when no valid key text
// is set; `output` is untouched in every failure.
int decrypt(int length, const char* input, char* output);

// Overrides the configured key text: 15 decimal digits; "" means "no key" (both operations
// refuse); null goes back to the build's settings. The text is copied.
void aes_my_set_key_text(const char* text);
