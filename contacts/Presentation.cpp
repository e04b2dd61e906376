/*
 * Turns books, groups and contacts into display values. These cover node captions with recursive
 * counts, full names, an icon slot per contact and list rows per list mode. InfoOf gathers an
 * InfoSource from a book or group, with the selection count chosen by F. InfoLayout positions that
 * source into InfoLine values, and GroupLines supplies the group list or a placeholder line.
 */
#include "contacts/Presentation.h"

#include "model/MailingRecipients.h"
#include "model/TABook.h"
#include "model/TextRules.h"

namespace contacts {

QString NodeText(const QString& name, int count) {
    // Example: name "Work" with count 12 gives "Work (12)".
    return name + QStringLiteral(" (") + QString::number(count) + u')';
}

QString NodeText(const TABook& book) { return NodeText(book.Name, book.getContactsCount()); }
QString NodeText(const TGroup& group) { return NodeText(group.Name, group.getContactsCount()); }

QString FullName(const TContact& c) {
    // Trimming removes the blanks the joins leave when a part is empty, so a contact with only
    // FName set yields just that name.
    return text::Trim(c.LName + u' ' + c.FName + u' ' + c.MName);
}

// Only the first "9" counts: "+79..." has it at index 2, while "+7 9..." or "+389..." have it at
// index 3 and are not mobile even though a 9 follows.
bool IsMobile(const QString& phon) { return phon.indexOf(u'9') == 2; }

int ContactImage(const TContact& c) {
    // The blacklist test comes first, so a blacklisted contact gets slot 4 whatever its phone or
    // Status.
    if (c.Status1 == 1) return 4;
    if (IsMobile(c.Phon)) return c.Status == -1 ? 57 : 40;
    return c.Status == -1 ? 58 : 49;
}

ListRow ListRowOf(const TContact& c, int N) {
    ListRow row;
    switch (N) {
        case 3:
            row = {c.Phon, {FullName(c), QString::number(c.Status)}, ContactImage(c)};
            break;
        case 4:
            row = {c.Phon, {c.EMail, FullName(c)}, ContactImage(c)};
            break;
        case 5: {
            // The address is trimmed before the empty test, so one made only of blanks also gets
            // the placeholder caption and slot 4; this mode never consults ContactImage.
            QString mail = text::Trim(c.EMail);
            const bool none = mail.isEmpty();
            if (none) mail = QString::fromUtf16(kNoEmail);
            row = {mail, {FullName(c)}, none ? 4 : 49};
            break;
        }
        default:
            row = {c.Phon, {FullName(c)}, ContactImage(c)};
            break;
    }
    return row;
}

namespace {

template <class Owner>
int SelectedOf(const Owner& o, int F, const TMailing* M) {
    // With F 1 and no mailing the count is 0 rather than a failure.
    if (F == 1) return M ? model::getContactsCountInMailing(o, *M, 0) : 0;
    // `own` is only a scratch argument for getField_1Count; its value is not read afterwards.
    int own = 0;
    return o.getField_1Count(own);
}

template <class Owner, class Children>
InfoSource InfoFrom(const Owner& o, const Children& children, bool isBook, int F,
                    const TMailing* M) {
    InfoSource s;
    s.isBook = isBook;
    s.name = o.Name;
    s.count = o.getContactsCount();
    s.showSelected = F == 1 || F == 2;
    if (s.showSelected) s.selected = SelectedOf(o, F, M);
    s.groupTexts.reserve(static_cast<qsizetype>(children.size()));
    for (const auto& g : children) {
        // Null child pointers are skipped, so groupTexts can hold fewer entries than there are
        // children.
        if (!g) continue;
        if (F == 1) {
            // Example: group "A" with 7 contacts, 3 of them recipients of M, reads "A (7 / 3)".
            const int inMailing = M ? model::getContactsCountInMailing(*g, *M, 0) : 0;
            s.groupTexts << g->Name + QStringLiteral(" (") +
                                QString::number(g->getContactsCount()) + QStringLiteral(" / ") +
                                QString::number(inMailing) + u')';
        } else {
            s.groupTexts << NodeText(*g);
        }
    }
    return s;
}

}  // namespace

InfoSource InfoOf(const TABook& book, int F, const TMailing* M) {
    return InfoFrom(book, book.Groups, true, F, M);
}

InfoSource InfoOf(const TGroup& group, int F, const TMailing* M) {
    return InfoFrom(group, group.SubGroups, false, F, M);
}

QList<InfoLine> GroupLines(const QStringList& groupTexts, int left, int width) {
    QList<InfoLine> lines;
    // An empty list still yields exactly one line, so a panel never ends on a bare "Groups"
    // heading.
    if (groupTexts.isEmpty()) {
        lines.append({QStringLiteral("сведений нет"), LineRole::Placeholder, left, width});
        return lines;
    }
    lines.reserve(groupTexts.size());
    for (const QString& t : groupTexts) lines.append({t, LineRole::Group, left, width});
    return lines;
}

QList<InfoLine> InfoLayout(const InfoSource& s, int L, int W) {
    // Example: with L 5 and W 300, headings and the name get 275 and the count value, placed at L
    // + 100, gets 175; the value lines set besidePrevious so they sit on their heading's row.
    const int wide = W - L - 20;
    const int value = W - L - 120;
    QList<InfoLine> lines;
    lines.append(
        {s.isBook ? QStringLiteral("Имя адресной книги: ") : QStringLiteral("Имя группы: "),
         LineRole::Heading, L, wide});
    lines.append({s.name, LineRole::Value, L + 5, wide});
    lines.append({QStringLiteral("Контактов: "), LineRole::Heading, L, 100});
    // The count heading is fixed at 100 wide, which is why its value starts at L + 100.
    lines.append({QString::number(s.count), LineRole::Value, L + 100, value, true});
    if (s.showSelected) {
        lines.append({QStringLiteral("Выбрано: "), LineRole::Selection, L + 5, 100});
        lines.append({QString::number(s.selected), LineRole::Value, L + 100, value, true});
    }
    lines.append({s.isBook ? QStringLiteral("Группы: ") : QStringLiteral("Подгруппы: "),
                  LineRole::Heading, L, wide});
    lines += GroupLines(s.groupTexts, L + 5, wide);
    return lines;
}

}  // namespace contacts
