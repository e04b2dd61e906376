// new:       100 000 contacts exported into a new workbook.
// ontop:     100 000 contacts exported on top of the active sheet of a 100 000-row workbook.
// overwrite: the same answering "Да" (the old rows go).
// preview:   a workbook of 100 000 rows x 10 columns (shared strings) opened for the new-task
//            preview (10 rows of every sheet), best of 5.
// Prints the time of the measured step and the process's peak resident memory (the existing
// workbook is made before the clock starts, in this process: run modes separately).
#include <sys/resource.h>

#include <QFileInfo>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "account/workbook/Workbook.h"
#include "contacts/export/WorkbookExport.h"
#include "messaging/autosend/AutoSendPreview.h"

namespace {

ContactList Contacts(int count) {
    ContactList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto c = std::make_shared<TContact>();
        c->Phon = QString("+7900%1").arg(1000000 + i);
        c->LName = QString::fromUtf8("Константинопольский");
        c->FName = QString::fromUtf8("Александр");
        c->MName = QString::fromUtf8("Владимирович");
        list.push_back(c);
    }
    return list;
}

double Since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double PeakMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* mode = argc > 1 ? argv[1] : "new";
    const int rows = argc > 2 ? std::atoi(argv[2]) : 100000;
    QTemporaryDir dir;
    const QString path = dir.filePath("export.xlsx");

    if (std::strcmp(mode, "preview") == 0) {
        workbook::Workbook book(path, workbook::Workbook::Mode::InMemory);
        workbook::Sheet* sheet = book.AddSheet();
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < 10; ++c) sheet->WriteText(r, c, QString("r%1c%2").arg(r).arg(c));
        book.AddSheet()->WriteText(0, 0, "second");
        QString error;
        if (!book.Save(&error)) return std::fprintf(stderr, "%s\n", qUtf8Printable(error)), 1;
        double best = 1e9;
        for (int run = 0; run < 5; ++run) {
            const auto start = std::chrono::steady_clock::now();
            autosend::WorkbookPreview preview;
            if (!autosend::LoadPreview(path, &preview, &error))
                return std::fprintf(stderr, "%s\n", qUtf8Printable(error)), 1;
            best = std::min(best, Since(start));
        }
        std::printf(
            "preview: %d rows x 10 columns (file %.1f MB) opened for the 10x10 preview in %.3f s "
            "(best of 5), peak RSS %.1f MB\n",
            rows, QFileInfo(path).size() / 1048576.0, best, PeakMb());
        return 0;
    }

    const ContactList contacts = Contacts(rows);
    const bool existing = std::strcmp(mode, "new") != 0;
    if (existing) {
        const auto made =
            contactexport::SaveAsExcel({path, contactexport::ExportRows(contacts), false});
        if (!made.ok) return std::fprintf(stderr, "%s\n", qUtf8Printable(made.error)), 1;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto result = contactexport::SaveAsExcel(
        {path, contactexport::ExportRows(contacts), std::strcmp(mode, "overwrite") == 0});
    const double seconds = Since(start);
    if (!result.ok) return std::fprintf(stderr, "%s\n", qUtf8Printable(result.error)), 1;
    std::printf("%s: %d contacts exported in %.2f s, file %.1f MB, peak RSS %.1f MB\n", mode, rows,
                seconds, QFileInfo(path).size() / 1048576.0, PeakMb());
    return 0;
}
