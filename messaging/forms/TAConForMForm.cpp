/*
 * Lays out the recipient dialog and keeps three views of one mailing in step: the check tree of
 * books and groups, the shown node's contact rows and the counter with the information panel. The
 * set `phones_` is filled from the mailing's contacts in the constructor and is the shared state
 * every view is drawn from. Every edit, whether from a node mark, the node menu, a row check or
 * the three list buttons, goes through `Apply`, which hands the contacts to
 * `messaging::ToggleRecipients` and then redraws the marks, rows, counter and panel. The tree is
 * built at the first showing, not in the constructor. `rowContacts_` maps the plain pointers
 * carried by rows back to the shared contacts and is rebuilt each time `FillList` runs.
 */
#include "messaging/forms/TAConForMForm.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

#include "contacts/Presentation.h"
#include "model/GroupWalk.h"
#include "model/MailingRecipients.h"
#include "model/TABook.h"
#include "model/TMailing.h"
#include "model/TSession.h"
#include "ui/Desktop.h"
#include "ui/LabelLines.h"
#include "ui/ProgressPanel.h"
#include "ui/Shell.h"
#include "ui/ShellProgress.h"
#include "ui/forms/ContactLists.h"
#include "ui/forms/InfoPresentation.h"
#include "ui/forms/ListPresentation.h"
#include "ui/forms/TreePresentation.h"

namespace {

// The rows' sub-items are columns of their own: a sort keeps them with their rows.
const ui::ListOptions kListOptions{};

// Auto-default is turned off so a button with focus does not become the dialog's default for the
// Enter key.
QPushButton* Button(const char* name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// The contacts of a group's subgroups, or of a book's groups, at every depth.
void CollectGroups(const GroupList& groups, std::vector<ContactPtr>& out) {
    model::ForEachGroup(groups, [&](const TGroup& g) {
        out.insert(out.end(), g.Contacts.begin(), g.Contacts.end());
        return true;
    });
}

// The book's own contacts come first, then those of its groups at every depth.
void CollectBook(const TABook& book, std::vector<ContactPtr>& out) {
    out.insert(out.end(), book.Contacts.begin(), book.Contacts.end());
    CollectGroups(book.Groups, out);
}

// Every contact a node stands for: the root every book, a book its groups, a group its
// subgroups, each with its own contacts first.
std::vector<ContactPtr> ContactsBelow(const ui::TreeNode* node) {
    // A null node, or one holding neither the session, a book nor a group, yields an empty list.
    // Null books of the session are skipped.
    std::vector<ContactPtr> out;
    if (!node) return out;
    if (const auto* s = node->Data().As<TSession>()) {
        for (const auto& b : s->ABooks)
            if (b) CollectBook(*b, out);
    } else if (const auto* b = node->Data().As<TABook>()) {
        CollectBook(*b, out);
    } else if (const auto* g = node->Data().As<TGroup>()) {
        out.insert(out.end(), g->Contacts.begin(), g->Contacts.end());
        CollectGroups(g->SubGroups, out);
    }
    return out;
}

// The node's own contacts (none for the root).
const ContactList* OwnContacts(const ui::TreeNode* node) {
    // Only books and groups have a list of their own, so the root's contact list is always empty.
    if (!node) return nullptr;
    if (const auto* b = node->Data().As<TABook>()) return &b->Contacts;
    if (const auto* g = node->Data().As<TGroup>()) return &g->Contacts;
    return nullptr;
}

// For example, 3 rows give " Контакты [3]: ".
QString ListTitle(int rows) {
    return QStringLiteral(" Контакты [") + QString::number(rows) + QStringLiteral("]: ");
}

}  // namespace

// `mailing` may be null. `Apply` and the counter both handle that case.
TAConForMForm::TAConForMForm(TSession& session, ui::Shell& shell, TMailing* mailing,
                             QWidget* parent)
    : QDialog(parent), M1(mailing), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("AConForMForm"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    auto* split = new QSplitter(Qt::Horizontal, this);

    auto* left = new QSplitter(Qt::Vertical, split);
    RzCheckTree1 = new ui::CheckTree(left);
    RzCheckTree1->setObjectName(QStringLiteral("RzCheckTree1"));
    RzCheckTree1->setAccessibleName(QStringLiteral("Адресные книги"));
    // The marks follow the mailing, worked out again after every change.
    RzCheckTree1->SetCascadeChecks(false);
    RzPanel2 = new ui::InfoPanel(left);
    RzPanel2->setObjectName(QStringLiteral("RzPanel2"));
    RzPanel2->setAccessibleName(QStringLiteral("Сведения"));
    // The tree gets three parts of the left column's height and the information panel two.
    left->setStretchFactor(0, 3);
    left->setStretchFactor(1, 2);

    RzGroupBox1 = new QGroupBox(ListTitle(0), split);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* boxLayout = new QVBoxLayout(RzGroupBox1);
    RzListView2 = new ui::ReportList(RzGroupBox1);
    RzListView2->setObjectName(QStringLiteral("RzListView2"));
    RzListView2->AddColumn(QStringLiteral("Телефон"), 130);
    RzListView2->AddColumn(QStringLiteral("E-Mail"), 150);
    RzListView2->AddColumn(QStringLiteral("Фамилия, Имя и Отчество"), 250);
    sharedforms::MakeCheckList(RzListView2);
    boxLayout->addWidget(RzListView2, 1);
    SearchRow = sharedforms::ContactSearchBar(RzListView2, &shell_, RzGroupBox1);
    SearchRow->SetProgressHost(this);
    // A reload from the search row rebuilds the rows and keeps the current sort. After a filter
    // only the title is refreshed, because it shows the new row count.
    SearchRow->SetReload([this] { FillList(true); });
    SearchRow->SetAfterFilter([this] { ShowListTitle(); });
    boxLayout->addWidget(SearchRow);
    auto* rowButtons = new QHBoxLayout;
    RzButton3 = Button("RzButton3", QStringLiteral("Выделить все"), RzGroupBox1);
    RzButton4 = Button("RzButton4", QStringLiteral("Снять выделение"), RzGroupBox1);
    RzButton5 = Button("RzButton5", QStringLiteral("Инвертировать"), RzGroupBox1);
    rowButtons->addWidget(RzButton3);
    rowButtons->addWidget(RzButton4);
    rowButtons->addWidget(RzButton5);
    rowButtons->addStretch(1);
    boxLayout->addLayout(rowButtons);
    split->setStretchFactor(0, 2);
    split->setStretchFactor(1, 3);
    layout->addWidget(split, 1);

    auto* bottom = new QHBoxLayout;
    RzLabel3 = new QLabel(this);
    RzLabel3->setObjectName(QStringLiteral("RzLabel3"));
    RzButton2 = Button("RzButton2", QStringLiteral("Перейти к вводу контактов"), this);
    RzButton1 = Button("RzButton1", QStringLiteral("Готово"), this);
    bottom->addWidget(RzLabel3);
    bottom->addStretch(1);
    bottom->addWidget(RzButton2);
    bottom->addWidget(RzButton1);
    layout->addLayout(bottom);

    // Both a click and a change of selection lead to `RzCheckTree1Click`. That handler ignores a
    // node that is already shown, so a click that also selects a node fills the list only once.
    connect(RzCheckTree1, &ui::TreeView::clickAction, this, [this] { RzCheckTree1Click(); });
    connect(RzCheckTree1, &ui::TreeView::selectionChange, this, [this] { RzCheckTree1Click(); });
    connect(RzCheckTree1, &ui::CheckTree::stateChange, this,
            [this](ui::TreeNode* node, Qt::CheckState s) { RzCheckTree1StateChange(node, s); });
    connect(RzListView2, &ui::ReportList::checkStateChange, this,
            [this](int row, bool on) { RzListView2CheckStateChange(row, on); });
    connect(RzListView2, &ui::ReportList::columnClick, this,
            [this](int c) { RzListView2ColumnClick(c); });
    connect(RzButton3, &QPushButton::clicked, this, [this] { RzButton3Click(); });
    connect(RzButton4, &QPushButton::clicked, this, [this] { RzButton4Click(); });
    connect(RzButton5, &QPushButton::clicked, this, [this] { RzButton5Click(); });
    connect(RzButton2, &QPushButton::clicked, this, [this] { RzButton2Click(); });
    connect(RzButton1, &QPushButton::clicked, this, [this] { RzButton1Click(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // `Qt::PartiallyChecked` stands for the invert command here, because `RzCheckTree1StateChange`
    // turns it into `Toggle::Invert`.
    const std::pair<const char16_t*, Qt::CheckState> commands[] = {
        {u"Выделить все", Qt::Checked},
        {u"Снять выделение", Qt::Unchecked},
        {u"Инвертировать", Qt::PartiallyChecked}};
    for (const auto& [text, state] : commands)
        connect(PopupMenu1->addAction(QString::fromUtf16(text)), &QAction::triggered, this,
                [this, s = state] {
                    // `menuNode_` stays null until the menu is first opened on a node, and it is
                    // cleared again in `FormActivate`.
                    if (menuNode_) RzCheckTree1StateChange(menuNode_, s);
                });
    connect(RzCheckTree1, &ui::TreeView::nodeContextMenu, this,
            [this](ui::TreeNode* node, const QPoint& pos) { RzCheckTree1ContextPopup(node, pos); });

    // A group line of the panel opens that child of the shown node.
    presentation::SetGroupLineAction(RzPanel2, [this](const QString& text) {
        // The shown node's group texts are worked out again and the clicked line's position is
        // taken as the child's index. A text that is not found, or an index past the node's
        // children, is ignored. `Click()` then runs the click action, which shows that child.
        if (!shown_) return;
        QStringList texts;
        if (const auto* b = shown_->Data().As<TABook>())
            texts = contacts::InfoOf(*b, 1, M1).groupTexts;
        else if (const auto* g = shown_->Data().As<TGroup>())
            texts = contacts::InfoOf(*g, 1, M1).groupTexts;
        const int k = static_cast<int>(texts.indexOf(text));
        if (k < 0 || k >= shown_->Count()) return;
        RzCheckTree1->SetSelected(shown_->Item(k));
        RzCheckTree1->Click();
    });

    const QString caption = QStringLiteral(" ") + ui::ApplicationTitle() +
                            QStringLiteral(" ::  Формирование списка контактов для рассылки");
    setWindowTitle(caption);
    setAccessibleName(caption);
    // Null contacts are skipped, and phones that appear more than once collapse into one entry of
    // the set.
    if (M1)
        for (const auto& c : M1->Contacts)
            if (c) phones_.insert(c->Phon);
    ShowCounter();
    resize(900, 600);
}

void TAConForMForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // `showEvent` runs on every showing, but the tree is built only on the first one.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TAConForMForm::FormActivate() {
    // The progress display lasts for the whole scope, so it stays up while the tree is being
    // built.
    ui::ShellProgress progress(*this, QStringLiteral("Пожалуйста, подождите ..."));
    // These pointers are cleared before `Clear()` because the nodes they point to are about to be
    // destroyed.
    shown_ = nullptr;
    menuNode_ = nullptr;
    RzCheckTree1->Clear();
    // Selects the root and shows it (the click action).
    presentation::AddToRzCheckTree(session_, RzCheckTree1, nullptr, 1, M1);
    SetMarks();
}

ui::ProgressPanel* TAConForMForm::CreateProgressPanel(const QString& caption) {
    return ui::CreateProgressPanel(session_, this, caption);
}

void TAConForMForm::FreeProgressPanel(ui::ProgressPanel* panel) {
    ui::FreeProgressPanel(session_, panel);
}

void TAConForMForm::RzCheckTree1Click() {
    ui::TreeNode* node = RzCheckTree1->Selected();
    // Returning early here also keeps the search filter from being reset when the same node is
    // selected again.
    if (node == shown_) return;
    shown_ = node;
    // The filter is reset first so that the new node's rows are not hidden by the previous node's
    // search text.
    SearchRow->ResetFilter();
    FillList();
    ShowInfo();
}

void TAConForMForm::RzCheckTree1StateChange(ui::TreeNode* node, Qt::CheckState state) {
    // `SetMarks` runs even when `Apply` changed nothing, for example with no mailing or no change
    // of phones. This way the mark the user clicked falls back to what the mailing really holds.
    const std::vector<ContactPtr> below = ContactsBelow(node);
    Apply(below, state == Qt::Checked     ? Toggle::Add
                 : state == Qt::Unchecked ? Toggle::Remove
                                          : Toggle::Invert);
    // The node's own mark too: it shows what the mailing now holds, not the click.
    SetMarks();
}

void TAConForMForm::RzCheckTree1ContextPopup(ui::TreeNode* node, const QPoint& pos) {
    // The point is in viewport coordinates and is mapped to a global position for the popup. The
    // node is remembered for the menu's actions.
    menuNode_ = node;
    PopupMenu1->popup(RzCheckTree1->viewport()->mapToGlobal(pos));
}

void TAConForMForm::RzListView2CheckStateChange(int row, bool checked) {
    // A row whose contact pointer is not in `rowContacts_` is ignored.
    const auto* c = RzListView2->Model().At(row).data.As<TContact>();
    const auto it = rowContacts_.constFind(c);
    if (it == rowContacts_.constEnd()) return;
    Apply({*it}, checked ? Toggle::Add : Toggle::Remove);
}

void TAConForMForm::RzButton3Click() { Apply(ShownContacts(), Toggle::Add); }
void TAConForMForm::RzButton4Click() { Apply(ShownContacts(), Toggle::Remove); }
void TAConForMForm::RzButton5Click() { Apply(ShownContacts(), Toggle::Invert); }

void TAConForMForm::RzButton2Click() {
    // The dialog closes first, so `done` emits the change event before the contacts section opens.
    accept();
    shell_.OpenSection(ui::kContacts);
}

void TAConForMForm::done(int r) {
    QDialog::done(r);
    // `told_` makes sure the event is emitted at most once, even if `done` is called again.
    if (changed_ && !told_) {
        told_ = true;
        emit shell_.Events().mailingsChanged();
    }
}

// Sorting rebuilds the rows without their marks; they are set again from the mailing.
void TAConForMForm::RzListView2ColumnClick(int column) {
    // Only the three columns built in the constructor can be sorted.
    if (column < 0 || column > 2) return;
    ui::SortList(RzListView2, column, kListOptions, this);
    CheckRows();
    SearchRow->DisableMatchButtons();
}

std::vector<ContactPtr> TAConForMForm::ShownContacts() const {
    // A row whose contact is not in `rowContacts_` is skipped.
    std::vector<ContactPtr> out;
    const auto& model = RzListView2->Model();
    out.reserve(static_cast<std::size_t>(model.Count()));
    for (int i = 0; i < model.Count(); ++i) {
        const auto it = rowContacts_.constFind(model.At(i).data.As<TContact>());
        if (it != rowContacts_.constEnd()) out.push_back(*it);
    }
    return out;
}

void TAConForMForm::Apply(const std::vector<ContactPtr>& contacts, Toggle how) {
    // With no mailing, the rows are checked again from `phones_`, which undoes whatever check the
    // user just made.
    if (!M1) {
        CheckRows();
        return;
    }
    // When `ToggleRecipients` reports no change, nothing is redrawn and `changed_` keeps its
    // value.
    if (!messaging::ToggleRecipients(*M1, phones_, contacts, how)) return;
    changed_ = true;
    SetMarks();
    CheckRows();
    ShowCounter();
    ShowInfo();
}

// The shown node's own contacts, checked when their phone is a recipient.
void TAConForMForm::FillList(bool keepSort) {
    // The sorted column is read before the rows are cleared.
    const int sorted = keepSort ? ui::SortedColumn(RzListView2) : -1;
    rowContacts_.clear();
    const ContactList* own = OwnContacts(shown_);
    auto& items = RzListView2->Items();
    items.BeginUpdate();
    items.Clear();
    if (own) {
        rowContacts_.reserve(static_cast<qsizetype>(own->size()));
        for (const ContactPtr& c : *own) {
            if (!c) continue;
            // The contacts are keyed by raw pointer because rows carry only plain pointers to
            // them.
            rowContacts_.insert(c.get(), c);
            presentation::AddToList(*c, RzListView2, 4);
        }
    }
    items.EndUpdate();
    if (sorted >= 0) {
        ui::SortList(RzListView2, sorted, kListOptions, this);
    } else {
        // When the list is unsorted, the sort mark is stripped from the captions: "Телефон*"
        // becomes "Телефон".
        for (int k = 0; k < RzListView2->ColumnCount(); ++k)
            RzListView2->SetColumnCaption(k, RzListView2->ColumnCaption(k).remove(u'*'));
    }
    // Each row's check is then set from `phones_`.
    CheckRows();
    ShowListTitle();
}

void TAConForMForm::CheckRows() {
    auto& model = RzListView2->Model();
    QList<int> differ;
    // Each row's caption is looked up as a phone, and only rows whose check disagrees with
    // `phones_` are collected.
    for (int i = 0; i < model.Count(); ++i)
        if (model.At(i).checked != phones_.contains(model.At(i).caption)) differ.append(i);
    // Many rows at once: one reset of the view instead of one update per row.
    const bool bulk = differ.size() > 500;
    if (bulk) model.BeginUpdate();
    // Only the rows that disagree are flipped, so every row ends up checked exactly when its phone
    // is a recipient.
    for (int i : differ) model.SetChecked(i, !model.At(i).checked);
    if (bulk) model.EndUpdate();
}

namespace {

struct Tally {
    int in = 0;
    int out = 0;
};

}  // namespace

// A node is checked when every contact below it is a recipient, unchecked when none is,
// partially checked otherwise; a node without contacts below it is unchecked.
void TAConForMForm::SetMarks() {
    // A `std::function` is used so the lambda can call itself for child nodes. Null contacts count
    // neither way.
    const std::function<Tally(ui::TreeNode*)> mark = [&](ui::TreeNode* node) {
        Tally t;
        if (const ContactList* own = OwnContacts(node))
            for (const ContactPtr& c : *own)
                if (c) ++(phones_.contains(c->Phon) ? t.in : t.out);
        for (int k = 0; k < node->Count(); ++k) {
            const Tally child = mark(node->Item(k));
            t.in += child.in;
            t.out += child.out;
        }
        // Worked examples: 3 in and 0 out gives Checked; 2 in and 1 out gives PartiallyChecked; 0
        // in and 0 out gives Unchecked.
        const Qt::CheckState s = t.in == 0    ? Qt::Unchecked
                                 : t.out == 0 ? Qt::Checked
                                              : Qt::PartiallyChecked;
        // A node's state is set only when it differs from the current one.
        if (RzCheckTree1->ItemState(node) != s) RzCheckTree1->SetItemState(node, s);
        return t;
    };
    // Each top-level node's tally takes in everything below it, so the root's mark covers every
    // book.
    for (int k = 0; k < RzCheckTree1->topLevelItemCount(); ++k)
        mark(static_cast<ui::TreeNode*>(RzCheckTree1->topLevelItem(k)));
}

// The root lists every book as "Name (contacts / recipients)"; a book or group shows its own
// panel with the count of its recipients.
void TAConForMForm::ShowInfo() {
    // With no node shown, the panel is left empty.
    if (!shown_) {
        ui::FreeChildControls(RzPanel2);
        return;
    }
    if (auto* b = shown_->Data().As<TABook>()) {
        presentation::ShowInfo(*b, RzPanel2, 10, 10, 1, M1);
        return;
    }
    if (auto* g = shown_->Data().As<TGroup>()) {
        presentation::ShowInfo(*g, RzPanel2, 10, 10, 1, M1);
        return;
    }
    QStringList texts;
    for (const auto& b : session_.ABooks) {
        if (!b) continue;
        // With no mailing, each book shows 0 recipients.
        const int in = M1 ? model::getContactsCountInMailing(*b, *M1, 0) : 0;
        texts << b->Name + QStringLiteral(" (") + QString::number(b->getContactsCount()) +
                     QStringLiteral(" / ") + QString::number(in) + u')';
    }
    // The panel is hidden while its lines are rebuilt and shown again once they are placed.
    RzPanel2->hide();
    ui::FreeChildControls(RzPanel2);
    QList<contacts::InfoLine> lines = contacts::GroupLines(texts, 10, RzPanel2->LineWidth() - 30);
    // Book lines are plain text here.
    for (auto& line : lines)
        if (line.role == contacts::LineRole::Group) line.role = contacts::LineRole::Value;
    presentation::PlaceLines(RzPanel2, lines, 10);
    RzPanel2->show();
}

void TAConForMForm::ShowCounter() {
    RzLabel3->setText(QStringLiteral("Адресатов в рассылке: ") +
                      QString::number(M1 ? static_cast<int>(M1->Contacts.size()) : 0));
}

void TAConForMForm::ShowListTitle() {
    // The list's accessible name is the trimmed title, for example "Контакты [3]:".
    RzGroupBox1->setTitle(ListTitle(RzListView2->Items().Count()));
    RzListView2->setAccessibleName(RzGroupBox1->title().trimmed());
}
