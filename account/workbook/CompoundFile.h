#pragma once
// The compound document container (OLE2) of legacy .xls files, read far enough to tell a
// workbook from other such files (a Word .doc) and to find which sheet tab is active, which the
// BIFF library does not report. Pure functions over bytes; any thread. Every offset and chain is
// checked: a damaged or hostile file gives false, never a read outside the bytes.
#include <QByteArray>
#include <QString>

#include <vector>

namespace workbook {

// True when `file` starts with the compound document signature.
bool HasCompoundSignature(const QByteArray& file);

// The content of the top-level stream named "Workbook" (BIFF8) or "Book" (BIFF5), letter case
// ignored. False when the container is damaged or holds no such stream.
bool ReadWorkbookStream(const QByteArray& file, QByteArray* stream);

struct BiffTab {
    QString name;
    int type = 0;  // 0 worksheet, 1 macro sheet, 2 chart, 6 VBA module
};

struct BiffGlobals {
    std::vector<BiffTab> tabs;  // in tab order
    int activeTab = 0;          // index into tabs
};

// The sheet tabs and the active tab from the workbook globals at the start of a BIFF5/BIFF8
// stream. False when the stream does not start with a workbook globals substream.
bool ReadBiffGlobals(const QByteArray& stream, BiffGlobals* out);

}  // namespace workbook
