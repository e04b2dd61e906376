// Budgets: the send request (to + txt_inserts) for 100 000 recipients < 0.2 s;
// CalculateMesLength on that mailing < 20 ms.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include "messaging/ContactIndex.h"
#include "messaging/Inserts.h"
#include "messaging/Segments.h"
#include "messaging/VendorAnswers.h"
#include "messaging/VendorRequests.h"
#include "model/TSession.h"

namespace {

constexpr int kRecipients = 100000;

// One session with one book of 100 000 contacts and a mailing of all of them.
struct Fixture {
    TSession session;
    // Points into session.Mailings, which owns the mailing, so the pointer stays valid as long as
    // the fixture lives.
    TMailing* mailing = nullptr;
    // A send answer with one "phone-without-plus=1<id>;" pair per recipient, ids counting up from
    // 1000000; BM_RecordSendAnswer parses it.
    QString answer;

    Fixture() {
        session.Login = "user";
        session.Pswd = "secret";
        auto book = std::make_unique<TABook>();
        auto m = std::make_unique<TMailing>();
        m->Text = "%FIO, поздравляем! Для вас, %I, скидка 10% до %D. Ваш \"Магазин\"";
        m->Sign = "Shop";
        for (int i = 0; i < kRecipients; ++i) {
            auto c = std::make_shared<TContact>();
            // Nine zero-padded digits after "+79", e.g. i = 42 gives "+79000000042", so the phones
            // stay distinct while kRecipients is below 10^9.
            c->Phon = QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0'));
            // The modulo repeats the names: 977 distinct last names and 131 first names.
            c->LName = QStringLiteral("Фамилия%1").arg(i % 977);
            c->FName = QStringLiteral("Имя%1").arg(i % 131);
            // Every seventh contact (i % 7 == 0) gets an empty middle name, so empty insert fields
            // are exercised.
            c->MName = i % 7 ? QStringLiteral("Отчество") : QString();
            // Years run 1950..1999, months 1..12 and days 1..28, so every encoded date exists.
            c->BDate = datetime::EncodeDate(1950 + i % 50, 1 + i % 12, 1 + i % 28);
            c->Status1 = i % 100 == 0 ? 1 : 0;
            // The same shared contact goes into the book and the mailing, so a lookup by phone
            // lands on the book's record.
            book->Contacts.push_back(c);
            m->Contacts.push_back(c);
            // For i = 0: mid(1) drops the "+", giving "79000000000=11000000;".
            answer += c->Phon.mid(1) + QStringLiteral("=1%1;").arg(i + 1000000);
        }
        session.ABooks.push_back(std::move(book));
        // The raw pointer is taken before the unique_ptr is moved into the session.
        mailing = m.get();
        session.Mailings.push_back(std::move(m));
    }
};

// Function-local static: built once on the first call, before the first timed loop, and shared by
// every benchmark here.
Fixture& Data() {
    static Fixture f;
    return f;
}

void BM_SendRequest(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        messaging::SendRequestFields fields;
        // The fields are filled from scratch each iteration and then joined, so both the fill and
        // the join are timed.
        messaging::MakeSendRequest(f.session, "00000-00000", *f.mailing, f.mailing->Contacts,
                                   "05.03.2014 9:05:00", 0, &fields);
        benchmark::DoNotOptimize(messaging::BuildSendRequest(fields));
    }
}
BENCHMARK(BM_SendRequest)->Unit(benchmark::kMillisecond);

void BM_CalculateMesLength(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        int cnt = 0, lth = 0;
        benchmark::DoNotOptimize(
            messaging::CalculateMesLength(f.mailing->Text, f.mailing, cnt, lth));
    }
}
BENCHMARK(BM_CalculateMesLength)->Unit(benchmark::kMillisecond);

// Recording the answer of that send: parse it and make every recipient's insert record.
void BM_RecordSendAnswer(benchmark::State& state) {
    Fixture& f = Data();
    for (auto _ : state) {
        // The parse, the index and the record maker are all built inside the loop, so their
        // construction is part of the measured time.
        const messaging::SendAnswer a = messaging::ParseSendAnswer(f.answer, 0);
        const messaging::ContactIndex index(f.session);
        const messaging::InsertRecordMaker records(f.mailing->Text);
        qsizetype total = 0;
        // The insert sizes are summed so that the result of every For call is used.
        for (const auto& line : a.lines) total += records.For(index, line.name).size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RecordSendAnswer)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
