// Parsing the answers of the balance and account check: each must stay well under 10 ms.
#include <benchmark/benchmark.h>

#include <QStringList>

#include <memory>

#include "account/AccountAnswers.h"
#include "model/LineList.h"
#include "model/TSession.h"

namespace {

// One thousand items, shared by the invoice answer, the ticket answer and the tickets made for it.
constexpr int kItems = 1000;

QString AccountAnswer() {
    QStringList signs;
    for (int i = 0; i < 50; ++i) signs << QStringLiteral("Sign%1").arg(i);
    // Fields are separated by ':' and the 50 signs fill %1, joined by ';'. Spaces in the texts are
    // written as "++".
    return QStringLiteral(
               "KV1:demo:demo:1:1000:0.95:%1:Новости++сервиса:demo@example.ru:ООО++Ромашка:"
               "Д-2024/001:dir=Иванов++Иван++Иванович:inn=7701234567:ogrn=1027700132195:"
               "a1=125009,++г.++Москва:a2=125009,++а/я++15:ph=+74951234567")
        .arg(signs.join(u';'));
}

// 1 000 items, invoices and acts in turn, and the item the program never reads.
QString InvoiceAnswer() {
    QStringList items;
    for (int i = 0; i < kItems; ++i)
        items << (i % 2 ? QStringLiteral("!act~%1~950.00~1000~2014-01-01~2014-01-31").arg(i)
                        : QStringLiteral("%1~2014-03-05~950.00~1~Оплата++услуг++SMS~1000").arg(i));
    items << QStringLiteral("end");
    return items.join(u';');
}

QString TicketAnswer() {
    QStringList items;
    for (int i = 0; i < kItems; ++i)
        items << QStringLiteral("%1=2Ваш++запрос++рассмотрен,++скидка++10--").arg(1000 + i);
    return items.join(u';') + u';';
}

void BM_AccountAnswer(benchmark::State& state) {
    const QString answer = AccountAnswer();
    // The session and notices live outside the loop, so every iteration after the first applies
    // onto an already filled session.
    TSession s;
    LineList notices;
    for (auto _ : state) {
        const account::AccountData d = account::ParseAccountAnswer(answer);
        account::ApplyAccountData(s, nullptr, notices, d);
        benchmark::DoNotOptimize(s.Signs.Count());
    }
}
BENCHMARK(BM_AccountAnswer)->Unit(benchmark::kMicrosecond);

void BM_InvoiceAnswer1000(benchmark::State& state) {
    const QString answer = InvoiceAnswer();
    TSession s;
    for (auto _ : state) {
        const account::InvoiceAnswer a = account::ParseInvoiceAnswer(answer, 0);
        // Acts are emptied so each iteration applies onto a session with no acts.
        s.Acts.Clear();
        account::ApplyInvoiceAnswer(s, a);
        benchmark::DoNotOptimize(s.Invoices.size());
    }
}
BENCHMARK(BM_InvoiceAnswer1000)->Unit(benchmark::kMicrosecond);

void BM_TicketAnswer1000(benchmark::State& state) {
    const QString answer = TicketAnswer();
    TSession s;
    // The tickets are made once, before timing, so each iteration times only parsing and applying.
    for (int i = 0; i < kItems; ++i) {
        s.Tickets.push_back(std::make_unique<TTicket>());
        s.Tickets.back()->ID = QString::number(1000 + i);
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(account::ApplyTicketStates(s, account::ParseTicketAnswer(answer)));
}
BENCHMARK(BM_TicketAnswer1000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
