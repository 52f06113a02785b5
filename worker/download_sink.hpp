// Where downloaded or copied bytes go: the target file, a running SHA-256 and a byte count.
#pragma once

#include <openssl/evp.h>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "core/platform/files.hpp"

namespace sorvel::worker {

// The size and SHA-256 of what was written, taken while writing it.
struct WrittenFile {
    std::uint64_t bytes = 0;
    platform::Sha256Digest digest{};
};

class DownloadSink {
public:
    // Creates (or truncates) the target file.
    [[nodiscard]] static std::expected<DownloadSink, std::string> create(const std::string& path);

    // Writes every byte to the file and adds them to the digest.
    [[nodiscard]] std::expected<void, std::string> write(std::string_view bytes);
    // Closes the file and gives its size and digest.
    [[nodiscard]] std::expected<WrittenFile, std::string> finish();

    std::uint64_t bytes() const { return bytes_; }

private:
    struct DigestDeleter {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    DownloadSink(platform::File file, std::unique_ptr<EVP_MD_CTX, DigestDeleter> digest)
        : file_(std::move(file)), digest_(std::move(digest)) {}

    platform::File file_;
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> digest_;
    std::uint64_t bytes_ = 0;
};

// Copies the file at `from` to `to` (replacing it) through a sink.
[[nodiscard]] std::expected<WrittenFile, std::string> copy_file(const std::string& from,
                                                                const std::string& to);

// Writes `text` as the whole file, creating or emptying it first (result, error and final
// progress texts).
[[nodiscard]] std::expected<void, std::string> write_text_file(const std::string& path,
                                                               std::string_view text);

}  // namespace sorvel::worker
