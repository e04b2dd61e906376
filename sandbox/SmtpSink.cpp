/*
 * Runs an SMTPS listener on the loopback address. Start makes a fresh key and self-signed
 * certificate, a TLS context and a listening socket, then starts an accepting thread that starts
 * one thread per connection. Each connection thread performs the TLS handshake, feeds the
 * decrypted bytes to an SmtpSinkSession and writes back whatever replies it returns. The accepting
 * and connection threads share State's connection list under its mutex; finished threads are
 * joined when the next connection arrives, or at Stop.
 */
#include "sandbox/SmtpSink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <list>
#include <mutex>
#include <set>
#include <thread>

namespace sandbox {

namespace {

// The key and self-signed certificate of one run of the sink.
struct Identity {
    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    Identity() = default;
    Identity(const Identity&) = delete;
    Identity& operator=(const Identity&) = delete;
    // OpenSSL's free functions accept null, so Reset works on an empty or partly made identity.
    ~Identity() { Reset(); }
    void Reset() {
        X509_free(cert);
        EVP_PKEY_free(key);
        cert = nullptr;
        key = nullptr;
    }
};

bool AddExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject because it signs itself; the "hash" subject key
    // identifier is computed from this context's certificate.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    // -1 appends the extension. The certificate keeps its own copy, so the built extension is
    // freed either way.
    const bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// Fills `id` with a P-256 key and a certificate signed by that key. It returns false at the first
// failed step and leaves whatever was made in `id` for Reset.
bool MakeIdentity(Identity& id) {
    id.key = EVP_EC_gen("P-256");
    id.cert = X509_new();
    if (!id.key || !id.cert) return false;
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return false;
    // Clearing the top bit keeps the 16-byte serial a positive ASN.1 integer.
    serial[0] &= 0x7F;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialOk = bn && BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(id.cert));
    BN_free(bn);
    // Version value 2 marks an X.509 v3 certificate, which the extensions below require.
    if (!serialOk || X509_set_version(id.cert, 2) != 1) return false;
    // The certificate is valid from an hour before now for one year, so a client whose clock runs
    // a little behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(id.cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(id.cert), 365L * 24 * 3600);
    X509_NAME* name = X509_get_subject_name(id.cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("Vestrel sandbox"), -1, -1,
                               0);
    X509_set_issuer_name(id.cert, name);
    X509_set_pubkey(id.cert, id.key);
    return AddExtension(id.cert, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost") &&
           AddExtension(id.cert, NID_basic_constraints, "critical,CA:TRUE") &&
           AddExtension(id.cert, NID_key_usage, "critical,digitalSignature,keyCertSign") &&
           AddExtension(id.cert, NID_subject_key_identifier, "hash") &&
           X509_sign(id.cert, id.key, EVP_sha256()) > 0;
}

QByteArray PemOf(X509* cert) {
    BIO* bio = BIO_new(BIO_s_mem());
    QByteArray pem;
    if (bio && PEM_write_bio_X509(bio, cert) == 1) {
        char* data = nullptr;
        const long n = BIO_get_mem_data(bio, &data);
        pem = QByteArray(data, static_cast<qsizetype>(n));
    }
    BIO_free(bio);
    return pem;
}

// Keeps writing until every byte is out, since one SSL_write may send fewer; a false return makes
// Serve end the connection.
bool WriteAll(SSL* ssl, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const int n = SSL_write(ssl, bytes.constData() + done, static_cast<int>(bytes.size() - done));
        if (n <= 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

struct SmtpSink::State {
    SinkPolicy policy;
    mutable std::mutex mutex;
    SSL_CTX* ctx = nullptr;
    Identity identity;
    QByteArray pem;
    int listenFd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread acceptor;
    struct Connection {
        std::thread thread;
        // The connection thread sets this as its last step, under the mutex, telling Reap that the
        // thread can be joined without waiting.
        std::atomic<bool> done{false};
        int fd = -1;
    };
    // A list keeps each Connection at a fixed address while others are added or erased, and each
    // connection thread holds a pointer to its own entry.
    std::list<Connection> connections;  // guarded by mutex

    void Accept();
    void Serve(Connection* c);
    void Reap();  // joins finished connection threads; mutex held
};

void SmtpSink::State::Accept() {
    while (!stopping) {
        pollfd p{listenFd, POLLIN, 0};
        // The 200 ms poll lets the loop notice `stopping` soon after Stop sets it; timeouts and
        // errors just go round again.
        if (poll(&p, 1, 200) <= 0) continue;
        const int fd = accept(listenFd, nullptr, nullptr);
        if (fd < 0) continue;
        // Reads and writes on a connection give up after 30 s, so a silent client holds its thread
        // no longer than that.
        const timeval limit{30, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        std::lock_guard lock(mutex);
        Reap();
        // This is checked again under the mutex, so a socket accepted while Stop runs is closed
        // rather than given a thread.
        if (stopping) {
            close(fd);
            break;
        }
        Connection& c = connections.emplace_back();
        c.fd = fd;
        c.thread = std::thread([this, &c] { Serve(&c); });
    }
}

void SmtpSink::State::Serve(Connection* c) {
    SSL* ssl = SSL_new(ctx);
    // A failed handshake skips the session and goes straight to cleanup.
    if (ssl && SSL_set_fd(ssl, c->fd) == 1 && SSL_accept(ssl) == 1) {
        SmtpSinkSession session(policy);
        // The greeting goes out first. The loop then ends when the peer closes, a read or write
        // fails, the session closes, or Stop begins.
        bool open = WriteAll(ssl, SmtpSinkSession::Greeting());
        char buffer[16384];
        while (open && !stopping) {
            const int n = SSL_read(ssl, buffer, sizeof buffer);
            if (n <= 0) break;
            const QByteArray replies = session.Feed({buffer, static_cast<std::size_t>(n)});
            if (!replies.isEmpty()) open = WriteAll(ssl, replies);
            if (session.Closed()) break;
        }
        SSL_shutdown(ssl);
    }
    SSL_free(ssl);
    ERR_clear_error();
    // The descriptor is closed and set to -1 under the mutex, so Stop's shutdown loop never
    // touches a number that may already belong to another socket.
    std::lock_guard lock(mutex);
    close(c->fd);
    c->fd = -1;
    c->done = true;
}

// Called with the mutex held. `done` is the last thing a thread sets before returning, so each
// join returns at once.
void SmtpSink::State::Reap() {
    for (auto it = connections.begin(); it != connections.end();) {
        if (it->done) {
            it->thread.join();
            it = connections.erase(it);
        } else {
            ++it;
        }
    }
}

SmtpSink::SmtpSink(SinkPolicy policy) : d_(std::make_unique<State>()) {
    d_->policy = std::move(policy);
}

SmtpSink::~SmtpSink() { Stop(); }

bool SmtpSink::Start(int port, QString* error) {
    // Calling Stop first lets Start be repeated. fail runs Stop too, which frees a context or
    // socket made before the failing step.
    Stop();
    auto fail = [&](const char* why) {
        if (error) *error = QString::fromUtf8(why);
        Stop();
        return false;
    };
    State& s = *d_;
    s.identity.Reset();
    if (!MakeIdentity(s.identity)) return fail("cannot make the sink's certificate");
    s.pem = PemOf(s.identity.cert);
    s.ctx = SSL_CTX_new(TLS_server_method());
    if (!s.ctx || SSL_CTX_set_min_proto_version(s.ctx, TLS1_2_VERSION) != 1 ||
        SSL_CTX_use_certificate(s.ctx, s.identity.cert) != 1 ||
        SSL_CTX_use_PrivateKey(s.ctx, s.identity.key) != 1)
        return fail("cannot set up TLS for the sink");
    s.listenFd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s.listenFd < 0) return fail("cannot open a socket");
    const int yes = 1;
    setsockopt(s.listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(s.listenFd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(s.listenFd, 16) != 0 ||
        getsockname(s.listenFd, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        return fail("cannot listen on the port");
    // With port 0 the system chooses the port, and getsockname above reads back the one actually
    // bound.
    s.port = ntohs(address.sin_port);
    // This is reset after the earlier Stop set it, and before the acceptor reads it.
    s.stopping = false;
    // The thread captures the State, which d_ keeps alive until the destructor's Stop has joined
    // the thread.
    s.acceptor = std::thread([&s] { s.Accept(); });
    return true;
}

void SmtpSink::Stop() {
    State& s = *d_;
    // The order matters. The acceptor is joined first so no connection can be added, and then live
    // sockets are shut down to wake threads blocked in SSL_read.
    s.stopping = true;
    if (s.acceptor.joinable()) s.acceptor.join();
    {
        std::lock_guard lock(s.mutex);
        for (auto& c : s.connections)
            if (c.fd >= 0) shutdown(c.fd, SHUT_RDWR);
    }
    // The connection threads take the mutex at their end: join them without it.
    std::list<State::Connection> ending;
    {
        std::lock_guard lock(s.mutex);
        ending.splice(ending.end(), s.connections);
    }
    for (auto& c : ending)
        if (c.thread.joinable()) c.thread.join();
    // The identity stays until the next Start replaces it. Every step here also copes with a sink
    // that was never started.
    if (s.listenFd >= 0) close(s.listenFd);
    s.listenFd = -1;
    s.port = 0;
    s.pem.clear();
    SSL_CTX_free(s.ctx);
    s.ctx = nullptr;
}

int SmtpSink::Port() const { return d_->port; }

QByteArray SmtpSink::CertificatePem() const { return d_->pem; }

}  // namespace sandbox
