/*
 * Saves exported contact rows to a workbook on disk, choosing the method by what is already at the
 * path: nothing, a new-format workbook or a legacy one. SaveAsExcel sniffs the file and hands the
 * job to SaveNew, to the shared sheet rewrite, or to ConvertLegacy. ConvertLegacy copies every old
 * sheet into a new streaming workbook beside the original and then renames the original to a free
 * backup name. Failed and Succeeded build the ExportResult that ResultMessage later turns into the
 * message text.
 */
#include "contacts/export/WorkbookExport.h"

#include <QFile>
#include <QFileInfo>

#include "account/workbook/SheetRewrite.h"
#include "account/workbook/Workbook.h"
#include "account/workbook/WorkbookReader.h"

namespace contactexport {

namespace {

// Phone, last, first and middle name: the columns FitColumns adjusts after writing.
constexpr int kColumns = 4;

// Writes `rows` into `sheet` from row `from`, each cell a text; false when the sheet failed.
bool WriteTextRows(workbook::Sheet* sheet, const std::vector<QStringList>& rows, int from,
                   const ExportProgress& progress) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QStringList& cells = rows[r];
        for (qsizetype c = 0; c < cells.size(); ++c) {
            // Empty cells are not written, so a contact without a middle name leaves that cell
            // blank rather than holding an empty text value.
            if (cells[c].isEmpty()) continue;
            if (!sheet->WriteText(from + static_cast<int>(r), static_cast<int>(c), cells[c]))
                return false;
        }
        // Progress reports the count of rows done, 1 after the first row, once per row whether or
        // not its cells were empty.
        if (progress) progress(static_cast<int>(r) + 1);
    }
    return true;
}

// The old cells of a converted legacy sheet, from row `from`, with their types.
bool WriteCells(workbook::Sheet* sheet, const workbook::SheetContent& content, int from) {
    for (std::size_t r = 0; r < content.rows.size(); ++r) {
        const auto& cells = content.rows[r];
        for (std::size_t c = 0; c < cells.size(); ++c) {
            const workbook::Cell& cell = cells[c];
            const int row = from + static_cast<int>(r);
            bool ok = true;
            // Numbers keep their numeric type; empty cells are skipped and any other non-empty
            // kind is written from its text field.
            if (cell.kind == workbook::Cell::Kind::Number) {
                ok = sheet->WriteNumber(row, static_cast<int>(c), cell.number);
            } else if (cell.kind != workbook::Cell::Kind::Empty) {
                ok = sheet->WriteText(row, static_cast<int>(c), cell.text);
            }
            if (!ok) return false;
        }
    }
    return true;
}

ExportResult Failed(const QString& path, const QString& error) {
    ExportResult result;
    result.path = path;
    result.error = error;
    return result;
}

ExportResult Succeeded(const QString& path, int written) {
    ExportResult result;
    result.ok = true;
    result.path = path;
    result.written = written;
    return result;
}

ExportResult SaveNew(const ExportJob& job, const ExportProgress& progress) {
    workbook::Workbook book(job.path, workbook::Workbook::Mode::Streaming);
    workbook::Sheet* sheet = book.AddSheet();
    QString error;
    // A failed AddSheet or row write takes its message from the workbook; the local `error` is
    // only filled by Save.
    if (!sheet || !WriteTextRows(sheet, job.rows, 0, progress))
        return Failed(job.path, book.Error());
    sheet->FitColumns(0, kColumns - 1);
    if (!book.Save(&error)) return Failed(job.path, error);
    return Succeeded(job.path, static_cast<int>(job.rows.size()));
}

// The converted file's name: "x.xls" -> "x.xlsx", anything else gets ".xlsx" added.
QString ConvertedName(const QString& path) {
    // Example: "book.XLS" becomes "book.XLSx" because the match ignores case, and "list.csv"
    // becomes "list.csv.xlsx".
    if (path.endsWith(QStringLiteral(".xls"), Qt::CaseInsensitive)) return path + u'x';
    return path + QStringLiteral(".xlsx");
}

QString FreeBackupName(const QString& path) {
    QString name = path + QStringLiteral(".bak");
    // Example: with "a.xls.bak" and "a.xls.1.bak" both present, the loop returns "a.xls.2.bak".
    for (int n = 1; QFileInfo::exists(name); ++n) name = path + QStringLiteral(".%1.bak").arg(n);
    return name;
}

ExportResult ConvertLegacy(const ExportJob& job, const ExportProgress& progress) {
    const QString target = ConvertedName(job.path);
    // Checked before reading anything, so an existing new-format file beside the legacy one is
    // never replaced.
    if (QFileInfo::exists(target)) {
        return Failed(
            job.path,
            QStringLiteral("книгу старого формата (Excel 97-2003) нельзя дополнить на месте, "
                           "а файл «%1» для новой книги уже есть. Выберите для экспорта его "
                           "или другой файл")
                .arg(QFileInfo(target).fileName()));
    }
    workbook::WorkbookContent old;
    QString error;
    if (!workbook::ReadWorkbook(job.path, {}, &old, &error)) return Failed(job.path, error);
    // A negative active index means the active sheet has no cells to write into, so the rows would
    // have nowhere to go.
    if (old.activeSheet < 0)
        return Failed(job.path, QStringLiteral("активный лист книги не лист с ячейками"));

    workbook::Workbook book(target, workbook::Workbook::Mode::Streaming);
    for (std::size_t s = 0; s < old.sheets.size(); ++s) {
        workbook::Sheet* sheet = book.AddSheet(old.sheets[s].name);
        if (!sheet) sheet = book.AddSheet();  // a name the new format does not take
        if (!sheet) return Failed(job.path, book.Error());
        bool ok = true;
        // On the active sheet the new rows go first; unless overwriting, the old cells follow from
        // the row after the last new one, so 10 new rows move old row 0 to row 10.
        if (static_cast<int>(s) == old.activeSheet) {
            sheet->Activate();
            ok = WriteTextRows(sheet, job.rows, 0, progress);
            if (ok && !job.overwrite)
                ok = WriteCells(sheet, old.sheets[s], static_cast<int>(job.rows.size()));
            sheet->FitColumns(0, kColumns - 1);
        } else {
            ok = WriteCells(sheet, old.sheets[s], 0);
        }
        if (!ok) return Failed(job.path, book.Error());
    }
    // The original file is untouched until here; only a successful save leads on to the rename.
    if (!book.Save(&error)) return Failed(job.path, error);

    // Success is settled before the rename: when renaming the original fails the result stays ok
    // with an empty backupPath, which ResultMessage reports as the old file left as it was.
    ExportResult result = Succeeded(target, static_cast<int>(job.rows.size()));
    const QString backup = FreeBackupName(job.path);
    if (QFile::rename(job.path, backup)) result.backupPath = backup;
    return result;
}

}  // namespace

QString ExportFileName(const QString& chosen) {
    return chosen.contains(QStringLiteral(".xls")) ? chosen : chosen + QStringLiteral(".xls");
}

QString ProgressText(int i) { return kProgressCaption + QStringLiteral(": ") + QString::number(i); }

std::vector<QStringList> ExportRows(const ContactList& contacts) {
    std::vector<QStringList> rows;
    rows.reserve(contacts.size());
    for (auto it = contacts.rbegin(); it != contacts.rend(); ++it) {
        const TContact& c = **it;
        rows.push_back({c.Phon, c.LName, c.FName, c.MName});
    }
    return rows;
}

ExportResult SaveAsExcel(const ExportJob& job, const ExportProgress& progress) {
    if (!QFileInfo::exists(job.path)) return SaveNew(job, progress);
    QString why;
    // `why` is only used when the file is not a workbook, to explain the refusal in the message.
    switch (workbook::SniffFile(job.path, &why)) {
        case workbook::FileKind::Xlsx: {
            QString error;
            if (!workbook::WriteRowsToActiveSheet(
                    job.path, job.rows,
                    job.overwrite ? workbook::Placement::ReplaceAll : workbook::Placement::OnTop,
                    progress, &error))
                return Failed(job.path, error);
            return Succeeded(job.path, static_cast<int>(job.rows.size()));
        }
        case workbook::FileKind::Xls:
            return ConvertLegacy(job, progress);
        case workbook::FileKind::NotWorkbook:
            break;
    }
    return Failed(job.path, QStringLiteral("файл не книга Excel (%1)").arg(why));
}

QString ResultMessage(const ExportResult& result, const QString& requestedPath) {
    if (!result.ok) {
        // On failure only the requested path and the error appear; result.path plays no part.
        return QStringLiteral(
                   "255=Контакты не сохранены в файл \"%1\":\n255=%2\n0=Файл не изменён.")
            .arg(requestedPath, result.error);
    }
    QString text =
        QStringLiteral("0=Результаты сохранения:\n0=в файл: \"%1\"\n0=сохранено номеров: %2.")
            .arg(result.path)
            .arg(result.written);
    // Only a legacy conversion returns a path other than job.path, so when the caller passes the
    // path it asked for, this note appears just for converted files.
    if (result.path != requestedPath) {
        text += QStringLiteral(
                    "\n255=Файл \"%1\" в старом формате Excel 97-2003 нельзя дополнить на месте: "
                    "книга сохранена в новом формате рядом с ним")
                    .arg(requestedPath);
        text += result.backupPath.isEmpty()
                    ? QStringLiteral(", прежний файл оставлен как был.")
                    : QStringLiteral(", прежний файл оставлен под именем \"%1\".")
                          .arg(result.backupPath);
    }
    return text;
}

}  // namespace contactexport
