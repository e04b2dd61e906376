// Feeds arbitrary bytes as a workbook file. What must hold whatever the bytes:
// - a read limited to the first rows succeeds whenever the full read does, with the same sheets
//   and active sheet and no more rows than asked for;
// - writing rows into the active sheet either fails and leaves the file byte for byte, or gives
//   a workbook that reads again with the new rows on top: alone ("Да"), or above the sheet's
//   old content moved down ("Нет").
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

#include "account/workbook/SheetRewrite.h"
#include "account/workbook/WorkbookReader.h"

namespace {

bool SameTexts(const workbook::SheetContent& a, int fromA, const workbook::SheetContent& b,
               int count) {
    for (int r = 0; r < count; ++r) {
        const int columns = static_cast<int>(b.rows[r].size());
        if (static_cast<int>(a.rows[fromA + r].size()) != columns) return false;
        for (int c = 0; c < columns; ++c)
            if (a.Text(fromA + r, c) != b.Text(r, c)) return false;
    }
    return true;
}

void CheckRewrite(const QByteArray& bytes, const workbook::WorkbookContent& before,
                  bool overwrite) {
    static QTemporaryDir dir;
    const QString path = dir.filePath("book.xlsx");
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            return;
    }
    static const std::vector<QStringList> rows = {{"+79001234567", "Иванов", "", "x&<"}, {"00123"}};
    QString error;
    const bool written = workbook::WriteRowsToActiveSheet(
        path, rows, overwrite ? workbook::Placement::ReplaceAll : workbook::Placement::OnTop, {},
        &error);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) __builtin_trap();
    if (!written) {
        if (file.readAll() != bytes) __builtin_trap();
        return;
    }
    workbook::WorkbookContent after;
    if (!workbook::ReadWorkbook(path, {}, &after, &error)) __builtin_trap();
    if (after.activeSheet != before.activeSheet || after.sheets.size() != before.sheets.size())
        __builtin_trap();
    const workbook::SheetContent& now = after.sheets[after.activeSheet];
    const workbook::SheetContent& old = before.sheets[before.activeSheet];
    const int n = static_cast<int>(rows.size());
    const int expected = n + (overwrite ? 0 : static_cast<int>(old.rows.size()));
    if (static_cast<int>(now.rows.size()) != expected) __builtin_trap();
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < 4; ++c)
            if (now.Text(r, c) != (c < rows[r].size() ? rows[r][c] : QString())) __builtin_trap();
    if (!overwrite && !SameTexts(now, n, old, static_cast<int>(old.rows.size()))) __builtin_trap();
}

}  // namespace

// libfreexl 1.0.6 keeps a few bytes of some malformed workbooks after freexl_close: a leak of
// the library, not of the reader, and small; reported, it would stop every run at the first such
// input.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfreexl.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    workbook::WorkbookContent full;
    QString error;
    if (!workbook::ReadWorkbookBytes(bytes, {}, &full, &error)) return 0;

    const int k = static_cast<int>(size % 12);
    workbook::WorkbookContent preview;
    if (!workbook::ReadWorkbookBytes(bytes, {k, 11, -1}, &preview, &error)) __builtin_trap();
    if (preview.kind != full.kind || preview.activeSheet != full.activeSheet ||
        preview.sheets.size() != full.sheets.size())
        __builtin_trap();
    for (std::size_t s = 0; s < preview.sheets.size(); ++s) {
        if (preview.sheets[s].name != full.sheets[s].name) __builtin_trap();
        if (static_cast<int>(preview.sheets[s].rows.size()) > k) __builtin_trap();
        for (const auto& row : preview.sheets[s].rows)
            if (row.size() > 11) __builtin_trap();
    }

    if (full.kind == workbook::FileKind::Xlsx && full.activeSheet >= 0)
        CheckRewrite(bytes, full, size % 2 == 0);
    return 0;
}
