// The fetch loop over libcurl, one request per hop, libcurl's own redirect following off.
#include "worker/fetch.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include "editors/delivery/script_messages.hpp"
#include "worker/address.hpp"
#include "worker/progress_file.hpp"
#include "worker/progress_text.hpp"

namespace sorvel::worker {

namespace {

// The standard reason phrase of each failing status the script's client names.
struct StatusReason {
    long status = 0;
    std::string_view reason;
};
constexpr std::array status_reasons{
    StatusReason{400, "Bad Request"},
    StatusReason{401, "Unauthorized"},
    StatusReason{402, "Payment Required"},
    StatusReason{403, "Forbidden"},
    StatusReason{404, "Not Found"},
    StatusReason{405, "Method Not Allowed"},
    StatusReason{406, "Not Acceptable"},
    StatusReason{407, "Proxy Authentication Required"},
    StatusReason{408, "Request Timeout"},
    StatusReason{409, "Conflict"},
    StatusReason{410, "Gone"},
    StatusReason{411, "Length Required"},
    StatusReason{412, "Precondition Failed"},
    StatusReason{413, "Request Entity Too Large"},
    StatusReason{414, "Request-URI Too Long"},
    StatusReason{415, "Unsupported Media Type"},
    StatusReason{416, "Requested Range Not Satisfiable"},
    StatusReason{417, "Expectation Failed"},
    StatusReason{426, "Upgrade Required"},
    StatusReason{429, "Too Many Requests"},
    StatusReason{500, "Internal Server Error"},
    StatusReason{501, "Not Implemented"},
    StatusReason{502, "Bad Gateway"},
    StatusReason{503, "Service Unavailable"},
    StatusReason{504, "Gateway Timeout"},
    StatusReason{505, "HTTP Version Not Supported"},
};

// The reason phrase of `status`; empty for a status the table lacks.
std::string_view reason_phrase(long status) {
    const auto found = std::ranges::find(status_reasons, status, &StatusReason::status);
    return found == status_reasons.end() ? std::string_view() : found->reason;
}

// One request: what its headers decided, and the body's sink once accepted.
struct Request {
    enum class Outcome : std::uint8_t { waiting, redirect, body, failed };

    CURL* handle = nullptr;
    const std::string* target = nullptr;
    ProgressFile* progress_file = nullptr;
    std::uint64_t limit = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last_received = started;  // of the body
    FetchTimeouts timeouts;

    Outcome outcome = Outcome::waiting;
    std::string failure;
    std::optional<std::string> location;
    std::optional<std::string> reason;  // of the latest status line, when it has one
    std::optional<DownloadSink> sink;
    std::string progress;  // the text last written to the progress file

    void fail(std::string text) {
        outcome = Outcome::failed;
        failure = std::move(text);
    }

    // The end of the final response's headers: redirect, refuse or accept the body.
    bool accept_headers(long status) {
        if (status >= 300 && status <= 399) {
            outcome = Outcome::redirect;
            curl_header* header = nullptr;
            if (curl_easy_header(handle, "Location", 0, CURLH_HEADER, -1, &header) == CURLHE_OK) {
                location = header->value;
            }
            return false;  // the redirect's body is not read
        }
        if (status < 200 || status > 299) {
            fail(status_failure(status, reason));
            return false;
        }
        curl_off_t announced = -1;
        curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        if (announced >= 0 && static_cast<std::uint64_t>(announced) > limit) {
            fail(std::string(delivery::script_message::download_too_large));
            return false;
        }
        auto created = DownloadSink::create(*target);
        if (!created) {
            fail(created.error());
            return false;
        }
        sink.emplace(std::move(*created));
        outcome = Outcome::body;
        last_received = std::chrono::steady_clock::now();
        return true;
    }

    // One read of the body: counted before it is written, then the progress text.
    bool take(std::string_view bytes) {
        if (!bytes.empty()) last_received = std::chrono::steady_clock::now();
        const std::uint64_t total = sink->bytes() + bytes.size();
        if (total > limit) {
            fail(std::string(delivery::script_message::download_too_large));
            return false;
        }
        if (auto written = sink->write(bytes); !written) {
            fail(written.error());
            return false;
        }
        // The text changes once per tenth of a mebibyte; rewriting the same text again would
        // only cost time (reads arrive in pieces of about 16 KiB).
        std::string text = progress_text(total);
        if (text == progress) return true;
        if (auto written = progress_file->write(text); !written) {
            fail(written.error());
            return false;
        }
        progress = std::move(text);
        return true;
    }
};

// The reason phrase of a status line "HTTP/1.1 404 Not Found": what follows the code and one
// space, up to the line break; none when the line ends after the code.
std::optional<std::string> status_line_reason(std::string_view line) {
    while (line.ends_with('\n') || line.ends_with('\r')) line.remove_suffix(1);
    const std::size_t code = line.find(' ');
    if (code == std::string_view::npos || line.size() <= code + 4 || line[code + 4] != ' ') {
        return std::nullopt;
    }
    return std::string(line.substr(code + 5));
}

std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    const std::size_t length = size * count;
    // Trailers after the body, and header lines before the blank one, change nothing.
    if (request.outcome != Request::Outcome::waiting) return length;
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        request.reason = status_line_reason(line);
        return length;
    }
    if (line != "\r\n" && line != "\n") return length;
    long status = 0;
    curl_easy_getinfo(request.handle, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200) return length;  // an interim response: the final one follows
    return request.accept_headers(status) ? length : 0;
}

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& request = *static_cast<Request*>(user);
    const std::size_t length = size * count;
    if (request.outcome != Request::Outcome::body) return 0;
    for (std::size_t at = 0; at < length; at += read_size) {
        if (!request.take({data + at, std::min(read_size, length - at)})) return 0;
    }
    return length;
}

// Called by libcurl at least once a second, data or not: the place of both time-outs, the one
// for the headers while they are awaited and the stall bound once the body flows.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& request = *static_cast<Request*>(user);
    if (request.outcome != Request::Outcome::waiting && request.outcome != Request::Outcome::body) {
        return 0;
    }
    const auto now = std::chrono::steady_clock::now();
    if (request.outcome == Request::Outcome::waiting &&
        now - request.started > request.timeouts.headers) {
        request.fail(std::string(request_timed_out));
        return 1;
    }
    if (request.outcome == Request::Outcome::body &&
        now - request.last_received > request.timeouts.stall) {
        request.fail(std::string(delivery::script_message::download_stalled));
        return 1;
    }
    return 0;
}

struct EasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

void configure(CURL* handle, char* error_buffer) {
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    // HTTP/1.1, as the script's client speaks it: its status lines carry the reason phrases that
    // a refused status reports.
    curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // A second fence behind the address checks: nothing but https, for requests and redirects.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (const char* store = std::getenv("SSL_CERT_FILE"); store && *store) {
        curl_easy_setopt(handle, CURLOPT_CAINFO, store);
        curl_easy_setopt(handle, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(handle, CURLOPT_BUFFERSIZE, static_cast<long>(read_size));
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, on_header);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

}  // namespace

std::string status_failure(long status, std::optional<std::string_view> reason) {
    return "Response status code does not indicate success: " + std::to_string(status) + " (" +
           std::string(reason.value_or(reason_phrase(status))) + ").";
}

std::expected<WrittenFile, std::string> fetch(const std::string& address, const std::string& target,
                                              std::uint64_t limit, const std::string& progress_path,
                                              FetchTimeouts timeouts) {
    if (!is_https_without_credentials(address)) {
        return std::unexpected(std::string(delivery::script_message::insecure_address));
    }
    const std::unique_ptr<CURL, EasyDeleter> handle(curl_easy_init());
    if (!handle) return std::unexpected(std::string("Could not start an HTTP client."));
    char error_buffer[CURL_ERROR_SIZE] = {};
    configure(handle.get(), error_buffer);

    ProgressFile progress_file(progress_path);
    std::string current = address;
    for (int sent = 0; sent < max_requests; ++sent) {
        Request request;
        request.handle = handle.get();
        request.target = &target;
        request.progress_file = &progress_file;
        request.limit = limit;
        request.timeouts = timeouts;
        error_buffer[0] = '\0';
        curl_easy_setopt(handle.get(), CURLOPT_URL, current.c_str());
        curl_easy_setopt(handle.get(), CURLOPT_HEADERDATA, &request);
        curl_easy_setopt(handle.get(), CURLOPT_WRITEDATA, &request);
        curl_easy_setopt(handle.get(), CURLOPT_XFERINFODATA, &request);
        const CURLcode code = curl_easy_perform(handle.get());

        switch (request.outcome) {
            case Request::Outcome::redirect: {
                const auto next =
                    request.location ? resolve_location(current, *request.location) : std::nullopt;
                if (!next || !is_https_without_credentials(*next)) {
                    return std::unexpected(std::string(delivery::script_message::unsafe_redirect));
                }
                current = *next;
                continue;
            }
            case Request::Outcome::failed:
                return std::unexpected(std::move(request.failure));
            case Request::Outcome::body:
            case Request::Outcome::waiting:
                break;
        }
        if (code != CURLE_OK) {
            return std::unexpected(
                std::string(error_buffer[0] ? error_buffer : curl_easy_strerror(code)));
        }
        if (!request.sink)
            return std::unexpected(std::string("The response ended without headers."));
        return request.sink->finish();
    }
    return std::unexpected(std::string(delivery::script_message::too_many_redirects));
}

}  // namespace sorvel::worker
