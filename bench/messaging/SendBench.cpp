// A mailing of 100 000 recipients sent in demo mode: the sandbox service runs in this process,
// the request goes through webcall.dll over loopback HTTP. Prints the time of each step from
// the snapshot taken at "Да" to the outcome applied to the session, and the total (target
// < 5 s). Run by hand: build/bench/send_bench [recipients]
#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <memory>

#include "messaging/Send.h"
#include "messaging/SendTexts.h"
#include "messaging/VendorRequests.h"
#include "messaging/webcall/WebRequest.h"
#include "model/TSession.h"
#include "sandbox/Service.h"
#include "tests/support/ModelBuilders.h"

namespace {

// Fake clock read by the sandbox; moving it forward makes time pass for the service.
qint64 g_now = QDateTime::currentMSecsSinceEpoch();
qint64 g_postMs = 0;  // time spent waiting for the service

// Adds the wall time of each service::PostCall to g_postMs; installed as job.post, it lets the
// worker time be split into service-and-HTTP time and the rest.
service::Answer Post(const service::ServiceCall& call) {
    QElapsedTimer t;
    t.start();
    service::Answer answer = service::PostCall(call);
    g_postMs += t.elapsed();
    return answer;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // With no argument 100 000 recipients are sent; a non-numeric argument gives 0 through toInt.
    const int recipients = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    qputenv("VESTREL_HOME", VESTREL_BIN_DIR);

    // The service reads its time through this lambda, so every change of g_now shifts the
    // service's clock.
    sandbox::Service service({}, [] { return g_now; });
    QString error;
    // If the service fails to start, the error is printed and the program exits with 1 before any
    // request is made.
    if (!service.Start({}, 0, &error)) {
        std::fprintf(stderr, "sandbox: %s\n", qPrintable(error));
        return 1;
    }
    const QString base = service.BaseUrl();
    // Credits for everybody: an invoice that the sandbox counts as paid an hour later.
    auto ask = [&](const char16_t* script, const QList<messaging::RequestParam>& params) {
        return webrequest::SendRequest(service::ScriptUrl(base, QString::fromUtf16(script)),
                                       messaging::JoinRequest(params), {});
    };
    // The invoice asks for exactly as many messages as there are recipients; the answers of both
    // setup requests are not checked.
    ask(service::script::kSendInvoice, {{"hid", "1"},
                                        {"login", "demo"},
                                        {"passwd", "demo"},
                                        {"summ", "1"},
                                        {"smscnt", QString::number(recipients)},
                                        {"email", ""}});
    // Moves the fake clock past that hour before the client check runs.
    g_now += 3600 * 1000;
    ask(service::script::kCheckClient, {{"login", "demo"}, {"passwd", "demo"}});

    TSession session;
    session.Login = "demo";
    session.Pswd = "demo";
    TABook* book = testsupport::AddBook(session, "Клиенты");
    // For example, i = 5 gives "+79000000005"; first names alternate between odd and even i.
    for (int i = 0; i < recipients; ++i)
        book->Contacts.push_back(
            testsupport::Contact(QStringLiteral("+7900%1").arg(i, 7, 10, QLatin1Char('0')),
                                 {.LName = "Иванов", .FName = i % 2 ? "Анна" : "Олег"}));
    session.Mailings.push_back(std::make_unique<TMailing>());
    TMailing* mailing = session.Mailings.back().get();
    mailing->Sign = "Demo";
    mailing->Text = "%I, скидка 10% до конца недели";
    // Every contact of the book becomes a recipient.
    mailing->Contacts = book->Contacts;

    QElapsedTimer total, step;
    total.start();
    step.start();
    // Timed on its own as the confirmation count.
    const int sendable = messaging::SendableRecipientCount(session, *mailing);
    const qint64 countMs = step.restart();
    messaging::SendJob job = messaging::TakeSendJob(session, *mailing, false, "Demo", "0");
    // The timing wrapper and the sandbox address must be set on the job before RunSend uses it.
    job.post = Post;
    job.serviceBase = base;
    const qint64 snapshotMs = step.restart();
    // Reset right before RunSend so that g_postMs counts only the posts made during the send.
    g_postMs = 0;
    const messaging::SendOutcome out = messaging::RunSend(job);
    const qint64 sendMs = step.restart();
    // Applying the outcome and counting successes are timed together as one step.
    messaging::ApplySendOutcome(session, mailing, out);
    const int successes = messaging::OutcomeSuccesses(out);
    const qint64 applyMs = step.restart();
    const qint64 totalMs = total.elapsed();

    std::printf("recipients %d (sendable %d), recorded %d, successes %d\n", recipients, sendable,
                out.Cnt, successes);
    std::printf(
        "confirmation count %lld ms, snapshot %lld ms, worker (request, answer, record) "
        "%lld ms (of which the service and HTTP %lld ms), apply and count %lld ms\n",
        static_cast<long long>(countMs), static_cast<long long>(snapshotMs),
        static_cast<long long>(sendMs), static_cast<long long>(g_postMs),
        static_cast<long long>(applyMs));
    std::printf("total %lld ms (target < 5000 ms)\n", static_cast<long long>(totalMs));
    // The exit status is 0 only when every recipient was recorded.
    return out.Cnt == recipients ? 0 : 1;
}
