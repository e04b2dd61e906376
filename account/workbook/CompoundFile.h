#pragma once
// The compound document container (OLE2) of legacy .xls files, read far enough to tell a
// workbook from other such files (a Word .doc), to find which sheet tab is active, which the
// BIFF library does not report, and to hand that library a container of our own making (its
// container reader trusts the lengths in the file). Pure functions over bytes; any thread. Every
// offset and chain is checked: a damaged or hostile file gives false, never a read outside the
// bytes.
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

#include "account/workbook/WorkbookReader.h"

namespace workbook {

// True when `file` starts with the compound document signature.
bool HasCompoundSignature(const QByteArray& file);

// The content of the top-level stream named "Workbook" (BIFF8) or "Book" (BIFF5), letter case
// ignored. False when the container is damaged or holds no such stream.
bool ReadWorkbookStream(const QByteArray& file, QByteArray* stream);

// A compound file holding `stream` alone, under `name` ("Workbook" or "Book"), in regular
// sectors: a stream shorter than the mini stream's 4096 bytes is padded with zero bytes (empty
// records after the workbook's last one), so no mini stream is needed.
QByteArray MakeCompoundFile(const QByteArray& stream, const QString& name);

struct BiffTab {
    QString name;
    int type = 0;              // 0 worksheet, 1 macro sheet, 2 chart, 6 VBA module
    std::uint32_t offset = 0;  // where the sheet's substream starts in the stream
};

struct BiffGlobals {
    std::vector<BiffTab> tabs;  // in tab order
    int activeTab = 0;          // index into tabs
    bool biff8 = true;          // false for BIFF5
};

// The sheet tabs and the active tab from the workbook globals at the start of a BIFF5/BIFF8
// stream. False when the stream does not start with a workbook globals substream.
bool ReadBiffGlobals(const QByteArray& stream, BiffGlobals* out);

// The last computed values of the formula cells of the sheet whose substream starts at
// `offset` (numbers shown in the General format, texts, booleans, error values), with their
// rows and columns from 0.
struct BiffFormulaResult {
    int row = 0;
    int column = 0;
    Cell cell;
};
std::vector<BiffFormulaResult> ReadBiffFormulaResults(const QByteArray& stream,
                                                      std::uint32_t offset, bool biff8);

}  // namespace workbook
