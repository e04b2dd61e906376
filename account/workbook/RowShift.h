#pragma once
// Moving a sheet's content down by n rows, as inserting n rows at its top does: cell
// references ("B7", "$B$7"), ranges ("A1:C9", "3:5") and the references inside formulas.
// Whole-column references ("A:A") and references to other sheets or other workbooks stay.
// Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>

namespace workbook {

inline constexpr int kSheetRows = 1048576;
inline constexpr int kSheetColumns = 16384;

// "A" for 0, "AB" for 27.
std::string ColumnLetters(int column);

// A cell reference or a range as attributes hold them ("B7", "A1:C9", "3:5", "A:C"), moved
// down by `rows`; nullopt when it would leave the sheet or is not a reference.
std::optional<std::string> ShiftRange(std::string_view range, int rows);

// A space-separated list of ranges ("A1:B2 D4"); the ranges that would leave the sheet are
// dropped; nullopt when none is left.
std::optional<std::string> ShiftRangeList(std::string_view list, int rows);

// A formula of the sheet named `sheet` (without "="): its references to that sheet (unqualified
// or qualified with its name) moved down by `rows`. String literals, function names, defined
// names, structured and external references are left as they are. A reference pushed past the
// last row becomes #REF!.
std::string ShiftFormula(std::string_view formula, int rows, std::string_view sheet);

}  // namespace workbook
