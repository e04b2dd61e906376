// Budgets, wall clock: 100 000 rows imported into a book that already holds 100 000 contacts,
// half of the rows updates (read + records + merge) < 2 s and linear in the rows; the preview
// read of a 100 000-row file < 0.5 s; the batch pairs of 100 000 rows with their segment total
// < 0.5 s; the batch request of 100 000 pairs < 0.2 s. The sizes 25 000 and 50 000 show how
// each step grows (Complexity).
#include <benchmark/benchmark.h>

#include <QByteArray>

#include "contacts/import/ContactMerge.h"
#include "contacts/import/CsvReader.h"
#include "messaging/BatchMailing.h"
#include "model/TSession.h"

namespace {

constexpr int kRows = 100000;

QString Phone(int i) { return QStringLiteral("+79%1").arg(i, 9, 10, QLatin1Char('0')); }

// A UTF-8 file (the encoding that needs the whole file checked): a header, then `rows` lines
// of phone, surname, first name, patronymic, date and a message text; the phones are
// rows/2 .. rows*3/2, so half of them are in the book of Session(rows).
QByteArray File(int rows) {
    QString t = QStringLiteral("Телефон;Фамилия;Имя;Отчество;Дата;Текст\r\n");
    t.reserve(rows * 110);
    for (int k = 0; k < rows; ++k) {
        const int i = rows / 2 + k;
        t += QStringLiteral("8 (9%1) %2;Фамилия%3;Имя%4;Отчество%5;%6.%7.19%8;\"Добрый день; "
                            "ваш заказ №%9 готов\"\r\n")
                 .arg(i / 10000000 % 100, 2, 10, QLatin1Char('0'))
                 .arg(i % 10000000, 7, 10, QLatin1Char('0'))
                 .arg(i % 977)
                 .arg(i % 97)
                 .arg(i % 89)
                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                 .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                 .arg(50 + i % 50)
                 .arg(i);
    }
    return t.toUtf8();
}

// A book of `contacts` contacts with e-mail and notes, a tenth of them again in groups and
// in a mailing, so that the changes have copies and recipients to reach.
void Fill(TSession& s, int contacts) {
    s.ABooks.push_back(std::make_unique<TABook>());
    TABook& book = *s.ABooks.back();
    for (int g = 0; g < 10; ++g) book.Groups.push_back(std::make_unique<TGroup>());
    s.Mailings.push_back(std::make_unique<TMailing>());
    for (int i = 0; i < contacts; ++i) {
        auto c = std::make_shared<TContact>();
        c->Phon = Phone(i);
        c->LName = QStringLiteral("Старая%1").arg(i % 977);
        c->EMail = QStringLiteral("c%1@mail.ru").arg(i);
        c->Info = QStringLiteral("заметка");
        book.Contacts.push_back(c);
        if (i % 10 == 0) {
            auto copy = std::make_shared<TContact>(*c);
            book.Groups[static_cast<std::size_t>(i / 10 % 10)]->Contacts.push_back(copy);
            s.Mailings[0]->Contacts.push_back(std::make_shared<TContact>(*c));
        }
    }
}

const csvimport::ImportChoice kChoice{
    .columns = {.phone = 1, .firstName = 3, .surname = 2, .patronymic = 4, .date = 5},
    .rowOffset = 1};

void Sizes(benchmark::internal::Benchmark* b) {
    b->Arg(kRows / 4)->Arg(kRows / 2)->Arg(kRows)->Unit(benchmark::kMillisecond);
    b->Complexity(benchmark::oN);
}

void BM_PreviewFirst100Rows(benchmark::State& state) {
    const QByteArray file = File(kRows);
    for (auto _ : state) benchmark::DoNotOptimize(csvimport::ReadCsvBytes(file, 100));
}
BENCHMARK(BM_PreviewFirst100Rows)->Unit(benchmark::kMillisecond);

void BM_ReadWholeFile(benchmark::State& state) {
    const QByteArray file = File(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(csvimport::ReadCsvBytes(file));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_ReadWholeFile)->Apply(Sizes);

void BM_BuildRecords(benchmark::State& state) {
    const csvimport::CsvTable table = csvimport::ReadCsvBytes(File(static_cast<int>(state.range(0))));
    for (auto _ : state) benchmark::DoNotOptimize(csvimport::BuildRecords(table.rows, kChoice));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BuildRecords)->Apply(Sizes);

void BM_MergeIntoBook(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const std::vector<csvimport::ImportRecord> records =
        csvimport::BuildRecords(csvimport::ReadCsvBytes(File(n)).rows, kChoice);
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<TSession>();
        Fill(*s, n);
        state.ResumeTiming();
        const csvimport::MergeResult r =
            csvimport::MergeRecords(*s, s->ABooks[0]->Contacts, records);
        if (r.added != n / 2 || r.updated != n / 2) state.SkipWithError("unexpected counts");
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_MergeIntoBook)->Apply(Sizes);

// The whole import as the window runs it: read, records, merge.
void BM_ImportFile(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const QByteArray file = File(n);
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<TSession>();
        Fill(*s, n);
        state.ResumeTiming();
        const csvimport::CsvTable table = csvimport::ReadCsvBytes(file);
        benchmark::DoNotOptimize(
            csvimport::LoadFromExcel_V2(*s, *s->ABooks[0], table.rows, kChoice));
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(n);
}
BENCHMARK(BM_ImportFile)->Apply(Sizes);

void BM_BatchPairsAndTotal(benchmark::State& state) {
    const csvimport::CsvTable table = csvimport::ReadCsvBytes(File(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        const QList<messaging::BatchPair> pairs = messaging::ExtractBatchPairs(table.rows, 1, 6, 1);
        benchmark::DoNotOptimize(messaging::SegmentTotal(pairs));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BatchPairsAndTotal)->Apply(Sizes);

void BM_BatchRequest(benchmark::State& state) {
    const QList<messaging::BatchPair> pairs = messaging::ExtractBatchPairs(
        csvimport::ReadCsvBytes(File(static_cast<int>(state.range(0)))).rows, 1, 6, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(messaging::BuildBatchRequest("user", "secret", "Shop",
                                                              pairs.size(), pairs));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BatchRequest)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
