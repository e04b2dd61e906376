#pragma once
// HTTP fakes on 127.0.0.1 for the web request library tests: a recording server, a proxy that
// answers by itself, a port that accepts connections and never answers, and a refused port.
#include "sandbox/Http.h"

#include <QHash>
#include <QString>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

// Records every request it gets and answers with a canned body and Content-Type.
class RecordingServer {
public:
    struct Seen {
        std::string method, path, contentType, body;
        QHash<QString, QString> params;
    };

    RecordingServer();
    ~RecordingServer();
    int Port() const { return port_; }
    std::string Url(const std::string& path) const;
    void Answer(std::string body, std::string contentType, int status = 200);
    int Count() const;
    Seen Last() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::string body_ = "OK", contentType_ = "text/plain; charset=utf-8";
    int status_ = 200;
    int count_ = 0;
    Seen last_;
};

// A listening socket on 127.0.0.1. With `answer` set, a thread serves connections as a
// forward proxy would: reads the request head (and its body) and replies 200 with `answer`.
// Without it, connections are never accepted: the peer waits for an answer that never comes.
class RawServer {
public:
    explicit RawServer(std::string answer = {});
    ~RawServer();
    int Port() const { return port_; }
    std::string LastHead() const;  // request line and headers of the last served request

private:
    void Serve();

    int fd_ = -1;
    int port_ = 0;
    std::string answer_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string lastHead_;
};

// A port on 127.0.0.1 that nothing listens on (connections are refused).
int RefusedPort();
