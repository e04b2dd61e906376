// vestrel-sandbox: the local stand-in for the vendor SMS service.
//   vestrel-sandbox --port N [--db FILE] [--final-after SECONDS] [--ticket-after SECONDS]
//                   [--pay-after SECONDS] [--smtp-port N --smtp-ca FILE]
// --final-after: a message's final status after this (40); --ticket-after: support tickets
// answered after this (120); --pay-after: ordered invoices paid after this (180, 0 = never).
// Prints its base URL on the first line of standard output and serves until SIGTERM/SIGINT.
// Without --db the data lives in memory and is gone when it stops.
// --smtp-port also starts the mail sink (SMTPS, sandbox/SmtpSink.h) on that port (0 = a free
// one), writes its certificate to the --smtp-ca file and prints "smtps://127.0.0.1:PORT" on the
// second line.
// The same port also answers the SMS gateways' look-alikes (sandbox/Gateways.h): BASE +
// "/sms-assistent/api/v1", "/devino/rest" and "/smsc/sys", demo account "demo"/"demo" at each.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "sandbox/Service.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: vestrel-sandbox --port N [--db FILE] [--final-after SECONDS]"
                 " [--ticket-after SECONDS] [--pay-after SECONDS]"
                 " [--smtp-port N --smtp-ca FILE]\n"
                 "  --port 0 picks a free port; the service listens on 127.0.0.1 only.\n");
}

bool ReadNumber(const char* text, long min, long max, long* value) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (!end || *end || v < min || v > max) return false;
    *value = v;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long port = -1, finalAfter = -1, ticketAfter = -1, payAfter = -1, smtpPort = -1;
    QString db;
    std::string smtpCa;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue && ReadNumber(argv[i + 1], 0, 65535, &port))
            ++i;
        else if (arg == "--db" && hasValue)
            db = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--final-after" && hasValue &&
                 ReadNumber(argv[i + 1], 0, 86400, &finalAfter))
            ++i;
        else if (arg == "--ticket-after" && hasValue &&
                 ReadNumber(argv[i + 1], 0, 86400, &ticketAfter))
            ++i;
        else if (arg == "--pay-after" && hasValue && ReadNumber(argv[i + 1], 0, 86400, &payAfter))
            ++i;
        else if (arg == "--smtp-port" && hasValue && ReadNumber(argv[i + 1], 0, 65535, &smtpPort))
            ++i;
        else if (arg == "--smtp-ca" && hasValue)
            smtpCa = argv[++i];
        else {
            Usage();
            return 2;
        }
    }
    if (port < 0 || (smtpPort >= 0) != !smtpCa.empty()) {
        Usage();
        return 2;
    }
    // Block the stop signals before any thread starts, then wait for them here.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    sandbox::VendorOptions options;
    if (finalAfter >= 0) options.finalAfterMs = finalAfter * 1000;
    if (ticketAfter >= 0) options.ticketAnswerAfterMs = ticketAfter * 1000;
    if (payAfter >= 0) options.invoicePaidAfterMs = payAfter * 1000;
    sandbox::Service service(options);
    QString error;
    if (!service.Start(db, int(port), &error)) {
        std::fprintf(stderr, "vestrel-sandbox: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    std::printf("%s\n", service.BaseUrl().toUtf8().constData());
    if (smtpPort >= 0) {
        if (!service.StartSmtp(int(smtpPort), &error)) {
            std::fprintf(stderr, "vestrel-sandbox: %s\n", error.toLocal8Bit().constData());
            return 1;
        }
        std::ofstream ca(smtpCa, std::ios::binary | std::ios::trunc);
        const QByteArray pem = service.SmtpCertificatePem();
        ca.write(pem.constData(), pem.size());
        if (!ca) {
            std::fprintf(stderr, "vestrel-sandbox: cannot write %s\n", smtpCa.c_str());
            return 1;
        }
        std::printf("smtps://127.0.0.1:%d\n", service.SmtpPort());
    }
    std::fflush(stdout);
    int signal = 0;
    sigwait(&stopSignals, &signal);
    service.Stop();
    return 0;
}
