#pragma once
// The two readers behind ReadWorkbook, and the cell text rules they share. Internal to the
// workbook library.
#include <QString>

#include <string_view>

#include "account/workbook/WorkbookReader.h"
#include "account/workbook/ZipPackage.h"

namespace workbook {

// How a number cell's format shows it.
enum class NumberShape { General, Date, Time };

// The shape of a format code ("dd.mm.yyyy", "h:mm", "0.00", "[Red]0;General"...): Date when its
// first section shows a day, month or year, Time when it shows hours or seconds only.
NumberShape ShapeOfFormatCode(std::string_view code);
// The shape of a built-in format number (14 is a date, 20 a time, 0 General...).
NumberShape ShapeOfBuiltinFormat(int id);

// A number cell as its shape shows it (`serial` in the 1900 date system, already moved from
// the 1904 one). Serials that are no date (negative, past 31.12.9999) show as numbers.
Cell NumberCell(double value, NumberShape shape);

bool ReadXlsxPackage(const ZipPackage& package, const ReadLimits& limits, WorkbookContent* out,
                     QString* error);
// `file` is the content of a compound document.
bool ReadXlsBytes(const QByteArray& file, const ReadLimits& limits, WorkbookContent* out,
                  QString* error);

}  // namespace workbook
