// SHA-256 on POSIX through OpenSSL's libcrypto.
#include <openssl/evp.h>

#include "core/platform/files.hpp"

namespace sorvel::platform {

// Hashes the whole input in one call; a digest length other than the size of Sha256Digest counts
// as failure, just like an error from the library.
std::expected<Sha256Digest, std::string> sha256(std::string_view bytes) {
    Sha256Digest digest{};
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) !=
            1 ||
        length != digest.size()) {
        return std::unexpected(std::string("SHA-256 digest failed"));
    }
    return digest;
}

}  // namespace sorvel::platform
