#pragma once
// Where the pieces of an .xlsx package are: its workbook part, the tabs in order with the part
// of each sheet, the active tab, the date system, the styles and shared strings parts. Shared
// by the reader and the sheet rewrite. Any thread; reads only.
#include <QString>

#include <string>
#include <vector>

#include "account/workbook/ZipPackage.h"

namespace workbook {

struct XlsxTab {
    QString name;
    std::string part;       // the sheet's part name ("xl/worksheets/sheet1.xml"); may be empty
    bool worksheet = true;  // false for chart and dialog sheets
};

struct XlsxLayout {
    std::string workbookPart;  // "xl/workbook.xml" as a rule
    std::vector<XlsxTab> tabs;
    int activeTab = 0;  // index into tabs
    bool date1904 = false;
    std::string stylesPart;         // empty when the package has none
    std::string sharedStringsPart;  // empty when the package has none
    std::string calcChainPart;      // empty when the package has none
};

// False, with *error, when the package holds no readable workbook part.
bool ReadXlsxLayout(const ZipPackage& package, XlsxLayout* out, QString* error);

}  // namespace workbook
