// Every input that reads is written in both layouts and must read back equal, byte-stable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/model/project.hpp"
#include "fuzz/round_trip_check.hpp"
#include "testing/documents/writer_test_types.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sorvel::fuzz::check_round_trip;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_round_trip<sorvel::test::Kinds>(text);
    check_round_trip<sorvel::test::Sparse>(text);
    check_round_trip<sorvel::test::Sample>(text);
    check_round_trip<sorvel::test::Node>(text);
    check_round_trip<sorvel::model::Project>(text);
    return 0;
}
