// SHA-256 on Windows through the CNG primitives (BCrypt).
#include <algorithm>

#include "core/platform/windows/internal.hpp"

// After windows.h.
#include <bcrypt.h>

namespace sorvel::platform {
namespace {

// The algorithm provider and a hash object, released when dropped.
class Sha256Hash {
public:
    // A constructor failure is not reported here: hash_ stays null and digest() then returns
    // false.
    Sha256Hash() {
        if (::BCryptOpenAlgorithmProvider(&algorithm_, BCRYPT_SHA256_ALGORITHM, nullptr, 0) < 0) {
            algorithm_ = nullptr;
        } else if (::BCryptCreateHash(algorithm_, &hash_, nullptr, 0, nullptr, 0, 0) < 0) {
            hash_ = nullptr;
        }
    }
    Sha256Hash(const Sha256Hash&) = delete;
    Sha256Hash& operator=(const Sha256Hash&) = delete;
    ~Sha256Hash() {
        // The hash object goes before the provider it was created from.
        if (hash_ != nullptr) ::BCryptDestroyHash(hash_);
        if (algorithm_ != nullptr) ::BCryptCloseAlgorithmProvider(algorithm_, 0);
    }

    // Good for one digest per object, because BCryptFinishHash ends the hash. Empty input skips
    // the loop and gives the digest of no bytes. `out` must have exactly the length of the hash.
    bool digest(std::string_view bytes, Sha256Digest& out) {
        if (hash_ == nullptr) return false;
        while (!bytes.empty()) {
            // The call takes a 32-bit count, so longer input goes in pieces of at most 2^30 bytes:
            // 3 GiB takes three calls, with the same digest as one pass.
            const ULONG count = static_cast<ULONG>(std::min<std::size_t>(bytes.size(), 1u << 30));
            auto* data = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data()));
            if (::BCryptHashData(hash_, data, count, 0) < 0) return false;
            bytes.remove_prefix(count);
        }
        return ::BCryptFinishHash(hash_, out.data(), static_cast<ULONG>(out.size()), 0) >= 0;
    }

private:
    BCRYPT_ALG_HANDLE algorithm_ = nullptr;
    BCRYPT_HASH_HANDLE hash_ = nullptr;
};

}  // namespace

std::expected<Sha256Digest, std::string> sha256(std::string_view bytes) {
    Sha256Digest digest{};
    Sha256Hash hash;
    if (!hash.digest(bytes, digest)) return std::unexpected(std::string("SHA-256 digest failed"));
    return digest;
}

}  // namespace sorvel::platform
