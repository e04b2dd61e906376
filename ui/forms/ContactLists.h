#pragma once
// What the lists of contacts to tick share: the list's selection behaviour and the search row
// under it with the same control names everywhere. Main thread only.
#include <QString>

#include "ui/ListTools.h"
#include "ui/ReportList.h"

namespace ui {
class Shell;
}

namespace sharedforms {

// A list whose rows carry check boxes; several rows and whole rows are selected at once.
inline void MakeCheckList(ui::ReportList* list) {
    list->SetCheckBoxes(true);
    list->SetMultiSelect(true);
    list->SetRowSelect(true);
}

// The search row of a list of contacts: the box "поиск контактов" (RzEdit3), find (RzBitBtn1),
// next (RzBitBtn5), previous (RzBitBtn4) and the filter toggle (RzBitBtn2).
inline ui::SearchBar* ContactSearchBar(ui::ReportList* list, ui::Shell* shell, QWidget* parent) {
    return new ui::SearchBar(list, {"RzEdit3", "RzBitBtn1", "RzBitBtn5", "RzBitBtn4", "RzBitBtn2"},
                             QStringLiteral("поиск контактов"), shell, parent);
}

}  // namespace sharedforms
