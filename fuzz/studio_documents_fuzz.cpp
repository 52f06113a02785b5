// Feeds arbitrary bytes to the readers of the studio documents; every input that reads is
// written in both layouts and must read back equal, byte-stable.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/round_trip_check.hpp"
#include "studio/catalog.hpp"
#include "studio/library.hpp"
#include "studio/preferences.hpp"
#include "studio/theme.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using sorvel::fuzz::check_round_trip;
    namespace studio = sorvel::studio;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    check_round_trip<studio::Preferences>(text);
    check_round_trip<studio::Theme>(text);
    check_round_trip<studio::Library>(text);
    check_round_trip<studio::EditorVersion>(text);
    check_round_trip<studio::Catalog>(text);
    return 0;
}
