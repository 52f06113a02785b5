// The failure messages of the delivery script ("Delivery.ps1"), one table shared by the hub and
// the native delivery worker, which must report exactly the words the script writes.
#pragma once

#include <array>
#include <string_view>

namespace sorvel::delivery::script_message {

// In the order in which a job can meet them.
inline constexpr std::string_view insecure_address =
    "Downloads require HTTPS without embedded credentials.";
inline constexpr std::string_view unsafe_redirect = "Unsafe download redirect.";
inline constexpr std::string_view download_too_large = "Download exceeds its size limit.";
// A download body that brings nothing for the stall bound (a minute).
inline constexpr std::string_view download_stalled = "Download stalled.";
inline constexpr std::string_view too_many_redirects = "Too many download redirects.";
inline constexpr std::string_view catalog_too_large = "Catalog exceeds size limit.";
inline constexpr std::string_view bad_signature = "Catalog signature is invalid.";
inline constexpr std::string_view unsupported_catalog = "Unsupported release catalog.";
inline constexpr std::string_view invalid_version = "Invalid version.";
inline constexpr std::string_view version_not_unique =
    "Version is missing or duplicated in the signed catalog.";
inline constexpr std::string_view bad_package_description = "Invalid editor package description.";
inline constexpr std::string_view destination_taken =
    "Version is already installed or destination is invalid.";
inline constexpr std::string_view package_mismatch =
    "Package checksum or length does not match the signed catalog.";
inline constexpr std::string_view too_many_entries = "Too many archive entries.";
inline constexpr std::string_view unsafe_entry = "Unsafe archive entry.";
inline constexpr std::string_view expanded_too_large = "Expanded package exceeds size limit.";
inline constexpr std::string_view entry_escapes = "Archive escapes installation folder.";
// Followed by the name of the first required file that is missing.
inline constexpr std::string_view package_missing = "Package is missing ";
inline constexpr std::string_view metadata_mismatch = "Installed version metadata does not match.";
inline constexpr std::string_view unknown_action = "Unknown delivery action.";

inline constexpr std::array all{
    insecure_address,   unsafe_redirect,         download_too_large,
    download_stalled,   too_many_redirects,      catalog_too_large,
    bad_signature,      unsupported_catalog,     invalid_version,
    version_not_unique, bad_package_description, destination_taken,
    package_mismatch,   too_many_entries,        unsafe_entry,
    expanded_too_large, entry_escapes,           package_missing,
    metadata_mismatch,  unknown_action,
};

}  // namespace sorvel::delivery::script_message

namespace sorvel::delivery {

// The files a package must hold, looked for in this order.
inline constexpr std::array<std::string_view, 4> required_package_files{
    "Sorvel Editor.exe", "sorvel-player.exe", "sorvel-cli.exe", "editor-version.json"};

// The progress file's text once the job has done its work.
inline constexpr std::string_view progress_complete = "Complete";

}  // namespace sorvel::delivery
