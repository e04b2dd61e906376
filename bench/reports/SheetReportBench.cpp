// The print command's workbook for a large report list: rows as the sent list holds them (many
// phones in no order, several messages per phone, long texts, mixed statuses), ordered,
// grouped, written and saved. Prints the rows, the time from the call to the saved file (the
// ordering included), the file size and the process's peak resident memory, and the time and
// memory taken by building the input, so the report's own share can be told apart.
#include <sys/resource.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "account/reports/SpreadsheetReports.h"
#include "model/DateTime.h"

namespace {

double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

long PeakRssKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    int count = 100000;
    auto kind = reports::SheetReport::ByContacts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--general") == 0)
            kind = reports::SheetReport::General;
        else
            count = std::atoi(argv[i]);
    }
    const QStringList statuses = {"Доставлено", "Ошибка",     "Отправлено", "Доставляется",
                                  "Просрочено", "Неизвестен", "В очереди"};
    const QString text = QString::fromUtf8(
        "Уважаемый клиент! Ваш заказ № %1 готов к выдаче в пункте на ул. Ленина, 15. Срок "
        "хранения 5 дней. Справки по тел. 8-800-000-00-00");
    std::vector<reports::SheetRow> rows;
    rows.reserve(static_cast<std::size_t>(count));
    const TDateTime start = datetime::EncodeDate(2026, 6, 1);
    for (int i = 0; i < count; ++i) {
        // About five messages per phone, spread over the list.
        const int phone = (i * 7919) % (count / 5 + 1);
        const TDateTime when = start + (i % 180) + (i % 1440) / 1440.0;
        rows.push_back({datetime::DateTimeToText(when), when,
                        QString("+7900%1").arg(1000000 + phone), statuses[i % statuses.size()],
                        "Vestrel", QString::number(1 + i % 3), text.arg(i)});
    }
    const long inputKb = PeakRssKb();

    QTemporaryDir dir;
    const QString path = dir.filePath("report.xlsx");
    auto names = [](const QString& phone) {
        return phone.endsWith('7') ? QString("Иванов Иван Иванович") : QString();
    };
    const double orderCpu0 = CpuSeconds();
    const std::size_t ordered = reports::ContactsOrder(rows).size();
    const double orderCpu = CpuSeconds() - orderCpu0;
    const double cpu0 = CpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    QString error;
    const bool ok = reports::WriteSheetReport(kind, rows, path, names, {}, &error);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpu = CpuSeconds() - cpu0;
    if (!ok) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf(
        "%s, %d rows: %.2f s (CPU %.2f s), file %.1f MB, peak RSS %.0f MB (input alone %.0f MB); "
        "ordering %zu rows alone: CPU %.3f s\n",
        kind == reports::SheetReport::General ? "general" : "by contacts", count, seconds, cpu,
        QFileInfo(path).size() / 1e6, PeakRssKb() / 1024.0, inputKb / 1024.0, ordered, orderCpu);
    return 0;
}
