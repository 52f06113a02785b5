// Reading the signed catalogue envelope: its size, its two Base64 members, the publisher's
// signature over the payload, and the catalogue the payload holds.
#pragma once

#include <expected>
#include <string>

#include "studio/catalog.hpp"

namespace sorvel::worker {

inline constexpr std::uint64_t max_envelope_bytes = 262'144;

struct SignedCatalog {
    std::string payload;  // the verified catalogue text, as signed
    studio::Catalog catalog;
};

// Reads the envelope file and verifies it with the DER certificate at `certificate_path`.
// Fails with the script's messages for a file above the limit, a signature that does not verify
// and a catalogue of another schema or product; otherwise with the reader's or system's text.
std::expected<SignedCatalog, std::string> read_signed_catalog(const std::string& envelope_path,
                                                              const std::string& certificate_path);

}  // namespace sorvel::worker
