// Project folders for the storage tests: the starter manifest and variants of it as text, and
// interrupted-save journals around them.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "core/storage/starter.hpp"

namespace sorvel::test {

// The starter manifest: a valid project with the id "first-light".
inline std::string starter_manifest() {
    return std::string(data::starter_manifest());
}

// `text` with its one occurrence of `from` replaced by `to`.
inline std::string replaced(std::string text, std::string_view from, std::string_view to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << "fixture text not found: " << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << "fixture text repeated: " << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The starter with a blank title and no time slots: two validator messages.
inline std::string invalid_manifest() {
    std::string text = replaced(starter_manifest(), R"("title": "First Light")", R"("title": "")");
    return replaced(text, R"("slots": [
      "Morning",
      "Afternoon",
      "Evening",
      "Night"
    ])",
                    R"("slots": [])");
}

// A journal document: `project` is JSON text, `source` a JSON string literal (quotes included).
inline std::string journal(std::string_view format_version, std::string_view project,
                           std::string_view source, std::string_view checksum) {
    return "{\n  \"format_version\": " + std::string(format_version) +
           ",\n  \"project\": " + std::string(project) + ",\n  \"source\": " + std::string(source) +
           ",\n  \"checksum\": \"" + std::string(checksum) + "\"\n}\n";
}

// A story text that needs every kind of escape in the checksum input, written in the journal with
// escapes of other forms than the writer's (upper-case hex, an escaped é and DEL), so that the
// journal's bytes differ from the text that is hashed.
inline constexpr std::string_view journal_source_json =
    R"("label start\n\t@hello say mira \"Hi\\there\" \u001F \/ caf\u00e9 \u007f\n")";
inline constexpr std::string_view journal_source =
    "label start\n\t@hello say mira \"Hi\\there\" \x1F / caf\xC3\xA9 \x7F\n";

// SHA-256 of "[" + the starter project as compact JSON + "," + journal_source as a JSON string +
// "]", computed outside this code base.
inline constexpr std::string_view journal_checksum =
    "e830f20c0aa26604186f6766ad8d74882e7cbf4a93c6b4018e4ee1811594d383";

// The valid journal of the starter project.
inline std::string valid_journal() {
    return journal("1", starter_manifest(), journal_source_json, journal_checksum);
}

}  // namespace sorvel::test
