/*
 * These are HTTP fakes bound to 127.0.0.1. RecordingServer runs an httplib server on its own
 * thread, records each request under a mutex, and answers with a reply that Answer can change.
 * RawServer listens on a raw socket, and only when it has an answer it serves one connection at a
 * time on a thread until its destructor stops it. RefusedPort binds a free port and closes it
 * again, so connecting to that port is refused.
 */
#include "tests/integration/webcall/LocalServers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

#include "sandbox/Service.h"

RecordingServer::RecordingServer() {
    // One handler serves POST and GET on any path. The count, the last request and the reply read
    // from Answer are all handled under the same lock.
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex_);
        ++count_;
        last_ = {req.method, req.path, req.get_header_value("Content-Type"), req.body,
                 sandbox::ParseForm(req.body)};
        res.status = status_;
        res.set_content(body_, contentType_.c_str());
    };
    server_.Post(R"(/.*)", handler);
    server_.Get(R"(/.*)", handler);
    // The port is chosen by the system, and listen_after_bind then serves on that bound socket.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
}

RecordingServer::~RecordingServer() {
    // stop makes listen_after_bind return, so the join does not block.
    server_.stop();
    thread_.join();
}

std::string RecordingServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void RecordingServer::Answer(std::string body, std::string contentType, int status) {
    std::lock_guard lock(mutex_);
    body_ = std::move(body);
    contentType_ = std::move(contentType);
    status_ = status;
}

int RecordingServer::Count() const {
    std::lock_guard lock(mutex_);
    return count_;
}

RecordingServer::Seen RecordingServer::Last() const {
    std::lock_guard lock(mutex_);
    return last_;
}

namespace {

int ListenOnLoopback(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a port, and getsockname reads the chosen port back into addr.
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    listen(fd, 8);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    *port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

RawServer::RawServer(std::string answer) : answer_(std::move(answer)) {
    fd_ = ListenOnLoopback(&port_);
    // With no answer there is no thread. Connections wait in the listen backlog and are never
    // accepted, so the client never gets a reply.
    if (!answer_.empty()) thread_ = std::thread([this] { Serve(); });
}

RawServer::~RawServer() {
    // Serve checks stop_ after each poll of at most 50 ms, so the join waits for that poll and any
    // connection in progress.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(fd_);
}

std::string RawServer::LastHead() const {
    std::lock_guard lock(mutex_);
    return lastHead_;
}

void RawServer::Serve() {
    while (!stop_) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        const int client = accept(fd_, nullptr, nullptr);
        if (client < 0) continue;
        std::string data;
        char buffer[4096];
        std::size_t headEnd = std::string::npos;
        std::size_t wanted = 0;
        while (true) {
            pollfd c{client, POLLIN, 0};
            // A client that sends nothing for 2 s ends the read, and the reply goes out with
            // whatever has arrived.
            if (poll(&c, 1, 2000) <= 0) break;
            const ssize_t n = read(client, buffer, sizeof buffer);
            if (n <= 0) break;
            data.append(buffer, std::size_t(n));
            // The end of the head is looked for until it is found, and Content-Length counts only
            // when it appears inside the head. For example, if the head ends at 100 with
            // Content-Length 9, reading stops once data holds 113 bytes.
            if (headEnd == std::string::npos &&
                (headEnd = data.find("\r\n\r\n")) != std::string::npos) {
                const auto at = data.find("Content-Length: ");
                if (at != std::string::npos && at < headEnd)
                    wanted = std::stoul(data.substr(at + 16));
            }
            if (headEnd != std::string::npos && data.size() >= headEnd + 4 + wanted) break;
        }
        {
            std::lock_guard lock(mutex_);
            // The head is stored without the blank line. If it never ended, everything read is
            // stored.
            lastHead_ = data.substr(0, headEnd == std::string::npos ? data.size() : headEnd);
        }
        const std::string reply =
            "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: " +
            std::to_string(answer_.size()) + "\r\nConnection: close\r\n\r\n" + answer_;
        (void)!write(client, reply.data(), reply.size());
        close(client);
    }
}

int RefusedPort() {
    int port = 0;
    const int fd = ListenOnLoopback(&port);
    // Once the socket is closed, nothing listens on the port.
    close(fd);
    return port;
}
