#pragma once
// A forward HTTP proxy on 127.0.0.1 that writes down every request it carries: the target URL
// and the form parameters of its body. It passes each request on to its target with
// "Connection: close" and hands the answer back unchanged, so the program works through it as
// through any proxy while the test reads what went where. One request at a time, on its own
// thread; plain http targets only (the tests' services).
#include <QHash>
#include <QString>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class LoggingProxy {
public:
    struct Seen {
        QString url;                     // the absolute target the client asked for
        QHash<QString, QString> params;  // the body's form fields, decoded
    };

    LoggingProxy();
    ~LoggingProxy();
    LoggingProxy(const LoggingProxy&) = delete;
    LoggingProxy& operator=(const LoggingProxy&) = delete;

    int Port() const { return port_; }
    std::vector<Seen> Requests() const;
    void Clear();

private:
    void Serve();
    void Carry(int client);

    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
};
