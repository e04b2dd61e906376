// Budgets at 100 000 contacts (a book holding every contact once more in its groups), CPU
// time: getContactList < 200 ms (the per-level merge with linear look-ups would take minutes),
// a missing GetContactBy < 20 ms, getContactsCount < 1 ms, UpdateContactsByCascade < 20 ms,
// ClearPhon of 100 000 typed phones < 60 ms.
#include <benchmark/benchmark.h>

#include "model/TSession.h"

namespace {

// The book holds kContacts contacts, and each of them appears a second time in exactly one group
// or subgroup, so a full walk of the hierarchy visits 200 000 entries.
constexpr int kContacts = 100000;
constexpr int kGroups = 20;

// The phone is "+79" followed by i padded to nine digits, so i = 42 gives "+79000000042". Surnames
// repeat every 977 contacts.
ContactPtr Contact(int i) {
    auto c = std::make_shared<TContact>();
    c->Phon = QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0'));
    c->LName = QStringLiteral("Фамилия%1").arg(i % 977);
    return c;
}

// One book of 100 000 contacts; the same people again in 20 groups with a subgroup each.
struct Fixture {
    TSession session;
    TABook* book = nullptr;

    // Contact(i) is called twice per index, so the group entry is a separate object with the same
    // fields. Since 20 is even, i and i % 20 have the same parity. Odd-numbered groups therefore
    // hold their 5 000 contacts directly, and even-numbered groups hold them in their subgroup.
    Fixture() {
        session.ABooks.push_back(std::make_unique<TABook>());
        book = session.ABooks.back().get();
        for (int g = 0; g < kGroups; ++g) {
            book->Groups.push_back(std::make_unique<TGroup>());
            book->Groups.back()->SubGroups.push_back(std::make_unique<TGroup>());
        }
        for (int i = 0; i < kContacts; ++i) {
            book->Contacts.push_back(Contact(i));
            TGroup& g = *book->Groups[static_cast<std::size_t>(i % kGroups)];
            (i % 2 ? g : *g.SubGroups[0]).Contacts.push_back(Contact(i));
        }
    }
};

// The static local builds the fixture once, on the first benchmark's call before its timed loop,
// and every benchmark after that reuses it.
Fixture& Shared() {
    static Fixture f;
    return f;
}

void BM_getContactList(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(f.book->getContactList(QString()));
}
BENCHMARK(BM_getContactList)->Unit(benchmark::kMillisecond);

void BM_GetContactByMissing(benchmark::State& state) {
    Fixture& f = Shared();
    // Every generated phone starts with "+79", so this number is never found.
    const QString missing = QStringLiteral("+70000000000");
    for (auto _ : state) benchmark::DoNotOptimize(f.session.GetContactBy(missing));
}
BENCHMARK(BM_GetContactByMissing)->Unit(benchmark::kMillisecond);

void BM_getContactsCount(benchmark::State& state) {
    Fixture& f = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(f.book->getContactsCount());
}
BENCHMARK(BM_getContactsCount)->Unit(benchmark::kMillisecond);

void BM_UpdateContactsByCascade(benchmark::State& state) {
    Fixture& f = Shared();
    // This is a copy of the last contact, equal in fields to both of its entries.
    TContact edited = *Contact(kContacts - 1);
    for (auto _ : state) benchmark::DoNotOptimize(f.session.UpdateContactsByCascade(edited));
}
BENCHMARK(BM_UpdateContactsByCascade)->Unit(benchmark::kMillisecond);

// For example, i = 1234 gives "8 (934) 234-34-70". The list is built before timing starts.
void BM_ClearPhon(benchmark::State& state) {
    QStringList typed;
    for (int i = 0; i < kContacts; ++i)
        typed << QStringLiteral("8 (9%1) %2-%3-%4")
                     .arg(i % 100, 2, 10, QLatin1Char('0'))
                     .arg(i % 1000, 3, 10, QLatin1Char('0'))
                     .arg(i % 100, 2, 10, QLatin1Char('0'))
                     .arg(i % 97, 2, 10, QLatin1Char('0'));
    // One iteration cleans all 100 000 strings, so its time is the figure held to the 60 ms
    // budget.
    for (auto _ : state)
        for (const QString& p : typed) benchmark::DoNotOptimize(TContact::ClearPhon(p));
}
BENCHMARK(BM_ClearPhon)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
