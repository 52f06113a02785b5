// Verifying the publisher's signature over the catalogue with the key of its certificate.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace sorvel::worker {

// Whether `signature` is an RSASSA-PKCS1-v1_5 signature with SHA-256 of `payload` made with the
// private key of the RSA public key in `certificate_der` (an X.509 certificate in DER form).
// Only a verification that succeeds outright is true; a key that is not RSA, or a signature of
// the wrong length, is false. A certificate that cannot be read is an error.
[[nodiscard]] std::expected<bool, std::string> verify_rsa_sha256(std::string_view certificate_der,
                                                                 std::string_view payload,
                                                                 std::string_view signature);

}  // namespace sorvel::worker
