// Feeds arbitrary bytes to the two document entries: a manifest and an interrupted-save journal.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/model/project.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)sorvel::model::parse_project_json(text);
    (void)sorvel::model::parse_pending_save_json(text);
    return 0;
}
