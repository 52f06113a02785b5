// Reading the signed catalogue envelope: its size, its two Base64 members, the publisher's
// signature over the payload, and the catalogue the payload holds.
#pragma once

#include <expected>
#include <string>

#include "worker/loose_object.hpp"

namespace sorvel::worker {

inline constexpr std::uint64_t max_envelope_bytes = 262'144;

struct SignedCatalog {
    std::string payload;  // the verified catalogue text, as signed
    // What the script reads of it: JSON looked up by member names in any case, with its
    // releases; nothing else of the catalogue's record is required here (the hub reads the
    // catalogue job's result as a Catalog).
    LooseObject catalog;
};

// Reads the envelope file and verifies it with the DER certificate at `certificate_path`.
// Fails with the script's messages for a file above the limit, a signature that does not verify
// and a catalogue of another schema or product (`schema` not the integer 1, `product` not the
// text "SorvelEditor" in any case, as for a payload that is JSON but not an object); otherwise
// with the reader's or system's text.
[[nodiscard]] std::expected<SignedCatalog, std::string> read_signed_catalog(
    const std::string& envelope_path, const std::string& certificate_path);

}  // namespace sorvel::worker
