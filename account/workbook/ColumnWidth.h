#pragma once
// Column widths fitted to their content, computed from the written texts the way a spreadsheet
// application's "fit column width" measures them, since the file writer cannot measure fonts.
#include <QString>

namespace workbook {

// Width of a column as the file stores it: in characters of the default font's digit
// ("0" of Calibri 11, 7 pixels). A new sheet's columns are 8.43 wide.
inline constexpr double kDefaultColumnWidth = 8.43;
// The widest column a spreadsheet accepts.
inline constexpr double kMaxColumnWidth = 255.0;

// Estimated pixel width of `text` in Calibri 11 (bold a little wider): the widest of its lines,
// each character by its class (narrow punctuation, digits, lower and upper case Latin and
// Cyrillic, the broad letters such as "m", "Ш", "Ж", and double-width East Asian signs).
int TextPixels(const QString& text, bool bold);

// The column width that shows `text` whole, margins included; 0 for an empty text (such a cell
// does not widen its column). Never more than kMaxColumnWidth.
double FittedWidth(const QString& text, bool bold);

// The text a number cell shows in the General format, near enough for its width: whole numbers
// below 1e15 in full, others with up to 10 significant digits; "." as the decimal separator.
QString GeneralNumberText(double value);

}  // namespace workbook
