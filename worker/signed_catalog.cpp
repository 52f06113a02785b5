// The signed catalogue, read in the order of its checks.
#include "worker/signed_catalog.hpp"

#include "core/platform/files.hpp"
#include "core/storage/file_io.hpp"
#include "editors/delivery/script_messages.hpp"
#include "worker/base64.hpp"
#include "worker/loose_object.hpp"
#include "worker/signature.hpp"

namespace sorvel::worker {

namespace {

// A publisher certificate is about a kilobyte; anything far larger is not one.
constexpr std::uint64_t max_certificate_bytes = 1'048'576;

}  // namespace

// Reads an envelope file in stages and returns at the first failure, so the order of the checks
// decides which message a caller sees. The two Base64 members are decoded, the signature is
// checked over the decoded payload, and only then is that payload parsed as a catalogue. The
// result carries both the exact signed text and its parsed form.
std::expected<SignedCatalog, std::string> read_signed_catalog(const std::string& envelope_path,
                                                              const std::string& certificate_path) {
    const auto size = platform::metadata(envelope_path);
    if (!size) {
        return std::unexpected(platform::display_path(envelope_path) + ": " + size.error().text);
    }
    if (size->size > max_envelope_bytes)
        return std::unexpected(std::string(delivery::script_message::catalog_too_large));
    // The limit is passed again because the file may grow after its size was taken.
    const auto text = storage::read_file_limited(envelope_path, max_envelope_bytes);
    if (!text) return std::unexpected(text.error());

    const auto envelope = parse_loose_members(*text);
    if (!envelope) return std::unexpected(envelope.error());
    // A member that is missing or not a string goes to the decoder as empty text.
    const auto payload = decode_base64(envelope->text("Payload").value_or(""));
    if (!payload) return std::unexpected(payload.error());
    const auto signature = decode_base64(envelope->text("Signature").value_or(""));
    if (!signature) return std::unexpected(signature.error());

    const auto certificate = storage::read_file_limited(certificate_path, max_certificate_bytes);
    if (!certificate) return std::unexpected(certificate.error());
    const auto verified = verify_rsa_sha256(*certificate, *payload, *signature);
    if (!verified) return std::unexpected(verified.error());
    // The outer test covers a certificate that cannot be read, this one a signature that does not
    // match.
    if (!*verified) return std::unexpected(std::string(delivery::script_message::bad_signature));

    // Parsing must stay below the signature check, so that nothing in an unverified payload is
    // interpreted.
    auto catalog = parse_loose_members(*payload);
    if (!catalog) return std::unexpected(catalog.error());
    const auto product = catalog->text("product");
    if (!catalog->is_one("schema") || !product ||
        !equals_ignoring_ascii_case(*product, "SorvelEditor")) {
        return std::unexpected(std::string(delivery::script_message::unsupported_catalog));
    }
    return SignedCatalog{.payload = *payload, .catalog = std::move(*catalog)};
}

}  // namespace sorvel::worker
