// One send to 100 000 recipients handled by the sandbox's logic (no HTTP), then the status
// check of all their identifiers and the day list with statistics.
#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QStringList>

#include "sandbox/Vendor.h"

namespace {

constexpr int kRecipients = 100000;
// Fake clock shared by every vendor built here; each RichVendor call moves it forward by an hour,
// so it keeps growing across iterations.
qint64 g_now = QDateTime::currentMSecsSinceEpoch();

// A vendor whose demo account can pay for `sms` messages (an invoice paid by the clock).
std::unique_ptr<sandbox::Vendor> RichVendor(qint64 sms) {
    // Each vendor reads its time through the lambda and works on its own in-memory database.
    auto v = std::make_unique<sandbox::Vendor>(sandbox::VendorOptions{}, [] { return g_now; });
    v->Open(QStringLiteral(":memory:"));
    const sandbox::Params demo{{"login", "demo"}, {"passwd", "demo"}, {"hid", "1"}};
    auto order = demo;
    // The invoice request is the demo credentials plus the amount, the message count and an empty
    // email.
    order.insert({{"summ", "1"}, {"smscnt", QString::number(sms)}, {"email", ""}});
    v->Handle(QStringLiteral("vestrel_send_invoice.php"), order);
    // Moves the clock past the hour before the client check.
    g_now += 3600 * 1000;
    v->Handle(QStringLiteral("vestrel_chk_client.php"), demo);
    return v;
}

// Builds the send request; "to" and the names hold kRecipients entries each ended by ';', e.g. i =
// 3 gives "79000000003;" and "Имя3;".
sandbox::Params SendParams() {
    QString to, names;
    to.reserve(kRecipients * 12);
    names.reserve(kRecipients * 8);
    for (int i = 0; i < kRecipients; ++i) {
        to += QStringLiteral("7900%1;").arg(i, 7, 10, QLatin1Char('0'));
        names += QStringLiteral("Имя%1;").arg(i);
    }
    return {{"login", "demo"},
            {"passwd", "demo"},
            {"hid", "1"},
            {"date_send", ""},
            {"status", "0"},
            {"sign", "Demo"},
            {"smscnt", QString::number(kRecipients)},
            {"to", to},
            {"txt", "Здравствуйте, /_I_/! Скидка 50++"},
            {"txt_inserts", "/_I_/=" + names + "~"}};
}

void BM_Send100k(benchmark::State& state) {
    const sandbox::Params params = SendParams();
    for (auto _ : state) {
        // A fresh vendor with full credit is built untimed for each iteration, so only the
        // handling of the send is measured.
        state.PauseTiming();
        auto v = RichVendor(kRecipients);
        state.ResumeTiming();
        benchmark::DoNotOptimize(v->Handle(QStringLiteral("vestrel_send_sms_1.07.8.php"), params));
    }
}
// Three fixed iterations, since each one sends 100 000 messages.
BENCHMARK(BM_Send100k)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Status100kAndDayList(benchmark::State& state) {
    auto v = RichVendor(kRecipients);
    // The setup send runs once, outside the timed loop.
    const QString answer = *v->Handle(QStringLiteral("vestrel_send_sms_1.07.8.php"), SendParams());
    QString ids;
    // Each ';'-separated item contributes the text after its first '=', minus that text's first
    // character, e.g. "p=1234" adds "234;".
    for (const QString& item : answer.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        ids += item.section(QLatin1Char('='), 1).mid(1) + QLatin1Char(';');
    // Today's date is taken from the fake clock at UTC+3 in ISO form and used as both ends of the
    // day list.
    const QString today =
        QDateTime::fromMSecsSinceEpoch(g_now).toUTC().addSecs(3 * 3600).date().toString(
            Qt::ISODate);
    // Both requests go to the same vendor on every iteration, so its stored messages stay the same
    // across iterations.
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            v->Handle(QStringLiteral("vestrel_chk_msg_statuses_1075.php"),
                      {{"login", "demo"}, {"passwd", "demo"}, {"msg_ids", ids}, {"smsc_id", "1"}}));
        benchmark::DoNotOptimize(v->Handle(
            QStringLiteral("vestrel_get_msg_srv_1.php"),
            {{"login", "demo"}, {"passwd", "demo"}, {"date_start", today}, {"date_end", today}}));
    }
}
BENCHMARK(BM_Status100kAndDayList)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

// The benchmark library supplies main, which runs every registered benchmark.
BENCHMARK_MAIN();
