// Writes a workbook shaped like the per-contact report: groups of five rows (date, phone, status,
// signature, SMS, text), a bold header before each group, coloured rows, fitted widths; then
// saves it. Prints the rows, the time from the first cell to the saved file, the file size and
// the process's peak resident memory. Peak memory is per process: run each mode separately.
#include <sys/resource.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "account/workbook/FontColor.h"
#include "account/workbook/Workbook.h"

int main(int argc, char** argv) {
    int rows = 100000;
    auto mode = workbook::Workbook::Mode::Streaming;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--in-memory") == 0) {
            mode = workbook::Workbook::Mode::InMemory;
        } else {
            rows = std::atoi(argv[i]);
        }
    }
    QTemporaryDir dir;
    const QString path = dir.filePath("report.xlsx");
    const QStringList statuses = {"Доставлено", "Ошибка", "Отправлено", "Доставляется",
                                  "Просрочено"};
    const QString text = QString::fromUtf8(
        "Уважаемый клиент! Ваш заказ № %1 готов к выдаче в пункте на ул. Ленина, 15. Срок "
        "хранения 5 дней. Справки по тел. 8-800-000-00-00");

    const auto start = std::chrono::steady_clock::now();
    workbook::Workbook book(path, mode);
    workbook::Sheet* sheet = book.AddSheet();
    for (int r = 0; r < rows; ++r) {
        if (r % 6 == 0) {  // group header: phone (name) and the group's SMS sum, bold
            sheet->SetRowStyle(r, {workbook::kBlack, true});
            sheet->WriteText(
                r, 0, QString("+7900%1 (Иванов Иван Иванович) отправлено 10 СМС").arg(1000000 + r));
            continue;
        }
        const QString& status = statuses[r % statuses.size()];
        const int color = status == statuses[0]   ? workbook::kGreen
                          : status == statuses[1] ? workbook::kRed
                          : status == statuses[4] ? workbook::kRed
                                                  : workbook::kBlack;
        sheet->SetRowStyle(r, {color, false});
        sheet->WriteText(r, 0, QString("12.12.2026 10:%1:00").arg(r % 60, 2, 10, QChar('0')));
        sheet->WriteText(r, 1, QString("+7900%1").arg(1000000 + r));
        sheet->WriteText(r, 2, status);
        sheet->WriteText(r, 3, "Vestrel");
        sheet->WriteNumber(r, 4, 2);
        sheet->WriteText(r, 5, text.arg(r));
    }
    sheet->FitColumns(1, 5);
    QString error;
    const bool saved = book.Save(&error);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!saved) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 1;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf(
        "%s: %d rows x 6 columns written and saved in %.2f s, file %.1f MB, peak RSS %.1f MB\n",
        mode == workbook::Workbook::Mode::Streaming ? "streaming" : "in-memory", rows, seconds,
        QFileInfo(path).size() / 1048576.0, usage.ru_maxrss / 1024.0);
    return 0;
}
