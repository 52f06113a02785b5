// Making the test keys and certificates with OpenSSL.
#include "testing/release/test_pki.hpp"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <stdexcept>

namespace sorvel::worker::testing {

namespace {

// Makes throwaway keys and certificates in memory with OpenSSL, and signs payloads with them. One
// path builds an authority and the loopback server certificate it issues; the other builds a
// self-signed publisher certificate whose key signs catalogue envelopes. Both go through the same
// issuing function, which sets the fields, adds the extensions and signs last. The results are
// created on first use and kept for the whole process, so callers see the same keys throughout.
void check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test PKI: ") + what);
}

// The verification does not depend on the key's size; a small key keeps key generation out of
// the tests' time.
Key rsa_key() {
    Key key(EVP_RSA_gen(1024));
    check(key != nullptr, "RSA key");
    return key;
}

Key ec_key() {
    Key key(EVP_EC_gen("P-256"));
    check(key != nullptr, "EC key");
    return key;
}

void add_extension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    // The context supplies the keys behind computed values: "hash" is taken from the subject's
    // public key and "keyid" from the issuer's key identifier. The certificate's public key must
    // therefore be set before this is called.
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    check(extension != nullptr, "extension");
    // X509_add_ext stores a copy, so the extension is still ours to free.
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

// A certificate for `subject_key` named `common_name`, signed by `issuer_key` (and issued by
// `issuer`, or by itself when that is null).
Certificate issue(EVP_PKEY* subject_key, const char* common_name, X509* issuer,
                  EVP_PKEY* issuer_key, bool authority, const char* alternative_names,
                  long serial) {
    Certificate certificate(X509_new());
    X509* c = certificate.get();
    // Versions count from zero: 2 means X.509 version 3, the one that has extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial);
    // Valid from an hour ago until 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 3600L * 24);
    X509_set_pubkey(c, subject_key);
    // This points into the certificate, so adding the entry changes the subject in place. It must
    // be filled before a self-signed certificate copies it as the issuer name.
    X509_NAME* name = X509_get_subject_name(c);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0);
    X509_set_issuer_name(c, issuer ? X509_get_subject_name(issuer) : name);
    X509* signer = issuer ? issuer : c;
    if (authority) {
        add_extension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        add_extension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
        add_extension(c, signer, NID_subject_key_identifier, "hash");
    } else {
        add_extension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        add_extension(c, signer, NID_ext_key_usage, "serverAuth");
        add_extension(c, signer, NID_authority_key_identifier, "keyid");
    }
    if (alternative_names) add_extension(c, signer, NID_subject_alt_name, alternative_names);
    // The signature covers everything set above, so it comes last. X509_sign returns the
    // signature's size, not 1, on success.
    check(X509_sign(c, issuer_key, EVP_sha256()) > 0, "signing a certificate");
    return certificate;
}

std::string pem_of(X509* certificate) {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate);
    char* data = nullptr;
    // The pointer refers to the BIO's own memory, so the text is copied before the BIO is freed.
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

std::string pem_of(EVP_PKEY* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    // Without a cipher the key is written unencrypted, so the server can load it with no
    // passphrase.
    PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
}

// An authority and a server certificate for the loopback addresses that it issued.
std::pair<Certificate, ServerIdentity> authority_with_server(const char* authority_name,
                                                             long serial) {
    const Key authority_key = ec_key();
    Certificate authority = issue(authority_key.get(), authority_name, nullptr, authority_key.get(),
                                  true, nullptr, serial);
    const Key server_key = ec_key();
    const Certificate server =
        issue(server_key.get(), "127.0.0.1", authority.get(), authority_key.get(), false,
              "IP:127.0.0.1,DNS:localhost", serial + 1);
    // The authority's key is dropped on return, so it can issue nothing further. The server takes
    // the next serial: 1 gives 2, and 10 gives 11.
    return {std::move(authority), ServerIdentity{pem_of(server.get()), pem_of(server_key.get())}};
}

TestPki make_pki() {
    TestPki pki;
    auto [authority, trusted] = authority_with_server("Sorvel Test Authority", 1);
    pki.authority_pem = pem_of(authority.get());
    pki.trusted_server = std::move(trusted);

    pki.publisher_key = rsa_key();
    const Certificate publisher = issue(pki.publisher_key.get(), "Wrenmoor Test Publisher", nullptr,
                                        pki.publisher_key.get(), false, nullptr, 20);
    unsigned char* der = nullptr;
    // With a null pointer i2d_X509 allocates the buffer itself, which is why OPENSSL_free releases
    // it.
    const int size = i2d_X509(publisher.get(), &der);
    check(size > 0, "DER form");
    pki.publisher_der.assign(reinterpret_cast<char*>(der), static_cast<std::size_t>(size));
    OPENSSL_free(der);
    return pki;
}

}  // namespace

const TestPki& test_pki() {
    static const TestPki pki = make_pki();
    return pki;
}

const ServerIdentity& untrusted_server() {
    // Only the server's half is kept. Its authority is not the one in test_pki(), so a client that
    // trusts just that one rejects this server.
    static const ServerIdentity identity = authority_with_server("Unknown Authority", 10).second;
    return identity;
}

EVP_PKEY* impostor_key() {
    // A separate key of the same kind as the publisher's: its signatures are well formed but do
    // not verify against the publisher's certificate.
    static const Key key = rsa_key();
    return key.get();
}

std::string sign(EVP_PKEY* key, std::string_view payload) {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_PKEY_CTX* key_context = nullptr;
    check(EVP_DigestSignInit(context, &key_context, EVP_sha256(), nullptr, key) == 1, "sign init");
    // The digest context owns key_context, so it is not freed separately.
    EVP_PKEY_CTX_set_rsa_padding(key_context, RSA_PKCS1_PADDING);
    std::size_t size = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(payload.data());
    // A null buffer asks only for the room needed: 128 bytes for a 1024-bit key. The second call
    // signs and sets the actual size.
    check(EVP_DigestSign(context, nullptr, &size, data, payload.size()) == 1, "sign size");
    std::string signature(size, '\0');
    check(EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &size, data,
                         payload.size()) == 1,
          "sign");
    signature.resize(size);
    EVP_MD_CTX_free(context);
    return signature;
}

std::string base64(std::string_view bytes) {
    // EVP_EncodeBlock also writes a closing zero byte, hence the extra 1, but leaves it out of its
    // result: 4 bytes reserve 9 and keep 8.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int size = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                     reinterpret_cast<const unsigned char*>(bytes.data()),
                                     static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(size));
    return text;
}

std::string envelope(std::string_view payload, EVP_PKEY* key) {
    // The signature is over the raw payload, not its base64 text. Base64 has no characters that
    // JSON must escape, so plain joining is enough.
    return "{\"Payload\":\"" + base64(payload) + "\",\"Signature\":\"" +
           base64(sign(key, payload)) + "\"}";
}

}  // namespace sorvel::worker::testing
