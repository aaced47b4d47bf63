#pragma once
// OpenSSL's libcrypto is loaded on the first digest or base64 call, not
// when the program starts: its load (some 120 page faults and 3 million
// instructions of relocation) then happens on the worker that prepares the
// signing digests, beside the launch, instead of before main. libcurl
// brings the same file when it loads. The program does not link it; code
// that calls libcrypto includes this header after OpenSSL's own, and every
// libcrypto function called goes through a pointer looked up in the loaded
// library on its first call.
//
// A libcrypto function the code starts calling needs its line below:
// without it, linking fails with an undefined reference to it.
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "LazyLibrary.h"

namespace CryptoLibrary {

// libcrypto of the ABI the code is built against.
LazyLibrary& shared();

}  // namespace CryptoLibrary

#define QUAVEL_CRYPTO_FUNCTION(name) QUAVEL_LAZY_FUNCTION(CryptoLibrary::shared(), name)

#define CRYPTO_memcmp QUAVEL_CRYPTO_FUNCTION(CRYPTO_memcmp)
#define EVP_DecodeFinal QUAVEL_CRYPTO_FUNCTION(EVP_DecodeFinal)
#define EVP_DecodeInit QUAVEL_CRYPTO_FUNCTION(EVP_DecodeInit)
#define EVP_DecodeUpdate QUAVEL_CRYPTO_FUNCTION(EVP_DecodeUpdate)
#define EVP_Digest QUAVEL_CRYPTO_FUNCTION(EVP_Digest)
#define EVP_DigestFinal_ex QUAVEL_CRYPTO_FUNCTION(EVP_DigestFinal_ex)
#define EVP_DigestInit_ex QUAVEL_CRYPTO_FUNCTION(EVP_DigestInit_ex)
#define EVP_DigestUpdate QUAVEL_CRYPTO_FUNCTION(EVP_DigestUpdate)
#define EVP_ENCODE_CTX_free QUAVEL_CRYPTO_FUNCTION(EVP_ENCODE_CTX_free)
#define EVP_ENCODE_CTX_new QUAVEL_CRYPTO_FUNCTION(EVP_ENCODE_CTX_new)
#define EVP_EncodeBlock QUAVEL_CRYPTO_FUNCTION(EVP_EncodeBlock)
#define EVP_MD_CTX_free QUAVEL_CRYPTO_FUNCTION(EVP_MD_CTX_free)
#define EVP_MD_CTX_new QUAVEL_CRYPTO_FUNCTION(EVP_MD_CTX_new)
#define EVP_MD_fetch QUAVEL_CRYPTO_FUNCTION(EVP_MD_fetch)
#define HMAC QUAVEL_CRYPTO_FUNCTION(HMAC)
