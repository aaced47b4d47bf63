#include "CryptoLibrary.h"

LazyLibrary& CryptoLibrary::shared() {
    // Never destroyed: digests may still be taken on other threads at exit.
    // The file name is OpenSSL 3's ABI.
    static auto* library = new LazyLibrary({"libcrypto.so.3"}, "OpenSSL's libcrypto");
    return *library;
}
