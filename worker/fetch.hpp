// Downloading one file over HTTPS: redirects followed by hand and checked on every hop, a size
// limit on the announced and on the received length, and a progress text after every write.
#pragma once

#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "worker/download_sink.hpp"

namespace sorvel::worker {

inline constexpr int max_requests = 6;
inline constexpr std::size_t read_size = 131'072;
// How long one request may wait for its response's headers (the body is not bounded by it).
inline constexpr std::chrono::milliseconds default_header_timeout = std::chrono::minutes(30);
// How long a body may bring no bytes at all before the download fails.
inline constexpr std::chrono::milliseconds default_stall_timeout = std::chrono::minutes(1);

struct FetchTimeouts {
    std::chrono::milliseconds headers = default_header_timeout;
    std::chrono::milliseconds stall = default_stall_timeout;
};

// The failure of a request whose headers outlive their time-out: the words of the script's HTTP
// client.
inline constexpr std::string_view request_timed_out = "A task was canceled.";

// Fetches `address` into the file `target` (created or replaced once a response is accepted),
// writing progress_text to `progress_path` whenever it changes. The failures are the script's
// messages, "Response status code does not indicate success: " + code + " (" + reason + ")."
// for a refused status, request_timed_out when a request's response headers take longer than
// `timeouts.headers`, the script's stall message when a body brings nothing for `timeouts.stall`
// (however long the whole body takes), and the transfer library's description of a network or TLS
// failure. Both time-outs are noticed within about a second of passing. A file written in part
// stays where it is. The trust store is the system's, or the file that SSL_CERT_FILE names.
[[nodiscard]] std::expected<WrittenFile, std::string> fetch(const std::string& address,
                                                            const std::string& target,
                                                            std::uint64_t limit,
                                                            const std::string& progress_path,
                                                            FetchTimeouts timeouts = {});

// "Response status code does not indicate success: 404 (Not Found).": the reason is the one of
// the response's status line when it has one, as the script's HTTP client takes it; otherwise
// the standard phrase of the status, or nothing for a status without one.
std::string status_failure(long status, std::optional<std::string_view> reason = std::nullopt);

}  // namespace sorvel::worker
