// Writing and hashing a large test package.
#include "testing/release/package_file.hpp"

#include <stdexcept>

namespace sorvel::worker::testing {

// Writes each piece to the file and feeds the same bytes to a running SHA-256, so size and hash
// are known without reading the file back; finish() ends the digest and must come last, once.
PackageFile::PackageFile(const std::string& path) : out_(path, std::ios::binary) {
    if (!out_ || EVP_DigestInit_ex(digest_, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("cannot write " + path);
    }
}

PackageFile::~PackageFile() {
    EVP_MD_CTX_free(digest_);
}

void PackageFile::put(const std::string& bytes) {
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EVP_DigestUpdate(digest_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

TestRelease PackageFile::finish() {
    out_.close();
    // Closing flushes the buffer, and the stream keeps earlier errors, so this also catches writes
    // that failed in put().
    if (!out_) throw std::runtime_error("cannot finish a package file");
    unsigned char hash[32];
    EVP_DigestFinal_ex(digest_, hash, nullptr);
    static constexpr char digits[] = "0123456789abcdef";
    TestRelease release;
    release.bytes = size_;
    // High half first: the byte 0x3F becomes "3f".
    for (const unsigned char b : hash) {
        release.sha256 += digits[b >> 4];
        release.sha256 += digits[b & 0xF];
    }
    return release;
}

}  // namespace sorvel::worker::testing
