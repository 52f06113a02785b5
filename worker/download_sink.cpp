// The download sink, file copies and whole-file text writes.
#include "worker/download_sink.hpp"

#include <array>

namespace sorvel::worker {

namespace {

// Writes bytes to a file while hashing and counting them, so the size and SHA-256 describe what
// was written without reading the file back. A sink is created, fed through write and ended once
// by finish, which closes the file and then finalises the digest. copy_file runs that sequence
// over a source file, while write_text_file writes directly and takes no digest. Failures come
// back as text.
std::string with_path(const platform::OsError& error, std::string_view path) {
    return error.text + " at path " + platform::quoted_path(path);
}

}  // namespace

std::expected<DownloadSink, std::string> DownloadSink::create(const std::string& path) {
    auto file = platform::create_or_truncate(path);
    if (!file) return std::unexpected(with_path(file.error(), path));
    std::unique_ptr<EVP_MD_CTX, DigestDeleter> digest(EVP_MD_CTX_new());
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1) {
        return std::unexpected(std::string("SHA-256 digest failed"));
    }
    return DownloadSink(std::move(*file), std::move(digest));
}

std::expected<void, std::string> DownloadSink::write(std::string_view bytes) {
    if (auto written = file_.write_all(bytes); !written) {
        return std::unexpected(written.error().text);
    }
    // Hashed and counted only after write_all succeeds, so a piece the file refused enters neither
    // the digest nor bytes_.
    if (EVP_DigestUpdate(digest_.get(), bytes.data(), bytes.size()) != 1) {
        return std::unexpected(std::string("SHA-256 digest failed"));
    }
    bytes_ += bytes.size();
    return {};
}

std::expected<WrittenFile, std::string> DownloadSink::finish() {
    file_.close();
    WrittenFile written{.bytes = bytes_};
    unsigned int length = 0;
    // Finalising ends the digest context, so no write may follow. The length must fill the digest
    // array exactly.
    if (EVP_DigestFinal_ex(digest_.get(), written.digest.data(), &length) != 1 ||
        length != written.digest.size()) {
        return std::unexpected(std::string("SHA-256 digest failed"));
    }
    return written;
}

std::expected<WrittenFile, std::string> copy_file(const std::string& from, const std::string& to) {
    // The source opens first: creating the sink truncates `to`, so an unreadable source must fail
    // before that.
    auto source = platform::open_for_reading(from);
    if (!source) return std::unexpected(with_path(source.error(), from));
    auto sink = DownloadSink::create(to);
    if (!sink) return std::unexpected(sink.error());
    std::array<char, 131'072> buffer;
    for (;;) {
        auto count = source->read(buffer);
        if (!count) return std::unexpected(with_path(count.error(), from));
        // A count of zero is the end of the source; an empty file gives zero bytes and the SHA-256
        // of empty input.
        if (*count == 0) break;
        if (auto written = sink->write({buffer.data(), *count}); !written)
            return std::unexpected(written.error());
    }
    return sink->finish();
}

std::expected<void, std::string> write_text_file(const std::string& path, std::string_view text) {
    auto file = platform::create_or_truncate(path);
    if (!file) return std::unexpected(with_path(file.error(), path));
    if (auto written = file->write_all(text); !written) {
        return std::unexpected(with_path(written.error(), path));
    }
    return {};
}

}  // namespace sorvel::worker
