// The shipped script and certificate: the script is ASCII and writes every message of the shared
// table word for word; the certificate is a DER certificate.
#include <gtest/gtest.h>

#include <string>

#include "editors/delivery/assets.hpp"
#include "editors/delivery/package.hpp"
#include "editors/delivery/request.hpp"
#include "editors/delivery/script_messages.hpp"

#ifndef _WIN32
#include <openssl/evp.h>
#include <openssl/x509.h>
#endif

namespace sorvel::delivery {
namespace {

TEST(DeliveryScript, IsAscii) {
    ASSERT_FALSE(data::delivery_script().empty());
    for (std::size_t i = 0; i < data::delivery_script().size(); ++i) {
        const auto byte = static_cast<unsigned char>(data::delivery_script()[i]);
        ASSERT_LT(byte, 0x80) << "non-ASCII byte at offset " << i;
    }
}

// The script writes its messages as single-quoted strings.
TEST(DeliveryScript, HoldsEveryMessageOfTheTable) {
    for (const std::string_view message : script_message::all) {
        const std::string literal = "'" + std::string(message) + "'";
        EXPECT_NE(data::delivery_script().find(literal), std::string_view::npos) << message;
    }
}

TEST(DeliveryScript, NamesTheRequiredFilesInOrder) {
    std::string list;
    for (const std::string_view name : required_package_files) {
        list += (list.empty() ? "" : ", ") + ("'" + std::string(name) + "'");
    }
    EXPECT_NE(data::delivery_script().find("@(" + list + ")"), std::string_view::npos) << list;
}

// The script reads every key of the request the hub writes, under the same name.
TEST(DeliveryScript, ReadsEveryKeyOfTheRequest) {
    for (const std::string_view key : json::Record<DeliveryRequest>::keys) {
        EXPECT_NE(data::delivery_script().find("$Job." + std::string(key)), std::string_view::npos)
            << key;
    }
}

TEST(PublisherCertificate, IsOneDerSequence) {
    const std::string_view der = data::publisher_certificate();
    ASSERT_GT(der.size(), 4u);
    // SEQUENCE with a two-byte long-form length that covers exactly the rest of the file.
    EXPECT_EQ(static_cast<unsigned char>(der[0]), 0x30);
    EXPECT_EQ(static_cast<unsigned char>(der[1]), 0x82);
    const std::size_t length =
        static_cast<unsigned char>(der[2]) * 256u + static_cast<unsigned char>(der[3]);
    EXPECT_EQ(length + 4, der.size());
}

#ifndef _WIN32
// The certificate reads as X.509 and carries an RSA key of 2048 or 3072 bits.
TEST(PublisherCertificate, CarriesAnRsaKey) {
    const auto* der = reinterpret_cast<const unsigned char*>(data::publisher_certificate().data());
    X509* certificate =
        d2i_X509(nullptr, &der, static_cast<long>(data::publisher_certificate().size()));
    ASSERT_NE(certificate, nullptr);
    EVP_PKEY* key = X509_get_pubkey(certificate);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(EVP_PKEY_base_id(key), EVP_PKEY_RSA);
    const int bits = EVP_PKEY_get_bits(key);
    EXPECT_TRUE(bits == 2048 || bits == 3072) << bits;
    EVP_PKEY_free(key);
    X509_free(certificate);
}
#endif

}  // namespace
}  // namespace sorvel::delivery
