// The e-mail sender's own work per letter: building it (headers, encoded words, base64 body),
// and a whole run of 100 letters over one connection to the sandbox's mail sink, in process on
// 127.0.0.1, with no pause between letters: building, handing to libcurl, TLS and the sink's
// answers, the sink's own work included (so the figure is an upper bound of ours).
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QElapsedTimer>
#include <QTimeZone>

#include "account/email/EmailRun.h"
#include "account/email/MailMessage.h"
#include "sandbox/Service.h"

namespace {

QString LetterText() {
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("Уважаемый клиент! Сезонные скидки до 50% на весь ассортимент, "
                               "строка %1.\n")
                    .arg(i);
    return text;  // about 4 KB of UTF-8
}

void BM_BuildLetter(benchmark::State& state) {
    email::Letter l;
    l.from = {"shop@example.ru", QStringLiteral("ООО «Ромашка»")};
    l.to = {"ivan.petrov@example.ru", QStringLiteral("Иван Петров")};
    l.subject = QStringLiteral("Весенняя распродажа: скидки до 50% на всё — только до воскресенья");
    l.text = LetterText();
    l.date = QDateTime::currentDateTime();
    for (auto _ : state) {
        l.messageId = email::NewMessageId(l.from.address);
        benchmark::DoNotOptimize(email::BuildMessage(l));
    }
}
BENCHMARK(BM_BuildLetter)->Unit(benchmark::kMicrosecond);

void BM_RunOf100LettersToTheSink(benchmark::State& state) {
    sandbox::Service service;
    QString error;
    if (!service.Start({}, 0, &error) || !service.StartSmtp(0, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    email::EmailJob job;
    job.settings.host = "127.0.0.1";
    job.settings.port = service.SmtpPort();
    job.settings.password = "demo";
    job.settings.caPem = service.SmtpCertificatePem();
    job.sender = "demo@example.ru";
    job.senderName = QStringLiteral("ООО «Ромашка»");
    job.subject = QStringLiteral("Весенняя распродажа: скидки до 50% на всё");
    job.text = LetterText();
    job.pauseMs = 0;
    for (int i = 0; i < 100; ++i)
        job.recipients.push_back({QStringLiteral("client%1@example.ru").arg(i),
                                  QStringLiteral("Клиент %1").arg(i)});
    int connections = 0;
    double totalMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const email::EmailOutcome out = email::RunEmail(job);
        totalMs += static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (out.sent != 100) state.SkipWithError(out.fatal.toStdString().c_str());
        connections = out.connections;
    }
    state.SetItemsProcessed(state.iterations() * 100);
    state.counters["ms_per_letter"] = totalMs / static_cast<double>(state.iterations() * 100);
    state.counters["connections_per_run"] = connections;
}
BENCHMARK(BM_RunOf100LettersToTheSink)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
