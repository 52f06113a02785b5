// Keys and certificates made when the tests run (nothing private is kept in the repository): a
// certificate authority with a server certificate for 127.0.0.1 and localhost, a second
// authority that nobody trusts with a server certificate of its own, and a publisher key with its
// DER certificate beside an impostor key.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>
#include <string>
#include <string_view>

namespace sorvel::worker::testing {

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Certificate = std::unique_ptr<X509, CertificateFree>;

// A server identity: its key and its certificate in PEM form, for the loopback server.
struct ServerIdentity {
    std::string certificate_pem;
    std::string key_pem;
};

struct TestPki {
    std::string authority_pem;  // the trusted authority, for SSL_CERT_FILE
    ServerIdentity trusted_server;
    std::string publisher_der;  // the publisher certificate, DER
    Key publisher_key;
};

// The set of keys and certificates, made once per test program.
const TestPki& test_pki();
// Made on first use, since few tests need them: a server certificate issued by an authority
// outside the trust store, and an RSA key that is not the publisher's.
const ServerIdentity& untrusted_server();
EVP_PKEY* impostor_key();

// RSASSA-PKCS1-v1_5 with SHA-256 of `payload` with `key`.
std::string sign(EVP_PKEY* key, std::string_view payload);
// Standard Base64 with padding.
std::string base64(std::string_view bytes);
// The signed envelope {"Payload":…,"Signature":…} of `payload`.
std::string envelope(std::string_view payload, EVP_PKEY* key);

}  // namespace sorvel::worker::testing
