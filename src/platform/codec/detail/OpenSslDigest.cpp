#include <cstdlib>
#include <string>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "platform/codec/Digest.h"
#include "platform/log/Log.h"

// The desktop's digests: OpenSSL's.
namespace Engine {
namespace {

template <std::size_t Size>
std::array<std::uint8_t, Size> Compute(const EVP_MD* type, std::string_view bytes,
                                       const char* method) {
    std::array<std::uint8_t, Size> digest{};
    unsigned int written = 0;
    if (type == nullptr ||
        EVP_Digest(bytes.data(), bytes.size(), digest.data(), &written, type, nullptr) != 1 ||
        written != Size) {
        // Requests cannot be signed without it, and a made-up digest would only fail later
        // with a misleading "wrong token" from the server.
        char reason[256] = "unknown reason";
        if (const unsigned long code = ERR_get_error(); code != 0) {
            ERR_error_string_n(code, reason, sizeof reason);
        }
        Log::Error(std::string(method) + ": OpenSSL cannot compute the digest (" + reason +
                   "); check that the default OpenSSL provider is available");
        std::abort();
    }
    return digest;
}

}  // namespace

Digest::Md5Bytes Digest::Md5(std::string_view bytes) {
    return Compute<16>(EVP_md5(), bytes, "Digest::Md5()");
}

Digest::Sha256Bytes Digest::Sha256(std::string_view bytes) {
    return Compute<32>(EVP_sha256(), bytes, "Digest::Sha256()");
}

}  // namespace Engine
