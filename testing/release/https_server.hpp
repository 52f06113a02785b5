// A loopback HTTPS server inside the tests: 127.0.0.1 on a port the system picks, one thread per
// connection, fixed responses by exact path, and a bounded lifetime (it stops by itself; the
// default outlasts every test that it serves, so that only a server whose test hung meets it).
#pragma once

#include <openssl/ssl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "testing/release/test_pki.hpp"

namespace sorvel::worker::testing {

struct Response {
    int status = 200;
    std::string reason = "OK";
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // How the length is told: the true Content-Length, none (the body ends with the connection),
    // or the given Content-Length whatever the body holds.
    enum class Length : std::uint8_t { truthful, absent, announced } length = Length::truthful;
    std::uint64_t announced = 0;
    // After this many body bytes the server waits until release_pause() (or its end).
    std::optional<std::size_t> pause_after;
    // Nothing at all is sent until the server stops.
    bool hold_headers = false;
    // After the headers and this many body bytes the server sends nothing more until it stops.
    std::optional<std::size_t> stall_after;
    // The body is sent one byte at a time, this long apart (until the server stops).
    std::optional<std::chrono::milliseconds> trickle;
};

Response redirect_to(std::string location, int status = 302);
// A 200 response with `body` and its true length.
Response body_of(std::string body);

class HttpsServer {
public:
    explicit HttpsServer(const ServerIdentity& identity,
                         std::chrono::seconds lifetime = std::chrono::minutes(15));
    ~HttpsServer();
    HttpsServer(const HttpsServer&) = delete;
    HttpsServer& operator=(const HttpsServer&) = delete;

    std::uint16_t port() const { return port_; }
    // "https://127.0.0.1:<port>" followed by `path`.
    std::string url(std::string_view path) const;

    void route(const std::string& path, Response response);
    void release_pause();
    // The paths requested so far, in order.
    std::vector<std::string> requested() const;

private:
    void accept_loop();
    void serve(int socket);
    bool stopping() const;

    SSL_CTX* context_ = nullptr;
    int listener_ = -1;
    std::uint16_t port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable paused_;
    bool released_ = false;
    std::map<std::string, Response> routes_;
    std::vector<std::string> requested_;
    std::vector<std::thread> connections_;
    std::thread acceptor_;
};

}  // namespace sorvel::worker::testing
