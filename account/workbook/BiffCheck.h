#pragma once
// A check of a legacy workbook stream before the BIFF library reads it. The library trusts the
// lengths inside records (a format code or a text whose stated length runs past its record
// sends it copying past its buffers), so every record it takes a text or a string table from is
// checked against its own length first. Pure function over bytes; any thread.
#include <QByteArray>
#include <QString>

namespace workbook {

// True when every record of the BIFF5/BIFF8 `stream` lies inside it and the texts of the
// records the library reads (sheet tabs, number formats, text cells, the shared string table
// with its continuations and the cells that name its strings) fit their records, and each
// sheet's stated size is within the format's 65 536 rows by 256 columns. False, with
// the reason in *why, otherwise.
bool CheckBiffStream(const QByteArray& stream, bool biff8, QString* why);

}  // namespace workbook
