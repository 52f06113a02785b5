// Download addresses read with libcurl's URL parser, the same parser that sends the requests.
#include "worker/address.hpp"

#include <curl/curl.h>

#include <memory>

namespace sorvel::worker {

namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

// The address parsed as an absolute URL; none for a relative or malformed one, or one holding
// a NUL byte (which would end the C string early).
Url parse_absolute(std::string_view address) {
    if (address.find('\0') != std::string_view::npos) return nullptr;
    Url url(curl_url());
    if (!url) return nullptr;
    const std::string text(address);
    if (curl_url_set(url.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return nullptr;
    return url;
}

bool has_part(CURLU* url, CURLUPart part) {
    char* value = nullptr;
    const CURLUcode code = curl_url_get(url, part, &value, 0);
    curl_free(value);
    return code == CURLUE_OK;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

}  // namespace

bool is_https_without_credentials(std::string_view address) {
    const Url url = parse_absolute(address);
    if (!url) return false;
    char* scheme = nullptr;
    if (curl_url_get(url.get(), CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK) return false;
    const bool https = equals_ignoring_case(scheme, "https");
    curl_free(scheme);
    // An '@' before the host gives a user part, empty or not; a password needs one too.
    return https && !has_part(url.get(), CURLUPART_USER) &&
           !has_part(url.get(), CURLUPART_PASSWORD);
}

std::optional<std::string> resolve_location(std::string_view current, std::string_view location) {
    if (location.find('\0') != std::string_view::npos) return std::nullopt;
    const Url url = parse_absolute(current);
    if (!url) return std::nullopt;
    // A fragment alone names the current resource (RFC 3986, 5.2.2), which libcurl's parser
    // would resolve against its folder instead.
    if (location.starts_with('#')) {
        return std::string(current.substr(0, current.find('#'))) + std::string(location);
    }
    const std::string reference(location);
    if (curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    char* resolved = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &resolved, 0) != CURLUE_OK) return std::nullopt;
    std::string text(resolved);
    curl_free(resolved);
    return text;
}

}  // namespace sorvel::worker
