// The loopback HTTPS server over OpenSSL and blocking sockets with short time-outs.
#include "testing/release/https_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/bio.h>
#include <openssl/pem.h>

#include <csignal>
#include <stdexcept>

namespace sorvel::worker::testing {

namespace {

// Answers test clients over TLS on the loopback address with canned responses, which can also
// stall, pause, trickle or misstate their length. The constructor opens the port and starts an
// accepting thread, which gives each connection its own thread; that one reads a single request,
// copies the response routed for its path and plays it out. Routes, the request log and the
// release of pauses share one mutex, while stopping shows through an atomic flag and a fixed
// deadline. The accept, stall and pause waits run in short steps to notice either.
constexpr auto poll_step = std::chrono::milliseconds(20);

SSL_CTX* server_context(const ServerIdentity& identity) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    BIO* certificate_bio = BIO_new_mem_buf(identity.certificate_pem.data(),
                                           static_cast<int>(identity.certificate_pem.size()));
    X509* certificate = PEM_read_bio_X509(certificate_bio, nullptr, nullptr, nullptr);
    BIO* key_bio =
        BIO_new_mem_buf(identity.key_pem.data(), static_cast<int>(identity.key_pem.size()));
    EVP_PKEY* key = PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr);
    // The context takes its own references to the certificate and key, so the local ones are
    // released on success and failure alike. The free functions accept null, which covers PEM text
    // that did not parse.
    const bool ok = certificate && key && SSL_CTX_use_certificate(context, certificate) == 1 &&
                    SSL_CTX_use_PrivateKey(context, key) == 1;
    X509_free(certificate);
    EVP_PKEY_free(key);
    BIO_free(certificate_bio);
    BIO_free(key_bio);
    if (!ok) throw std::runtime_error("test server: certificate");
    return context;
}

bool write_all(SSL* ssl, std::string_view bytes) {
    while (!bytes.empty()) {
        // SSL_write takes an int length, so the size is capped before the cast: 150,000 bytes go
        // out as 65,536, 65,536 and 18,928.
        const int chunk = static_cast<int>(std::min<std::size_t>(bytes.size(), 65'536));
        const int written = SSL_write(ssl, bytes.data(), chunk);
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// The request's path, from a request line "GET /path HTTP/1.1" (empty when the line has no path);
// none when the connection ends or times out before the request's head is whole.
std::optional<std::string> read_request_path(SSL* ssl) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65'536) {
        const int count = SSL_read(ssl, buffer, sizeof buffer);
        if (count <= 0) return std::nullopt;
        head.append(buffer, static_cast<std::size_t>(count));
    }
    const std::size_t first = head.find(' ');
    // For "GET /editor.zip HTTP/1.1" the spaces are at 3 and 15, which gives the 11 characters
    // from 4. A query string stays part of the path.
    const std::size_t second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return std::string{};
    return head.substr(first + 1, second - first - 1);
}

}  // namespace

Response redirect_to(std::string location, int status) {
    Response response;
    response.status = status;
    response.reason = "Found";
    response.headers.emplace_back("Location", std::move(location));
    return response;
}

Response body_of(std::string body) {
    Response response;
    response.body = std::move(body);
    return response;
}

HttpsServer::HttpsServer(const ServerIdentity& identity, std::chrono::seconds lifetime)
    : context_(server_context(identity)), deadline_(std::chrono::steady_clock::now() + lifetime) {
    // A client that goes away mid-body must not end the test program.
    std::signal(SIGPIPE, SIG_IGN);
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    // The port is still 0 here, so bind picks a free one and getsockname writes it back into the
    // address.
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(listener_, 16) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        throw std::runtime_error("test server: listening socket");
    }
    port_ = ntohs(address.sin_port);
    // Started last, because the thread reads the listener and the deadline at once.
    acceptor_ = std::thread([this] { accept_loop(); });
}

HttpsServer::~HttpsServer() {
    stop_ = true;
    paused_.notify_all();
    // The acceptor is joined first: it alone appends to connections_, so afterwards the list can
    // be walked without a lock. The listener and context are released only when no thread uses
    // them.
    acceptor_.join();
    for (auto& connection : connections_) connection.join();
    ::close(listener_);
    SSL_CTX_free(context_);
}

std::string HttpsServer::url(std::string_view path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void HttpsServer::route(const std::string& path, Response response) {
    const std::lock_guard lock(mutex_);
    routes_[path] = std::move(response);
}

void HttpsServer::release_pause() {
    {
        const std::lock_guard lock(mutex_);
        // This is never reset, so once released, later pauses pass without waiting.
        released_ = true;
    }
    paused_.notify_all();
}

std::vector<std::string> HttpsServer::requested() const {
    const std::lock_guard lock(mutex_);
    return requested_;
}

// Takes no lock, so it can be called with mutex_ held, as the pause in serve() does.
bool HttpsServer::stopping() const {
    return stop_ || std::chrono::steady_clock::now() > deadline_;
}

void HttpsServer::accept_loop() {
    while (!stopping()) {
        pollfd listening{listener_, POLLIN, 0};
        if (::poll(&listening, 1, static_cast<int>(poll_step.count())) <= 0) continue;
        const int socket = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (socket < 0) continue;
        // Generous: a client started on a loaded machine (PowerShell's runtime) may take seconds
        // between the handshake and its request; the bound only frees a client that hangs.
        timeval timeout{30, 0};
        ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        // Finished threads stay in the list until the destructor joins them.
        connections_.emplace_back([this, socket] { serve(socket); });
    }
}

void HttpsServer::serve(int socket) {
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, socket);
    // A connection whose request never arrives whole gets no answer (not a 404 for an empty path).
    std::optional<std::string> path;
    if (SSL_accept(ssl) == 1 && (path = read_request_path(ssl))) {
        Response response;
        {
            const std::lock_guard lock(mutex_);
            // Logged before the answer is sent, and for paths without a route too, so a client
            // that has its answer finds its path in requested().
            requested_.push_back(*path);
            const auto found = routes_.find(*path);
            if (found != routes_.end()) {
                // A copy, so that route() can replace the entry while this one is still being sent
                // without the lock.
                response = found->second;
            } else {
                response.status = 404;
                response.reason = "Not Found";
            }
        }
        if (response.hold_headers) {
            while (!stopping()) std::this_thread::sleep_for(poll_step);
        }
        std::string head = "HTTP/1.1 " + std::to_string(response.status) + " " + response.reason +
                           "\r\nConnection: close\r\n";
        for (const auto& [name, value] : response.headers) head += name + ": " + value + "\r\n";
        if (response.length == Response::Length::truthful) {
            head += "Content-Length: " + std::to_string(response.body.size()) + "\r\n";
        } else if (response.length == Response::Length::announced) {
            head += "Content-Length: " + std::to_string(response.announced) + "\r\n";
        }
        head += "\r\n";
        std::string_view body = response.body;
        bool ok = write_all(ssl, head);
        if (ok && response.trickle) {
            for (std::size_t at = 0; ok && at < body.size() && !stopping(); ++at) {
                std::this_thread::sleep_for(*response.trickle);
                ok = write_all(ssl, body.substr(at, 1));
            }
            // The trickle has sent the body, so the steps below must find nothing left to send.
            body = {};
        }
        // A stall takes precedence over a pause. With 10 body bytes and pause_after 4, bytes 0 to
        // 3 go out, the wait follows, then bytes 4 to 9. With pause_after 20 all 10 go out before
        // the wait, and nothing is left after it.
        const std::size_t hold =
            response.stall_after.value_or(response.pause_after.value_or(body.size()));
        ok = ok && write_all(ssl, body.substr(0, std::min(hold, body.size())));
        if (ok && response.stall_after) {
            while (!stopping()) std::this_thread::sleep_for(poll_step);
            // Keeps the rest of the body from being sent once the server stops.
            ok = false;
        } else if (ok && response.pause_after) {
            // The wait gives up the mutex while it sleeps, so release_pause() and other
            // connections can take it.
            std::unique_lock lock(mutex_);
            while (!released_ && !stopping()) paused_.wait_for(lock, poll_step);
        }
        if (ok && hold < body.size()) write_all(ssl, body.substr(hold));
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ::close(socket);
}

}  // namespace sorvel::worker::testing
