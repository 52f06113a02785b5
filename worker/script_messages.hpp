// The delivery program's own failure messages, in the order in which they can arise.
#pragma once

#include <string_view>

namespace sorvel::worker::message {

// Holds the fixed failure texts as compile-time views over string literals, so they can be used
// from any translation unit and need no allocation until a caller copies one.
inline constexpr std::string_view https_required =
    "Downloads require HTTPS without embedded credentials.";
inline constexpr std::string_view unsafe_redirect = "Unsafe download redirect.";
inline constexpr std::string_view download_too_large = "Download exceeds its size limit.";
inline constexpr std::string_view too_many_redirects = "Too many download redirects.";
// Kept apart from the download limit's text, so a catalogue that is too large can be told from an
// oversized download.
inline constexpr std::string_view catalog_too_large = "Catalog exceeds size limit.";
inline constexpr std::string_view signature_invalid = "Catalog signature is invalid.";
inline constexpr std::string_view unsupported_catalog = "Unsupported release catalog.";
inline constexpr std::string_view invalid_version = "Invalid version.";
// One text for both no match and several, as an install needs exactly one release with the
// requested version.
inline constexpr std::string_view release_not_unique =
    "Version is missing or duplicated in the signed catalog.";
inline constexpr std::string_view invalid_package_description =
    "Invalid editor package description.";
inline constexpr std::string_view destination_invalid =
    "Version is already installed or destination is invalid.";
// A wrong length and a wrong checksum share this text, so the message alone does not tell which
// check failed.
inline constexpr std::string_view package_mismatch =
    "Package checksum or length does not match the signed catalog.";
inline constexpr std::string_view too_many_entries = "Too many archive entries.";
inline constexpr std::string_view unsafe_entry = "Unsafe archive entry.";
inline constexpr std::string_view expanded_too_large = "Expanded package exceeds size limit.";
inline constexpr std::string_view archive_escapes = "Archive escapes installation folder.";
// The only text here that is not a whole sentence: it ends in a space so that what is missing can
// be appended directly.
inline constexpr std::string_view package_missing_prefix = "Package is missing ";
inline constexpr std::string_view metadata_mismatch = "Installed version metadata does not match.";
inline constexpr std::string_view unknown_action = "Unknown delivery action.";

}  // namespace sorvel::worker::message
