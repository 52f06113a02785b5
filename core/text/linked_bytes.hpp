// The bytes of a file linked into the program's read-only data (cmake/embed.cmake).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sorvel::text {

// The bytes between the symbols of a linked file's start and end (two objects to the compiler,
// so their addresses are compared as numbers).
inline std::string_view linked_bytes(const char* begin, const char* end) {
    const auto size =
        reinterpret_cast<std::uintptr_t>(end) - reinterpret_cast<std::uintptr_t>(begin);
    return {begin, static_cast<std::size_t>(size)};
}

}  // namespace sorvel::text
