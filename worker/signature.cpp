// Signature verification through OpenSSL's EVP interface.
#include "worker/signature.hpp"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

namespace sorvel::worker {

namespace {

// Checks an RSA signature with the public key taken from a DER certificate. The deleters let
// unique pointers free the OpenSSL objects on every return path. The certificate is decoded first,
// then its key is extracted, and a digest context is set up to verify the payload in one call.
struct X509Deleter {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyDeleter {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct DigestDeleter {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

}  // namespace

std::expected<bool, std::string> verify_rsa_sha256(std::string_view certificate_der,
                                                   std::string_view payload,
                                                   std::string_view signature) {
    // d2i_X509 advances the pointer it is given, so it gets this local one.
    const auto* der = reinterpret_cast<const unsigned char*>(certificate_der.data());
    const std::unique_ptr<X509, X509Deleter> certificate(
        d2i_X509(nullptr, &der, static_cast<long>(certificate_der.size())));
    if (!certificate) return std::unexpected(std::string("Cannot find the requested object."));
    const std::unique_ptr<EVP_PKEY, KeyDeleter> key(X509_get_pubkey(certificate.get()));
    if (!key || EVP_PKEY_base_id(key.get()) != EVP_PKEY_RSA) return false;

    const std::unique_ptr<EVP_MD_CTX, DigestDeleter> context(EVP_MD_CTX_new());
    // Filled in by the init call and owned by the digest context, so it must not be freed here.
    EVP_PKEY_CTX* key_context = nullptr;
    if (!context ||
        EVP_DigestVerifyInit(context.get(), &key_context, EVP_sha256(), nullptr, key.get()) != 1) {
        return false;
    }
    if (EVP_PKEY_CTX_set_rsa_padding(key_context, RSA_PKCS1_PADDING) != 1) return false;
    const int verified = EVP_DigestVerify(
        context.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
        reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
    // OpenSSL returns 1 for a match, 0 for a mismatch and possibly a negative value for other
    // errors; a plain conversion to bool would accept the negative ones.
    return verified == 1;
}

}  // namespace sorvel::worker
