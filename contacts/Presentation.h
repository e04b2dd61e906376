#pragma once
// What the contact hierarchy looks like on screen, as values: node texts, full names, the
// contact icon rule, the rows of the list modes and the lines of the information panels.
// The widget side (ui/forms, shared by the sections) only places these values into trees,
// lists and panels.
#include <QList>
#include <QString>
#include <QStringList>

class TABook;
class TContact;
class TGroup;
class TMailing;

namespace contacts {

// "Name (count)": the node text of a book, group or mailing.
QString NodeText(const QString& name, int count);
// Node text of a book or group with its recursive contact count.
QString NodeText(const TABook& book);
QString NodeText(const TGroup& group);

// LName FName MName joined by blanks, with leading and trailing blanks removed.
QString FullName(const TContact& c);

// A number is mobile when its first "9" is its third character ("+79...").
bool IsMobile(const QString& phon);
// Icon slot of a contact: 4 blacklisted; mobile 57 (Status -1) or 40; else 58 (Status -1)
// or 49.
int ContactImage(const TContact& c);

// The caption shown for an empty e-mail in an e-mail list.
inline constexpr char16_t kNoEmail[] = u"не определен";

// One row of a contact list.
struct ListRow {
    QString caption;
    QStringList subItems;
    int imageIndex = -1;
};
// The row of list mode N: 3 adds Status, 4 shows EMail before the name, 5 is the e-mail
// list (caption EMail or "не определен"); any other N is mode 2 (phone, full name).
ListRow ListRowOf(const TContact& c, int N);

// Lines of an information panel, top to bottom.
enum class LineRole {
    Heading,     // dark-shadow colour
    Value,       // black
    Selection,   // the red "Выбрано: " heading
    Group,       // a group line: black, hand cursor, opens that group when clicked
    Placeholder  // "сведений нет", inactive-caption colour
};

struct InfoLine {
    QString text;
    LineRole role = LineRole::Value;
    int left = 0;
    int width = 0;
    // Placed beside the previous line, at that line's top.
    bool besidePrevious = false;
};

// What a panel shows of a book or group.
struct InfoSource {
    bool isBook = true;
    QString name;
    int count = 0;  // recursive
    bool showSelected = false;
    int selected = 0;
    QStringList groupTexts;  // one per group (book) or subgroup (group), in list order
};

// F = 0 no selection line; F = 1 recipients of mailing M (M may be null: none selected);
// F = 2 contacts whose Field_1 is set. Group texts are node texts; with F = 1
// "Name (count / recipients)".
InfoSource InfoOf(const TABook& book, int F, const TMailing* M);
InfoSource InfoOf(const TGroup& group, int F, const TMailing* M);

// The full panel for left offset L and panel width W.
QList<InfoLine> InfoLayout(const InfoSource& s, int L, int W);
// The group lines (or the placeholder) at `left`, `width` wide.
QList<InfoLine> GroupLines(const QStringList& groupTexts, int left, int width);

}  // namespace contacts
