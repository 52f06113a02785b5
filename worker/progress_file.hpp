// The progress file of a download, rewritten whole with each new text while the hub may be
// reading it.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace sorvel::worker {

// Keeps the file open across rewrites. A text at least as long as the previous one is written
// over it in place; a shorter one first empties the file. A reader thus sees the previous text,
// the new one or (as with any whole rewrite) an empty file, never a mixture of two texts; and no
// rewrite frees and allocates the file's block again, which made each rewrite as slow as the
// write of 128 KiB of download.
class ProgressFile {
public:
    explicit ProgressFile(std::string path) : path_(std::move(path)) {}
    ProgressFile(const ProgressFile&) = delete;
    ProgressFile& operator=(const ProgressFile&) = delete;
    ~ProgressFile();

    [[nodiscard]] std::expected<void, std::string> write(std::string_view text);

private:
    std::string path_;
    int fd_ = -1;
    std::size_t size_ = 0;  // the length of the text in the file
};

}  // namespace sorvel::worker
