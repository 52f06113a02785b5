// A package written to a file piece by piece and hashed on the way, for packages too large to
// hold in memory: its size and SHA-256 describe it in a test catalogue.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "testing/release/delivery_job.hpp"

namespace sorvel::worker::testing {

class PackageFile {
public:
    explicit PackageFile(const std::string& path);
    ~PackageFile();
    PackageFile(const PackageFile&) = delete;
    PackageFile& operator=(const PackageFile&) = delete;

    void put(const std::string& bytes);
    std::uint64_t size() const { return size_; }
    // Closes the file: a release of "1.2.3" with the package's size and SHA-256 (no address).
    TestRelease finish();

private:
    std::ofstream out_;
    EVP_MD_CTX* digest_ = EVP_MD_CTX_new();
    std::uint64_t size_ = 0;
};

}  // namespace sorvel::worker::testing
