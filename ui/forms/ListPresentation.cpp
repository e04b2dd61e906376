/*
 * Fills report lists with contact rows built by contacts::ListRowOf; each row carries its TContact
 * as attached data. A plain list is cleared and refilled from an owner's direct contacts. A check
 * list is only appended to, from the owner's contacts and then each group ForEachGroup visits. A
 * contact whose phone is already in the captions set is skipped. That set comes from the caller,
 * to span several fills, or is seeded from the list's current captions.
 */
#include "ui/forms/ListPresentation.h"

#include "contacts/Presentation.h"
#include "model/GroupWalk.h"
#include "model/TABook.h"

namespace presentation {

namespace {

int Append(TContact& c, ui::ReportList* LV, int N, bool checked) {
    // A null list gives -1; otherwise the result is the model's Append result.
    if (!LV) return -1;
    contacts::ListRow row = contacts::ListRowOf(c, N);
    auto& model = LV->Model();
    return model.Append({std::move(row.caption), std::move(row.subItems), row.imageIndex, checked,
                         ui::Attached(&c)});
}

template <class Owner>
int FillList(Owner& owner, ui::ReportList* LV, int N) {
    if (!LV) return -1;
    auto& items = LV->Items();
    items.BeginUpdate();
    items.Clear();
    // Null contact pointers are skipped; a filled list gives 0.
    for (const auto& c : owner.Contacts)
        if (c) Append(*c, LV, N, false);
    items.EndUpdate();
    return 0;
}

// Adds the contacts of `list` whose phone no row shows yet.
void AddUnseen(const ContactList& list, ui::ReportList* LV, int N, QSet<QString>& captions) {
    for (const auto& c : list) {
        // A contact met in several groups gets one row; the set grows as rows are added.
        if (!c || captions.contains(c->Phon)) continue;
        captions.insert(c->Phon);
        AddToCheckList(*c, LV, N);
    }
}

void AddGroupsUnseen(const GroupList& groups, ui::ReportList* LV, int N, QSet<QString>& captions) {
    model::ForEachGroup(groups, [&](const TGroup& g) {
        AddUnseen(g.Contacts, LV, N, captions);
        return true;
    });
}

QSet<QString> CaptionsOf(ui::ReportList* LV) {
    QSet<QString> captions;
    const auto& model = LV->Model();
    captions.reserve(model.Count());
    for (int i = 0; i < model.Count(); ++i) captions.insert(model.At(i).caption);
    return captions;
}

template <class Owner, class Children>
int FillCheckList(Owner& owner, const Children& children, ui::ReportList* LV, int N,
                  QSet<QString>& captions) {
    if (!LV) return -1;
    auto& items = LV->Items();
    items.BeginUpdate();
    // The owner's own contacts come first, then those of its groups.
    AddUnseen(owner.Contacts, LV, N, captions);
    AddGroupsUnseen(children, LV, N, captions);
    items.EndUpdate();
    return 0;
}

}  // namespace

int AddToList(TContact& c, ui::ReportList* LV, int N) { return Append(c, LV, N, false); }

int AddToCheckList(TContact& c, ui::ReportList* LV, int N) {
    // N = 3 stays 3 and any other N becomes 2 (1 gives 2); the tick mirrors Field_1.
    return Append(c, LV, N == 3 ? 3 : 2, c.Field_1);
}

int UpdateInList(TContact& c, ui::ReportList* LV, int index) {
    // An index outside the rows gives -1 and changes nothing.
    if (!LV || index < 0 || index >= LV->Items().Count()) return -1;
    ui::ListItem item = LV->Items()[index];
    // Tag 0 makes the phone the caption with ContactImage's picture; any other Tag makes the
    // e-mail the caption, with image 4 for the kNoEmail text and 49 otherwise.
    if (LV->Tag() == 0) {
        item.SetCaption(c.Phon);
        item.SetImageIndex(contacts::ContactImage(c));
    } else {
        item.SetCaption(c.EMail);
        item.SetImageIndex(c.EMail == QString::fromUtf16(contacts::kNoEmail) ? 4 : 49);
    }
    item.SetSubItem(0, contacts::FullName(c));
    return index;
}

int ShowInfoInList(TABook& book, ui::ReportList* LV, int N) { return FillList(book, LV, N); }
int ShowInfoInList(TGroup& group, ui::ReportList* LV, int N) { return FillList(group, LV, N); }

int ShowInfoInCheckListV2(TABook& book, ui::ReportList* LV, int N, QSet<QString>& captions) {
    // The caller's set is updated in place, so a later call with it skips these contacts too.
    return FillCheckList(book, book.Groups, LV, N, captions);
}

int ShowInfoInCheckListV2(TABook& book, ui::ReportList* LV, int N) {
    // The null check has to come before CaptionsOf, which reads the list.
    if (!LV) return -1;
    QSet<QString> captions = CaptionsOf(LV);
    return FillCheckList(book, book.Groups, LV, N, captions);
}

int ShowInfoInCheckListV2(TGroup& group, ui::ReportList* LV, int N) {
    if (!LV) return -1;
    QSet<QString> captions = CaptionsOf(LV);
    // A group walks its SubGroups where a book walks its Groups.
    return FillCheckList(group, group.SubGroups, LV, N, captions);
}

}  // namespace presentation
