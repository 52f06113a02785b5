// The request file of a delivery job: exact bytes for both kinds of job.
#include <gtest/gtest.h>

#include "editors/delivery/request.hpp"

namespace sorvel::delivery {
namespace {

// Joins the folder and each file name with a backslash whatever the folder looks like, so the
// result is the same on every platform. The install root packs a quote, a tab, the control byte
// 0x01 and a two-byte UTF-8 character into one value to exercise the writer's escaping.
DeliveryRequest job_paths(std::string_view folder) {
    const std::string base(folder);
    return DeliveryRequest{
        .action = std::string(catalog_action),
        .certificate = base + "\\Wrenmoor-LTD.cer",
        .error = base + "\\error.txt",
        .install_root = "D:\\Editors \"main\"\t\x01\xC3\xA9",
        .progress = base + "\\progress.txt",
        .result = base + "\\result.json",
        .url = "https://releases.example/catalog.json",
        .version = std::nullopt,
    };
}

TEST(DeliveryRequestText, CatalogueJob) {
    EXPECT_EQ(
        write_delivery_request(job_paths("C:\\Temp\\sorvel-delivery-aB3xYz")),
        R"({"action":"catalog","certificate":"C:\\Temp\\sorvel-delivery-aB3xYz\\Wrenmoor-LTD.cer",)"
        R"("error":"C:\\Temp\\sorvel-delivery-aB3xYz\\error.txt",)"
        R"("install_root":"D:\\Editors \"main\"\t\u0001)"
        "\xC3\xA9"
        R"(","progress":"C:\\Temp\\sorvel-delivery-aB3xYz\\progress.txt",)"
        R"("result":"C:\\Temp\\sorvel-delivery-aB3xYz\\result.json",)"
        R"("url":"https://releases.example/catalog.json","version":null})");
}

TEST(DeliveryRequestText, InstallJob) {
    DeliveryRequest request = job_paths("/tmp/sorvel-delivery-Q");
    request.action = install_action;
    request.install_root = "/home/ann/editors";
    request.version = "1.4.0-beta.2";
    EXPECT_EQ(write_delivery_request(request),
              R"({"action":"install","certificate":"/tmp/sorvel-delivery-Q\\Wrenmoor-LTD.cer",)"
              R"("error":"/tmp/sorvel-delivery-Q\\error.txt","install_root":"/home/ann/editors",)"
              R"("progress":"/tmp/sorvel-delivery-Q\\progress.txt",)"
              R"("result":"/tmp/sorvel-delivery-Q\\result.json",)"
              R"("url":"https://releases.example/catalog.json","version":"1.4.0-beta.2"})");
}

TEST(DeliveryRequestText, RefusesTextThatIsNotUtf8) {
    // In order: a byte that UTF-8 never uses, a lead byte without its continuation, an encoded
    // surrogate (U+D800) and an overlong form of "/".
    const std::string bad[] = {"\xFF", "a\xC3", "\xED\xA0\x80", "\xC0\xAF"};
    for (const std::string& text : bad) {
        DeliveryRequest request = job_paths("/tmp/x");
        request.install_root = text;
        EXPECT_EQ(write_delivery_request(request).error(),
                  "path contains invalid UTF-8 characters");
        // Rebuilding the request makes the install root valid again and moves the bad bytes into
        // the four paths built from the folder. There a backslash follows them, so the cut-off
        // sequence is also tried in mid-string.
        request = job_paths("/tmp/x" + text);
        EXPECT_EQ(write_delivery_request(request).error(),
                  "path contains invalid UTF-8 characters");
    }
}

}  // namespace
}  // namespace sorvel::delivery
