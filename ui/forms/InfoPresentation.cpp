/*
 * Builds and refreshes the information panels from the line lists of contacts/Presentation.h.
 * ShowInfo frees every child control and places the whole layout. UpdateInfo keeps the head lines,
 * rewrites the name and counts in place by their fixed positions, and replaces only the group
 * lines. A click on a group line looks up the panel's GroupLineAction child at the moment of the
 * click. SetGroupLineAction can therefore change the action after the lines exist, without a
 * rebuild.
 */
#include "ui/forms/InfoPresentation.h"

#include <algorithm>

#include "model/TABook.h"
#include "ui/LabelLines.h"

namespace presentation {

namespace {

using contacts::LineRole;

// Holds a panel's group-line action; a child of the panel, so it lives as long as the panel.
class GroupLineAction : public QObject {
public:
    // The object name is how ActionOf finds this holder again.
    GroupLineAction(QObject* parent, std::function<void(const QString&)> f)
        : QObject(parent), action(std::move(f)) {
        setObjectName(QStringLiteral("GroupLineAction"));
    }
    std::function<void(const QString&)> action;
};

GroupLineAction* ActionOf(ui::InfoPanel* panel) {
    // Searches direct children only and returns null before the first SetGroupLineAction.
    return panel->findChild<GroupLineAction*>(QStringLiteral("GroupLineAction"),
                                              Qt::FindDirectChildrenOnly);
}

QColor ColorOf(LineRole role) {
    switch (role) {
        case LineRole::Heading:
            return ui::InfoPanel::HeadingColor();
        case LineRole::Selection:
            return ui::InfoPanel::SelectionColor();
        case LineRole::Placeholder:
            return ui::InfoPanel::PlaceholderColor();
        case LineRole::Value:
        case LineRole::Group:
            break;
    }
    // Value and Group lines both fall through to the value colour.
    return ui::InfoPanel::ValueColor();
}

// Lines before the first group line: heading, name, count pair, [selection pair], heading.
int HeadLines(int F) { return F == 1 || F == 2 ? 7 : 5; }

template <class Owner>
int Show(Owner& o, ui::InfoPanel* panel, int T, int L, int F, TMailing* M) {
    // A null panel leaves the caller's top where it was.
    if (!panel) return T;
    panel->hide();
    ui::FreeChildControls(panel);
    const int top = PlaceLines(
        panel, contacts::InfoLayout(contacts::InfoOf(o, F, M), L, panel->LineWidth()), T);
    panel->show();
    return top;
}

template <class Owner>
int Update(Owner& o, ui::InfoPanel* panel, int F, TMailing* M) {
    // Unlike Show, a null panel gives 0 rather than the top.
    if (!panel) return 0;
    const contacts::InfoSource s = contacts::InfoOf(o, F, M);
    const int W = panel->LineWidth();
    // Indices follow HeadLines: 0 heading, 1 name, 2 and 3 the count pair, then 4 and 5 the
    // selection pair when F is 1 or 2. So lines[3] and lines[5] hold the numbers.
    QList<ui::LineLabel*> lines = ui::LabelLinesOf(panel);
    const int head = HeadLines(F);
    // Fewer lines than the head means the panel was not built by ShowInfo with this F, so nothing
    // is rewritten; the result is 4 below the last line, or 0 for an empty panel.
    if (lines.size() < head) {
        panel->show();
        return lines.isEmpty() ? 0 : lines.back()->geometry().bottom() + 4;
    }
    lines[1]->setText(s.name);
    // With W = 200 the name gets 160 pixels; the height then grows to fit the wrapped text.
    lines[1]->resize(std::max(1, W - 40), lines[1]->height());
    ui::FitHeightToText(lines[1]);
    lines[3]->setText(QString::number(s.count));
    if (s.showSelected) lines[5]->setText(QString::number(s.selected));
    const int top = lines.size() > head ? lines[head]->y()
                                        : lines[head - 1]->y() + lines[head - 1]->height() + 3;
    for (qsizetype i = head; i < lines.size(); ++i) {
        lines[i]->hide();
        // Unparenting takes the old line out of the panel's children at once; deleteLater destroys
        // it later, from the event loop.
        lines[i]->setParent(nullptr);
        lines[i]->deleteLater();
    }
    const int next = PlaceLines(panel, contacts::GroupLines(s.groupTexts, 15, W - 30), top);
    panel->show();
    return next;
}

}  // namespace

void SetGroupLineAction(ui::InfoPanel* panel, std::function<void(const QString&)> action) {
    if (!panel) return;
    // The existing holder is updated, so a panel never has two and ActionOf stays unambiguous.
    if (GroupLineAction* old = ActionOf(panel))
        old->action = std::move(action);
    else
        new GroupLineAction(panel, std::move(action));
}

int PlaceLines(ui::InfoPanel* panel, const QList<contacts::InfoLine>& lines, int top) {
    int rowTop = top;
    int next = top;
    for (const contacts::InfoLine& line : lines) {
        // A line marked besidePrevious shares the row's top. If A at 10 ends at 30 and B beside it
        // ends at 35, the next row starts at 35.
        if (!line.besidePrevious) rowTop = next;
        ui::LineLabel* label = nullptr;
        const int below = ui::AddLabelLine(panel, line.text, ui::Bold, {}, ColorOf(line.role),
                                           line.width, line.left, rowTop, &label);
        next = line.besidePrevious ? std::max(next, below) : below;
        if (line.role == LineRole::Group && label) {
            label->setCursor(Qt::PointingHandCursor);
            // Only the text is captured; the action is read from the panel on each click.
            const QString text = line.text;
            QObject::connect(label, &ui::LineLabel::clicked, panel, [panel, text] {
                if (GroupLineAction* a = ActionOf(panel); a && a->action) a->action(text);
            });
        }
    }
    return next;
}

int ShowInfo(TABook& book, ui::InfoPanel* panel, int T, int L, int F, TMailing* M) {
    return Show(book, panel, T, L, F, M);
}
int ShowInfo(TGroup& group, ui::InfoPanel* panel, int T, int L, int F, TMailing* M) {
    return Show(group, panel, T, L, F, M);
}
int UpdateInfo(TABook& book, ui::InfoPanel* panel, int F, TMailing* M) {
    return Update(book, panel, F, M);
}
int UpdateInfo(TGroup& group, ui::InfoPanel* panel, int F, TMailing* M) {
    return Update(group, panel, F, M);
}

}  // namespace presentation
