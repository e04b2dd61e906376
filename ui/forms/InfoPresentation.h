#pragma once
// Information panels of an address book or a group: name, recursive contact count, optional
// selection count and one clickable line per group (subgroup). The lines and their geometry
// come from contacts/Presentation.h. Main thread.
#include <QList>
#include <QString>

#include <functional>

#include "contacts/Presentation.h"
#include "ui/InfoPanel.h"

class TABook;
class TGroup;
class TMailing;

namespace presentation {

// Rebuilds the panel from top T with left offset L: F = 0 no selection line, 1 recipients of
// mailing M, 2 contacts with Field_1 set. Hides the panel while it is rebuilt and shows it
// again. Returns the top below the last line.
int ShowInfo(TABook& book, ui::InfoPanel* panel, int T, int L, int F, TMailing* M);
int ShowInfo(TGroup& group, ui::InfoPanel* panel, int T, int L, int F, TMailing* M);

// Refreshes a panel ShowInfo built for the same object (L = 10, the same F): the name, the
// counts, and the group lines redrawn from the same top at left 15, width W - 30. Shows the
// panel. Returns the top below the last line.
int UpdateInfo(TABook& book, ui::InfoPanel* panel, int F, TMailing* M);
int UpdateInfo(TGroup& group, ui::InfoPanel* panel, int F, TMailing* M);

// What a click on a group line of `panel` does, given the line's text (the contacts section
// selects the tree nodes of that text). Without one a click does nothing.
void SetGroupLineAction(ui::InfoPanel* panel, std::function<void(const QString&)> action);

// Places `lines` in the panel from `top`, in their roles' colours, bold, group lines with the
// hand cursor and the panel's group-line action. Returns the top below the last line.
int PlaceLines(ui::InfoPanel* panel, const QList<contacts::InfoLine>& lines, int top);

}  // namespace presentation
