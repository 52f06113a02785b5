// The round-trip check of the fuzz targets: an input that reads must write and read back equal.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/json/document.hpp"
#include "testing/documents/round_trip.hpp"

namespace sorvel::fuzz {

// A float read as infinite (a number beyond the float range) is written as null, which does not
// read back as a float: the one accepted departure from the round trip.
inline constexpr std::string_view non_finite =
    "written text does not read: invalid type: null, expected f32";

// Reads `text` as a T; when it reads, aborts unless the value round-trips in both layouts.
template <class T>
void check_round_trip(std::string_view text) {
    auto value = json::parse_document<T>(text);
    if (!value) return;
    const std::string fault = test::round_trip_fault(*value);
    if (fault.empty() || fault.starts_with(non_finite)) return;
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

}  // namespace sorvel::fuzz
