#pragma once
// Contacts as rows of a report list, in the list modes of contacts/Presentation.h: 2 phone
// and full name (any mode not listed), 3 with Status, 4 with e-mail, 5 the e-mail list. Each
// row carries its TContact. Main thread; the rows refer to contacts the session owns.
// Every function returns -1 when it fails.
#include <QSet>
#include <QString>

#include "ui/ReportList.h"

class TABook;
class TContact;
class TGroup;

namespace presentation {

// Appends the contact's row of mode N; returns its position.
int AddToList(TContact& c, ui::ReportList* LV, int N);
// Appends the row of mode 2 (3 when N = 3) checked as the contact's Field_1; returns its
// position.
int AddToCheckList(TContact& c, ui::ReportList* LV, int N);
// Rewrites row `index` after the contact was edited: caption Phon and the contact icon of its
// flags and number (list tag 0; an edit can turn the number into a blacklisted one), or, in
// an e-mail list (tag not 0), EMail as stored with icon 4 for "не определен" and 49
// otherwise; sub-item 0 the full name. Returns index.
int UpdateInList(TContact& c, ui::ReportList* LV, int index);

// Clears the list and adds the object's own contacts (not those of its groups) in mode N.
// Returns 0.
int ShowInfoInList(TABook& book, ui::ReportList* LV, int N);
int ShowInfoInList(TGroup& group, ui::ReportList* LV, int N);

// Adds, without clearing, the object's own contacts and then those of its groups at every
// depth, each unless a row's caption already equals its phone (the first occurrence wins, its
// check mark from Field_1). Called for every book in turn it lists each phone of the session
// once. Returns 0.
int ShowInfoInCheckListV2(TABook& book, ui::ReportList* LV, int N);
int ShowInfoInCheckListV2(TGroup& group, ui::ReportList* LV, int N);
// The same, for callers that fill one list from many books: `captions` holds the captions
// already in the list and takes the new ones, so the list is not read again for each book.
int ShowInfoInCheckListV2(TABook& book, ui::ReportList* LV, int N, QSet<QString>& captions);

}  // namespace presentation
