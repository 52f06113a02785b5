// Feeds arbitrary bytes to the generic readers of the test-only record types.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "testing/documents/test_types.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)sorvel::json::parse_document<sorvel::test::Kinds>(text);
    (void)sorvel::json::parse_document<sorvel::test::Sample>(text);
    (void)sorvel::json::parse_document<sorvel::test::Node>(text);
    return 0;
}
