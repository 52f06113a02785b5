// The failure messages of the delivery script ("Delivery.ps1"), one table shared by the hub and
// the native delivery worker, which must report exactly the words the script writes.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace sorvel::delivery::script_message {

// One message of the script: the name of its constant below, and its words.
struct Entry {
    std::string_view name;
    std::string_view text;
};

// Every message, in the order in which a job can meet them.
inline constexpr std::array table{
    Entry{"insecure_address", "Downloads require HTTPS without embedded credentials."},
    Entry{"unsafe_redirect", "Unsafe download redirect."},
    Entry{"download_too_large", "Download exceeds its size limit."},
    // A download body that brings nothing for the stall bound (a minute).
    Entry{"download_stalled", "Download stalled."},
    Entry{"too_many_redirects", "Too many download redirects."},
    Entry{"catalog_too_large", "Catalog exceeds size limit."},
    Entry{"bad_signature", "Catalog signature is invalid."},
    Entry{"unsupported_catalog", "Unsupported release catalog."},
    Entry{"invalid_version", "Invalid version."},
    Entry{"version_not_unique", "Version is missing or duplicated in the signed catalog."},
    Entry{"bad_package_description", "Invalid editor package description."},
    Entry{"destination_taken", "Version is already installed or destination is invalid."},
    Entry{"package_mismatch", "Package checksum or length does not match the signed catalog."},
    Entry{"too_many_entries", "Too many archive entries."},
    // The package's end records and central directory do not give one reading (see the native
    // program's entry count), or there are none.
    Entry{"damaged_archive", "Archive is damaged."},
    Entry{"unsafe_entry", "Unsafe archive entry."},
    Entry{"expanded_too_large", "Expanded package exceeds size limit."},
    Entry{"entry_escapes", "Archive escapes installation folder."},
    // Followed by the name of the first required file that is missing.
    Entry{"package_missing", "Package is missing "},
    Entry{"metadata_mismatch", "Installed version metadata does not match."},
    Entry{"unknown_action", "Unknown delivery action."},
};

// The text of the table's entry `name`; a name the table lacks does not compile.
consteval std::string_view text_of(std::string_view name) {
    for (const Entry& entry : table) {
        if (entry.name == name) return entry.text;
    }
    throw "no script message of this name";
}

// The texts of the table, in its order.
inline constexpr auto all = [] {
    std::array<std::string_view, table.size()> texts{};
    for (std::size_t i = 0; i < table.size(); ++i) texts[i] = table[i].text;
    return texts;
}();

inline constexpr std::string_view insecure_address = text_of("insecure_address");
inline constexpr std::string_view unsafe_redirect = text_of("unsafe_redirect");
inline constexpr std::string_view download_too_large = text_of("download_too_large");
inline constexpr std::string_view download_stalled = text_of("download_stalled");
inline constexpr std::string_view too_many_redirects = text_of("too_many_redirects");
inline constexpr std::string_view catalog_too_large = text_of("catalog_too_large");
inline constexpr std::string_view bad_signature = text_of("bad_signature");
inline constexpr std::string_view unsupported_catalog = text_of("unsupported_catalog");
inline constexpr std::string_view invalid_version = text_of("invalid_version");
inline constexpr std::string_view version_not_unique = text_of("version_not_unique");
inline constexpr std::string_view bad_package_description = text_of("bad_package_description");
inline constexpr std::string_view destination_taken = text_of("destination_taken");
inline constexpr std::string_view package_mismatch = text_of("package_mismatch");
inline constexpr std::string_view too_many_entries = text_of("too_many_entries");
inline constexpr std::string_view damaged_archive = text_of("damaged_archive");
inline constexpr std::string_view unsafe_entry = text_of("unsafe_entry");
inline constexpr std::string_view expanded_too_large = text_of("expanded_too_large");
inline constexpr std::string_view entry_escapes = text_of("entry_escapes");
inline constexpr std::string_view package_missing = text_of("package_missing");
inline constexpr std::string_view metadata_mismatch = text_of("metadata_mismatch");
inline constexpr std::string_view unknown_action = text_of("unknown_action");

}  // namespace sorvel::delivery::script_message

namespace sorvel::delivery {

// The progress file's text once the job has done its work.
inline constexpr std::string_view progress_complete = "Complete";

}  // namespace sorvel::delivery
