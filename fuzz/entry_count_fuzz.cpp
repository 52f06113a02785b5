// Feeds arbitrary bytes, written to a file, to the entry count that the delivery program takes of
// a package before it opens it, with the entry limit and with a small one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "core/platform/files.hpp"
#include "core/platform/system_folders.hpp"
#include "core/platform/temp.hpp"
#include "worker/declared_entries.hpp"
#include "worker/entry_rules.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define SORVEL_ALLOCATIONS_SEEN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SORVEL_ALLOCATIONS_SEEN 1
#endif
#endif

#ifdef SORVEL_ALLOCATIONS_SEEN
// The sanitizers' allocator interface (GCC 12 ships no header for it).
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                  std::size_t),
                                              void (*free_hook)(const volatile void*));
std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);
}
#endif

namespace {

using sorvel::worker::archive_entry_count;

constexpr std::uint64_t small_limit = 3;
constexpr std::size_t end_size = 22;
constexpr std::size_t longest_comment = 65'535;
constexpr std::size_t buffer_size = 65'536;

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "entry count: %s\n", what);
    std::abort();
}

// The bytes the calling thread holds allocated, and the most it held, while `active`.
struct Allocations {
    bool active = false;
    std::int64_t held = 0;
    std::int64_t most = 0;
};
thread_local Allocations allocations;

#ifdef SORVEL_ALLOCATIONS_SEEN
void on_malloc(const volatile void*, std::size_t size) {
    if (!allocations.active) return;
    allocations.held += static_cast<std::int64_t>(size);
    allocations.most = std::max(allocations.most, allocations.held);
}
void on_free(const volatile void* pointer) {
    if (allocations.active && pointer != nullptr) {
        allocations.held -= static_cast<std::int64_t>(__sanitizer_get_allocated_size(pointer));
    }
}
#endif

// The end record signatures where a reader may look for the end record: in the last 65,557
// bytes, each with a whole record's room after it.
std::size_t end_record_candidates(std::string_view bytes) {
    if (bytes.size() < end_size) return 0;
    std::size_t found = 0;
    const std::size_t first =
        bytes.size() > end_size + longest_comment ? bytes.size() - end_size - longest_comment : 0;
    for (std::size_t at = first; at + end_size <= bytes.size(); ++at) {
        if (bytes.substr(at, 4) == std::string_view("PK\x05\x06", 4)) ++found;
    }
    return found;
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
#ifdef SORVEL_ALLOCATIONS_SEEN
    [[maybe_unused]] static const int hooked =
        __sanitizer_install_malloc_and_free_hooks(on_malloc, on_free);
#endif
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string& path = package_path();
    {
        auto file = sorvel::platform::create_or_truncate(path);
        if (!file || !file->write_all(bytes)) fail("cannot write the package");
    }

    allocations = Allocations{.active = true};
    const auto counted = archive_entry_count(path, sorvel::worker::max_archive_entries);
    const std::int64_t most = allocations.most;
    allocations.active = false;
    const auto within_small = archive_entry_count(path, small_limit);
    if (!counted || !within_small) fail("a readable file failed to be read");

    // A count exactly when there is an end record to take it from.
    const std::size_t candidates = end_record_candidates(bytes);
    if (counted->has_value() != (candidates > 0)) fail("a count without an end record or none");
    // The limit only bounds the walk: under a smaller one the count passes it or is the same.
    if (within_small->has_value() != counted->has_value()) fail("the limit changed the outcome");
    if (*counted && std::min(**counted, **within_small) <= small_limit &&
        **within_small != **counted) {
        fail("within the small limit the counts differ");
    }
    // Memory: the tail and the walk's buffer, and the directory offsets remembered (two at most
    // for each end record, eight bytes each, in a vector that may hold three times as many while
    // it grows), whatever counts the archive declares.
    const auto bound = static_cast<std::int64_t>(std::min(size, end_size + longest_comment + 20) +
                                                 buffer_size + candidates * 2 * 8 * 3 + 4'096);
    if (most > bound) fail("more memory than the buffers and the remembered offsets");
    return 0;
}
