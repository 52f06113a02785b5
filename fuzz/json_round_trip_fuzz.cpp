// Every input that reads is written in both layouts and must read back equal, byte-stable.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/model/project.hpp"
#include "core/tests/round_trip.hpp"
#include "core/tests/writer_test_types.hpp"

namespace {

// A float read as infinite (a number beyond the float range) is written as null, which does not
// read back as a float: the one accepted departure from the round trip.
constexpr std::string_view non_finite =
    "written text does not read: invalid type: null, expected f32";

template <class T>
void check(std::string_view text) {
    auto value = sorvel::json::parse_document<T>(text);
    if (!value) return;
    const std::string fault = sorvel::test::round_trip_fault(*value);
    if (fault.empty() || fault.starts_with(non_finite)) return;
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check<sorvel::test::Kinds>(text);
    check<sorvel::test::Sparse>(text);
    check<sorvel::test::Sample>(text);
    check<sorvel::test::Node>(text);
    check<sorvel::model::Project>(text);
    return 0;
}
