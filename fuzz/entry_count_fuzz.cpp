// Feeds arbitrary bytes, written to a file, to the entry count that the delivery program takes of
// a package before it opens it, with the entry limit and with a small one, and checks what can be
// told of the verdicts without the count's own rules, and the memory the count holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform/files.hpp"
#include "core/platform/system_folders.hpp"
#include "core/platform/temp.hpp"
#include "worker/declared_entries.hpp"
#include "worker/entry_rules.hpp"

namespace {

using sorvel::worker::archive_entry_count;
using sorvel::worker::ArchiveReading;
using Verdict = ArchiveReading::Verdict;

constexpr std::uint64_t small_limit = 3;
constexpr std::size_t end_size = 22;
constexpr std::size_t longest_comment = 65'535;
constexpr std::size_t locator_size = 20;
constexpr std::size_t buffer_size = 65'536;
// The tail the count reads: libzip's buffer, a locator, an end record and a comment one byte
// longer than the longest.
constexpr std::size_t tail_size = locator_size + end_size + longest_comment + 1;
constexpr std::string_view end_signature("PK\x05\x06", 4);

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "entry count: %s\n", what);
    std::abort();
}

// The bytes the calling thread holds through operator new, and the most it held, while `active`.
struct Allocations {
    bool active = false;
    std::int64_t held = 0;
    std::int64_t most = 0;
};
thread_local Allocations allocations;

// Every block from the operator new below starts with its size, kept in a header this large (the
// alignment operator new promises).
constexpr std::size_t header_size = alignof(std::max_align_t);

void* allocate(std::size_t size) noexcept {
    auto* block = static_cast<unsigned char*>(std::malloc(header_size + size));
    if (block == nullptr) return nullptr;
    *reinterpret_cast<std::size_t*>(block) = size;
    if (allocations.active) {
        allocations.held += static_cast<std::int64_t>(size);
        allocations.most = std::max(allocations.most, allocations.held);
    }
    return block + header_size;
}

void release(void* pointer) noexcept {
    if (pointer == nullptr) return;
    auto* block = static_cast<unsigned char*>(pointer) - header_size;
    if (allocations.active) {
        allocations.held -= static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(block));
    }
    std::free(block);
}

void* allocate_or_throw(std::size_t size) {
    void* pointer = allocate(size);
    if (pointer == nullptr) throw std::bad_alloc();
    return pointer;
}

// The end-record signatures where a reader may take the end record: in the last 65,557 bytes,
// each with a whole record's room after it.
std::size_t end_signatures(std::string_view bytes) {
    if (bytes.size() < end_size) return 0;
    std::size_t found = 0;
    const std::size_t first =
        bytes.size() > end_size + longest_comment ? bytes.size() - end_size - longest_comment : 0;
    for (std::size_t at = first; at + end_size <= bytes.size(); ++at) {
        if (bytes.substr(at, 4) == end_signature) ++found;
    }
    return found;
}

std::uint64_t little_endian_16(std::string_view bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) |
           static_cast<std::uint64_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

// What a readable verdict implies of the last end record: its comment within the file, and its
// count either the verdict's or the mark with a ZIP64 locator before it; and at least as many
// directory-record signatures before it as entries.
void check_readable(std::string_view bytes, const ArchiveReading& reading) {
    const std::size_t end = bytes.rfind(end_signature, bytes.size() - end_size);
    if (end + end_size + little_endian_16(bytes, end + 20) > bytes.size()) {
        fail("readable with a comment past the end");
    }
    const std::uint64_t count = little_endian_16(bytes, end + 10);
    const bool locator = end >= locator_size &&
                         bytes.substr(end - locator_size, 4) == std::string_view("PK\x06\x07", 4);
    if (count != reading.entries && !(count == 0xFFFF && locator)) {
        fail("readable with another count than the end record's");
    }
    std::uint64_t records = 0;
    for (std::size_t at = bytes.find("PK\x01\x02"); at < end && records < reading.entries;
         at = bytes.find("PK\x01\x02", at + 1)) {
        ++records;
    }
    if (records < reading.entries) fail("readable with fewer directory records than entries");
}

// A folder of its own for the file that the count reads, removed at exit.
const std::string& package_path() {
    static const sorvel::platform::TempFolder folder = [] {
        const auto temp = sorvel::platform::system_temp_folder();
        if (!temp) fail("no temporary folder");
        auto made = sorvel::platform::TempFolder::create_in(*temp, "entry-count-fuzz-");
        if (!made) fail("cannot make a temporary folder");
        return std::move(*made);
    }();
    static const std::string path = folder.path() + "/package.zip";
    return path;
}

}  // namespace

// Every allocation of the program through operator new is counted while the count runs, in every
// build (with or without a sanitizer); aligned forms keep the library's own.
void* operator new(std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new[](std::size_t size) {
    return allocate_or_throw(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = package_path();
    {
        auto file = sorvel::platform::create_or_truncate(path);
        if (!file || !file->write_all(bytes)) fail("cannot write the package");
    }

    allocations = Allocations{.active = true};
    const auto reading = archive_entry_count(path, sorvel::worker::max_archive_entries);
    const std::int64_t most = allocations.most;
    allocations.active = false;
    const auto within_small = archive_entry_count(path, small_limit);
    if (!reading || !within_small) fail("a readable file failed to be read");

    // No end record to take: damaged, whatever the limit.
    if (end_signatures(bytes) == 0 &&
        (reading->verdict != Verdict::damaged || within_small->verdict != Verdict::damaged)) {
        fail("a verdict other than damaged without an end record");
    }
    if (reading->verdict == Verdict::readable) {
        if (reading->entries > sorvel::worker::max_archive_entries) fail("readable past the limit");
        check_readable(bytes, *reading);
    } else if (reading->entries != 0) {
        fail("a count with a refusal");
    }
    // The limit only decides whether a count is too many: a reading within the small limit is the
    // same under it, one past it too many; too many stays too many, and damaged may become too
    // many, the limits being checked first.
    const Verdict small = within_small->verdict;
    switch (reading->verdict) {
        case Verdict::readable:
            if (reading->entries <= small_limit
                    ? small != Verdict::readable || within_small->entries != reading->entries
                    : small != Verdict::too_many) {
                fail("the small limit read the archive otherwise");
            }
            break;
        case Verdict::too_many:
            if (small != Verdict::too_many) fail("too many within a smaller limit");
            break;
        case Verdict::damaged:
            if (small == Verdict::readable) fail("readable within a smaller limit only");
            break;
    }
    // Memory: the tail, the walk's buffer and a small constant, whatever the archive declares or
    // holds.
    const auto bound = static_cast<std::int64_t>(std::min(size, tail_size) + buffer_size + 4'096);
    if (most > bound) fail("more memory than the tail, the walk's buffer and a small constant");
    return 0;
}
