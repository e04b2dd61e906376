/*
 * Builds and drives the contacts section: a tree of books and groups with a summary panel, the
 * selected node's contacts in a list, and the menus and buttons that edit, copy, move, delete and
 * blacklist them. The tree click handler fills the panel and list for the selected node and
 * records it in shown_. Selected returns a book or group only while the tree selection still
 * matches shown_. Edits call ContactsChanged and MailingsChanged to notify other sections through
 * the shell's events, and emitting_ keeps this page from rebuilding its own tree in reply.
 */
#include "contacts/forms/ContactsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QSet>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "contacts/ContactTransfer.h"
#include "contacts/Presentation.h"
#include "model/Blacklist.h"
#include "model/GroupWalk.h"
#include "model/MailingRecipients.h"
#include "model/TSession.h"
#include "ui/Hint.h"
#include "ui/IconList.h"
#include "ui/LabelLines.h"
#include "ui/MenuItems.h"
#include "ui/ProgressPanel.h"
#include "ui/ShellProgress.h"
#include "ui/Tag.h"
#include "ui/forms/ContactLists.h"
#include "ui/forms/InfoPresentation.h"
#include "ui/forms/ListPresentation.h"
#include "ui/forms/TreePresentation.h"

namespace {

// Shown in place of the list and buttons when the root node is selected.
const QString kHolderCaption = QStringLiteral("Необходимо выбрать адресную книгу или группу");
// Two backslashes: the separator placed between book and group names in the copy and move menu
// captions.
const QString kPathSeparator = QStringLiteral("\\\\");
// Sub-item 1 of the contact list's rows is their position, found by searches.
const ui::ListOptions kListOptions{ui::ListOptions::SubItem1::RowNumber};

// The book or group a tree node or a menu item refers to.
contacts::BookOrGroup Of(const ui::Attached& a) { return {a.As<TABook>(), a.As<TGroup>()}; }

// A menu caption that shows `name` as it is ("&" is not a mnemonic).
QString MenuCaption(const QString& name) {
    // Example: "Tom & Co" becomes "Tom && Co", which the menu draws as "Tom & Co" with no shortcut
    // letter.
    QString s = name;
    return s.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

ContactsPage::ContactsPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet2"), QStringLiteral("RzPanel18"),
                      QStringLiteral("Bevel3"), QStringLiteral("Контакты"),
                      QStringLiteral("Адресные книги, группы и контакты: ввод, поиск, импорт и "
                                     "экспорт"),
                      parent),
      session_(session),
      shell_(shell) {
    // Controls come first: CheckControls reads toolButtons_, which BuildControls creates.
    BuildControls();
    BuildMenus();
    CheckControls();

    // A contactsChanged this page emitted itself is ignored, because ContactsChanged sets
    // emitting_ around the emit; one from another section rebuilds the tree.
    connect(&shell_.Events(), &ui::ShellEvents::contactsChanged, this, [this] {
        if (!emitting_) FillContactsTree();
    });
    // Blacklist changes only affect icons, so the listed rows are re-imaged in place without a
    // reload.
    connect(&shell_.Events(), &ui::ShellEvents::blacklistChanged, this,
            [this] { UpdateContactStatus1(); });
}

void ContactsPage::BuildControls() {
    auto* row = new QHBoxLayout;

    // Left: tool buttons, the tree, the information panel.
    auto* left = new QWidget(this);
    left->setObjectName(QStringLiteral("RzPanel19"));
    left->setMinimumWidth(230);
    left->setMaximumWidth(320);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    auto* toolbar = new QWidget(left);
    toolbar->setObjectName(QStringLiteral("RzToolbar1"));
    auto* toolLayout = new QHBoxLayout(toolbar);
    toolLayout->setContentsMargins(0, 0, 0, 0);
    toolLayout->setSpacing(2);
    const struct {
        const char* name;
        const char* hint;
        QStyle::StandardPixmap icon;
    } tools[] = {
        {"RzToolButton1", "Добавить новую адресную книгу", QStyle::SP_FileDialogNewFolder},
        {"RzToolButton2", "Добавить новую группу", QStyle::SP_FileDialogListView},
        {"RzToolButton3", "Изменить", QStyle::SP_FileDialogDetailedView},
        {"RzToolButton4", "Удалить", QStyle::SP_DialogDiscardButton},
    };
    // The four tools act, in order, as new book, new group, edit node and delete node.
    for (int i = 0; i < 4; ++i) {
        auto* b = new QToolButton(toolbar);
        b->setObjectName(QString::fromLatin1(tools[i].name));
        ui::SetHint(b, QString::fromUtf8(tools[i].hint));
        b->setIcon(style()->standardIcon(tools[i].icon));
        b->setAutoRaise(true);
        toolLayout->addWidget(b);
        toolButtons_[i] = b;
    }
    toolLayout->addStretch(1);
    connect(toolButtons_[0], &QToolButton::clicked, this, [this] { RzButton3Click(); });
    connect(toolButtons_[1], &QToolButton::clicked, this, [this] { N34Click(); });
    connect(toolButtons_[2], &QToolButton::clicked, this, [this] { RzToolButton3Click(); });
    connect(toolButtons_[3], &QToolButton::clicked, this, [this] { RzToolButton4Click(); });
    leftLayout->addWidget(toolbar);

    tree_ = new ui::TreeView(left);
    tree_->setObjectName(QStringLiteral("RzTreeView2"));
    tree_->setAccessibleName(QStringLiteral("Адресные книги и группы"));
    tree_->header()->hide();
    // Long book and group names scroll sideways instead of being cut with an ellipsis.
    tree_->header()->setStretchLastSection(false);
    tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tree_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tag -1 means no node recorded; RzTreeView2Click stores the selected node's absolute index
    // here.
    ui::SetTag(tree_, -1);
    leftLayout->addWidget(tree_, 3);
    connect(tree_, &ui::TreeView::clickAction, this, [this] { RzTreeView2Click(); });
    // Commands act on the selected node: whatever selects another one (arrow keys, a right
    // click, code) shows it first.
    connect(tree_, &ui::TreeView::selectionChange, this, [this] { RzTreeView2Click(); });
    connect(
        tree_, &ui::TreeView::nodeContextMenu, this,
        [this](ui::TreeNode* node, const QPoint& pos) { RzTreeView2NodeContextMenu(node, pos); });
    connect(tree_, &ui::TreeView::keyDown, this, [this](QKeyEvent* e) { TreeKeyDown(e); });

    infoBox_ = new QGroupBox(QStringLiteral(" Краткая информация: "), left);
    infoBox_->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* infoLayout = new QVBoxLayout(infoBox_);
    infoLayout->setContentsMargins(2, 2, 2, 2);
    panel_ = new ui::InfoPanel(infoBox_);
    panel_->setObjectName(QStringLiteral("ScrollBox3"));
    panel_->setAccessibleName(QStringLiteral("Краткая информация"));
    ui::SetTag(panel_, -1);
    // Clicking a group line in the panel selects the tree node with the same text.
    presentation::SetGroupLineAction(panel_, [this](const QString& text) { LabelClick(text); });
    // The panel's resizes are watched by eventFilter so its lines can be laid out again at the new
    // width.
    panel_->installEventFilter(this);
    infoLayout->addWidget(panel_);
    leftLayout->addWidget(infoBox_, 2);
    row->addWidget(left);

    // Right: the contact list in its frame, the buttons and the search row under it.
    listBox_ = new QGroupBox(this);
    listBox_->setObjectName(QStringLiteral("RzGroupBox13"));
    auto* boxLayout = new QVBoxLayout(listBox_);
    boxLayout->setContentsMargins(4, 4, 4, 4);
    listHolder_ = new QWidget(listBox_);
    listHolder_->setObjectName(QStringLiteral("RzPanel1"));
    auto* holderLayout = new QVBoxLayout(listHolder_);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    holderCaption_ = new QLabel(kHolderCaption, listHolder_);
    holderCaption_->setObjectName(QStringLiteral("RzPanel1Caption"));
    holderCaption_->setAlignment(Qt::AlignCenter);
    holderCaption_->setWordWrap(true);
    holderCaption_->hide();
    holderLayout->addWidget(holderCaption_, 1);

    list_ = new ui::ReportList(listHolder_);
    list_->setObjectName(QStringLiteral("RzListView1"));
    list_->setAccessibleName(QStringLiteral("Контакты"));
    list_->AddColumn(QStringLiteral("Телефон"), 140);
    list_->AddColumn(QStringLiteral("Фамилия, Имя и Отчество"));
    list_->SetMultiSelect(true);
    list_->SetRowSelect(true);
    list_->Model().SetImages(&ui::IconList::Shared());
    list_->setContextMenuPolicy(Qt::CustomContextMenu);
    holderLayout->addWidget(list_, 1);
    boxLayout->addWidget(listHolder_, 1);
    connect(list_, &ui::ReportList::selectionChange, this, [this] { RzListView1SelectItem(); });
    connect(list_, &ui::ReportList::columnClick, this,
            [this](int column) { RzListView1ColumnClick(column); });
    connect(list_, &ui::ReportList::itemDblClick, this, [this] { RzButton1Click(); });
    connect(list_, &ui::ReportList::keyDown, this, [this](QKeyEvent* e) { ListKeyDown(e); });
    connect(list_, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // Items are enabled for the current selection before the menu opens.
        PopupMenu1Popup();
        listMenu_->exec(list_->viewport()->mapToGlobal(pos));
    });

    buttonPanel_ = new QWidget(listBox_);
    buttonPanel_->setObjectName(QStringLiteral("RzPanel11"));
    auto* buttons = new QHBoxLayout(buttonPanel_);
    buttons->setContentsMargins(0, 0, 0, 0);
    auto button = [&](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, buttonPanel_);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    addButton_ = button("RzButton3", QStringLiteral("Добавить"));
    QFont bold = addButton_->font();
    bold.setBold(true);
    addButton_->setFont(bold);
    editButton_ = button("RzButton1", QStringLiteral("Изменить"));
    deleteButton_ = button("RzButton2", QStringLiteral("Удалить"));
    // Edit starts disabled; RzListView1SelectItem enables it only when exactly one row is
    // selected.
    editButton_->setEnabled(false);
    connect(addButton_, &QPushButton::clicked, this, [this] { N33Click(); });
    connect(editButton_, &QPushButton::clicked, this, [this] { RzButton1Click(); });
    connect(deleteButton_, &QPushButton::clicked, this, [this] { RzButton2Click(); });
    buttons->addSpacing(12);
    // The search bar filters list_ in place; a reload refills it from the selected node, and after
    // a filter the caption count is refreshed.
    search_ = sharedforms::ContactSearchBar(list_, &shell_, buttonPanel_);
    search_->SetReload([this] { ReloadList(); });
    search_->SetAfterFilter([this] { SetListCaption(); });
    buttons->addWidget(search_, 1);
    boxLayout->addWidget(buttonPanel_);
    row->addWidget(listBox_, 1);

    Body()->addLayout(row, 1);
    SetListCaption();
}

bool ContactsPage::eventFilter(QObject* watched, QEvent* e) {
    // Resizes are coalesced: only a resize that changes the line width while no redraw is pending
    // schedules one, and redrawPending_ blocks further ones until RedrawPanel runs on the next
    // event-loop pass.
    if (watched == panel_ && e->type() == QEvent::Resize && !redrawPending_ &&
        panel_->LineWidth() != panelWidth_) {
        redrawPending_ = true;
        QTimer::singleShot(0, this, [this] { RedrawPanel(); });
    }
    // The event is always passed on; the filter never consumes it.
    return ui::SectionPage::eventFilter(watched, e);
}

void ContactsPage::RedrawPanel() {
    redrawPending_ = false;
    // Recording the width stops a later resize at the same width from scheduling another redraw.
    panelWidth_ = panel_->LineWidth();
    ui::TreeNode* node = tree_->Selected();
    if (!node) return;
    // The root's panel is the book list the click handler builds, so a click rebuilds it at the
    // new width.
    if (node->Level() == 0) {
        tree_->Click();
        return;
    }
    // Only a shown book or group is redrawn; before anything is shown there is nothing to lay out
    // again.
    if (const contacts::BookOrGroup shown = Of(shown_))
        shown.Visit([this](auto& x) { presentation::ShowInfo(x, panel_, 5, 10, 0, nullptr); });
}

void ContactsPage::BuildMenus() {
    // Main menu commands; import, export and backup become available with their features.
    Offer(ui::MakeAction(this, "N6", QStringLiteral("Создать"), [this] { RzButton3Click(); }));
    Offer(ui::MakeAction(this, "N10", QStringLiteral("Создать"), [this] { N34Click(); }));
    Offer(ui::MakeAction(this, "N12", QStringLiteral("Создать"), [this] { N33Click(); }));
    Offer(ui::MakeAction(this, "N13", QStringLiteral("Microsoft Excel (.csv)"),
                         [this] { N13Click(); }));
    Offer(ui::MakeAction(this, "N8", QStringLiteral("Drobnik 3.x"), [this] { N8Click(); }));
    // The vCard items of the main menu act on the selected book or group: off until one is.
    Offer(ui::MakeAction(this, "vCard5", QStringLiteral("vCard 3.0"), [this] { vCardImport(); }))
        ->setEnabled(false);
    Offer(ui::MakeAction(this, "N14", QStringLiteral("Microsoft Excel (.xls)"),
                         [this] { workbookExport_.Run(Selected(), false); }));
    Offer(ui::MakeAction(this, "vCard6", QStringLiteral("vCard 3.0"), [this] { vCardExport1(); }))
        ->setEnabled(false);
    Offer(ui::MakeAction(this, "N30", QStringLiteral("Сохранить в облако"), [this] { N30Click(); }));
    Offer(ui::MakeAction(this, "N31", QStringLiteral("Восстановить из облака"),
                         [this] { N31Click(); }));

    listMenu_ = ui::MakePopupMenu(this, "PopupMenu1");  // contacts list
    ui::AddItem(listMenu_, "MenuItem14", QStringLiteral("Добавить контакт"),
                [this] { N33Click(); });
    ui::AddItem(listMenu_, "MenuItem15", QStringLiteral("Изменить"), [this] { RzButton1Click(); });
    copyMenu_ = ui::AddSubmenu(listMenu_, "MenuItem17", QStringLiteral("Копировать контакты в"));
    moveMenu_ = ui::AddSubmenu(listMenu_, "MenuItem18", QStringLiteral("Переместить контакты в"));
    copyMenu_->menuAction()->setEnabled(false);
    moveMenu_->menuAction()->setEnabled(false);
    // Both submenus share one handler; the tag each action gets in BuildDestinationMenus (0 copy,
    // 1 move) tells them apart.
    for (QMenu* m : {copyMenu_, moveMenu_})
        connect(m, &QMenu::triggered, this, [this](QAction* a) { PopupMenuItemClick(a); });
    ui::AddItem(listMenu_, "MenuItem16", QStringLiteral("Удалить"), [this] { RzButton2Click(); });
    QMenu* listImport =
        ui::AddSubmenu(listMenu_, "MenuItem19", QStringLiteral("Импортировать контакты"));
    ui::AddItem(listImport, "MenuItem20", QStringLiteral("Microsoft Excel"), [this] { N13Click(); });
    ui::AddItem(listImport, "vCard3", QStringLiteral("vCard"), [this] { vCardImport(); });
    QMenu* listExport =
        ui::AddSubmenu(listMenu_, "MenuItem21", QStringLiteral("Экспортировать контакты"));
    ui::AddItem(listExport, "MenuItem22", QStringLiteral("Microsoft Excel"),
                [this] { workbookExport_.Run(Selected(), true); });
    ui::AddItem(listExport, "vCard2", QStringLiteral("vCard"), [this] { vCardExport(); });
    ui::AddItem(listMenu_, "N24", QStringLiteral("Добавить в черный список"),
                [this] { N24Click(); });
    ui::AddItem(listMenu_, "N25", QStringLiteral("Удалить из черного списка"),
                [this] { N25Click(); });

    treeMenu_ = ui::MakePopupMenu(this, "PopupMenu5");  // address book tree
    ui::AddItem(treeMenu_, "N29", QStringLiteral("Добавить адресную книгу"),
                [this] { RzButton3Click(); });
    ui::AddItem(treeMenu_, "MenuItem3", QStringLiteral("Добавить группу"), [this] { N34Click(); });
    ui::AddItem(treeMenu_, "MenuItem4", QStringLiteral("Добавить контакт"), [this] { N33Click(); });
    ui::AddItem(treeMenu_, "MenuItem6", QStringLiteral("Изменить"),
                [this] { RzToolButton3Click(); });
    ui::AddItem(treeMenu_, "MenuItem7", QStringLiteral("Удалить"),
                [this] { RzToolButton4Click(); });
    QMenu* treeImport =
        ui::AddSubmenu(treeMenu_, "MenuItem10", QStringLiteral("Импортировать контакты"));
    ui::AddItem(treeImport, "MenuItem11", QStringLiteral("Microsoft Excel"), [this] { N13Click(); });
    // This import item exists but stays hidden in the tree menu.
    ui::AddItem(treeImport, "MenuItem12", QStringLiteral("Drobnik 3.x"), [this] { N8Click(); })
        ->setVisible(false);
    ui::AddItem(treeImport, "vCard1", QStringLiteral("vCard"), [this] { vCardImport(); });
    QMenu* treeExport =
        ui::AddSubmenu(treeMenu_, "MenuItem13", QStringLiteral("Экспортировать контакты"));
    ui::AddItem(treeExport, "MenuItem23", QStringLiteral("Microsoft Excel"),
                [this] { workbookExport_.Run(Selected(), true); });
    ui::AddItem(treeExport, "vCard4", QStringLiteral("vCard"), [this] { vCardExport1(); });

    addMenu_ = ui::MakePopupMenu(this, "PopupMenu2");
    ui::AddItem(addMenu_, "N21", QStringLiteral("Группу"), [this] { N34Click(); });
    ui::AddItem(addMenu_, "N23", QStringLiteral("Контакт"), [this] { N33Click(); });
}

void ContactsPage::FillContactsTree() {
    // The shown object may be gone: forget it, so the selection is shown afresh.
    shown_ = {};
    // The panel tag is cleared along with shown_ so nothing refers to a node the rebuild may
    // remove.
    ui::SetTag(panel_, -1);
    presentation::AddToTreeView(session_, tree_, 1);
}

void ContactsPage::ContactsChanged() {
    // The emit is synchronous within this thread, so emitting_ is set exactly while this page's
    // own handler runs and makes it skip the rebuild.
    emitting_ = true;
    emit shell_.Events().contactsChanged();
    emitting_ = false;
}

void ContactsPage::MailingsChanged() { emit shell_.Events().mailingsChanged(); }

contacts::BookOrGroup ContactsPage::Selected() const {
    ui::TreeNode* node = tree_->Selected();
    // A node whose data differs from shown_ yields an empty value, so commands never act on an
    // object whose contacts are not the ones listed.
    return node && node->Level() >= 1 && node->Data() == shown_ ? Of(node->Data())
                                                                : contacts::BookOrGroup{};
}

std::vector<TContact*> ContactsPage::SelectedContacts() const {
    std::vector<TContact*> rows;
    for (int i : list_->SelectedIndexes())
        if (TContact* c = list_->Model().At(i).data.As<TContact>()) rows.push_back(c);
    return rows;
}

int ContactsPage::CheckControls() {
    const bool any = !session_.ABooks.empty();
    // Index 0, the new-book tool, stays enabled; new group, edit and delete need at least one
    // book.
    for (int i = 1; i < 4; ++i) toolButtons_[i]->setEnabled(any);
    return 0;
}

void ContactsPage::SetListCaption() {
    // Example: 12 rows give the title " Контакты [12]: ".
    listBox_->setTitle(QStringLiteral(" Контакты [") + QString::number(list_->Items().Count()) +
                       QStringLiteral("]: "));
}

void ContactsPage::ShowList(bool shown) {
    list_->setVisible(shown);
    buttonPanel_->setVisible(shown);
    holderCaption_->setVisible(!shown);
}

void ContactsPage::ReloadList() {
    const contacts::BookOrGroup selected = Selected();
    // Without a shown book or group there is nothing to reload.
    if (!selected) return;
    selected.Visit([this](auto& x) { presentation::ShowInfoInList(x, list_, 2); });
    const int sorted = ui::SortedColumn(list_);
    // A sort by the phone or name column is applied again after the refill; any other state keeps
    // the load order.
    if (sorted == 0 || sorted == 1) ui::SortList(list_, sorted, kListOptions, &shell_);
    // Numbering comes last so the hidden row numbers that searches use follow the final order.
    ui::NumberRows(list_);
}

void ContactsPage::RzTreeView2Click() {
    CheckControls();
    ui::TreeNode* node = tree_->Selected();
    if (!node) return;
    ui::SetTag(tree_, node->AbsoluteIndex());
    // The root shows every book as a panel line and hides the list; the main menu's vCard items
    // are disabled because no book or group is selected.
    if (node->Level() == 0) {
        for (QAction* a : OfferedActions())
            if (a->objectName().startsWith(u"vCard")) a->setEnabled(false);
        ui::SetTag(tree_, -1);
        ui::SetTag(panel_, -1);
        shown_ = {};
        list_->Items().Clear();
        ui::FreeChildControls(panel_);
        infoBox_->setTitle(QStringLiteral(" Краткая информация: "));
        QStringList books;
        for (const auto& b : session_.ABooks)
            if (b) books << contacts::NodeText(*b);
        // Example: with a panel line width of 250 the book lines start at 15 and are 220 wide.
        QList<contacts::InfoLine> lines = contacts::GroupLines(books, 15, panel_->LineWidth() - 30);
        presentation::PlaceLines(panel_, lines, 5);
        ShowList(false);
    } else {
        const contacts::BookOrGroup clicked = Of(node->Data());
        if (!clicked) return;
        for (QAction* a : OfferedActions())
            if (a->objectName().startsWith(u"vCard")) a->setEnabled(true);
        // A click on the node already shown only refreshes the panel values; the list, filter and
        // sort are kept as they are.
        if (shown_ == node->Data()) {
            clicked.Visit([this](auto& x) { presentation::UpdateInfo(x, panel_, 0, nullptr); });
        } else {
            // A different node clears the search filter before its contacts are loaded.
            search_->ResetFilter();
            infoBox_->setTitle(clicked.book ? QStringLiteral(" Информация об адресной книге: ")
                                            : QStringLiteral(" Информация о группе: "));
            // The progress indicator lives until the end of this block, covering the panel and
            // list loading.
            ui::ShellProgress progress(shell_, QStringLiteral("Загрузка данных ..."));
            clicked.Visit([this](auto& x) {
                presentation::ShowInfo(x, panel_, 5, 10, 0, nullptr);
                presentation::ShowInfoInList(x, list_, 2);
            });
            const int sorted = ui::SortedColumn(list_);
            if (sorted == 0 || sorted == 1) ui::SortList(list_, sorted, kListOptions, &shell_);
            ui::SetTag(panel_, node->AbsoluteIndex());
            // shown_ is set only after loading, so from here on Selected returns this node.
            shown_ = node->Data();
        }
        ShowList(true);
    }
    SetListCaption();
    ui::NumberRows(list_);
}

void ContactsPage::RzTreeView2NodeContextMenu(ui::TreeNode* node, const QPoint& pos) {
    if (!node) return;
    // Selecting the node first makes selectionChange show it, so the menu's commands act on the
    // right-clicked node.
    tree_->SetSelected(node);
    PopupMenu5Popup();
    treeMenu_->exec(tree_->viewport()->mapToGlobal(pos));
}

void ContactsPage::TreeKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) {
        e->accept();
        RzToolButton3Click();
    } else if (e->key() == Qt::Key_Delete) {
        e->accept();
        RzToolButton4Click();
    }
}

void ContactsPage::ListKeyDown(QKeyEvent* e) {
    if (e->key() == Qt::Key_Insert) {
        e->accept();
        N33Click();
    } else if (e->key() == Qt::Key_Space) {
        e->accept();
        RzButton1Click();
    } else if (e->key() == Qt::Key_Delete) {
        e->accept();
        RzButton2Click();
    } else if (e->key() == Qt::Key_A && (e->modifiers() & Qt::ControlModifier)) {
        e->accept();
        list_->SelectAll();
    }
}

void ContactsPage::RzButton3Click() {
    ShowBookForm(nullptr);
    CheckControls();
    tree_->setFocus();
}

void ContactsPage::N34Click() {
    ui::TreeNode* node = tree_->Selected();
    // Groups are added under a book or group, never under the root.
    if (!node || node->Level() == 0) return;
    if (const contacts::BookOrGroup selected = Selected())
        ShowGroupForm(-1, selected.book, selected.group, nullptr);
    tree_->setFocus();
}

void ContactsPage::N33Click() {
    list_->ClearSelection();
    if (const contacts::BookOrGroup selected = Selected()) {
        ShowContactForm(-1, selected.book, selected.group, nullptr);
        ui::NumberRows(list_);  // the new row's hidden number, found by searches
        // Node captions carry contact counts, so they are refreshed after the new contact.
        RefreshNodeTexts();
        // The panel is refreshed in place with the new count rather than rebuilt.
        selected.Visit([this](auto& x) { presentation::UpdateInfo(x, panel_, 0, nullptr); });
    }
    SetListCaption();
    list_->setFocus();
}

void ContactsPage::RzToolButton3Click() {
    ui::TreeNode* node = tree_->Selected();
    if (!node || node->Level() == 0) return;
    // The group's position among its parent's children goes to the group form together with the
    // parent book or group.
    const int position = node->Parent() ? node->Parent()->indexOfChild(node) : 0;
    const contacts::BookOrGroup selected = Selected();
    if (selected.book) {
        ShowBookForm(selected.book);
    } else if (selected.group) {
        const contacts::BookOrGroup parent = Of(node->Parent()->Data());
        ShowGroupForm(position, parent.book, parent.group, selected.group);
    }
    tree_->setFocus();
}

void ContactsPage::RzToolButton4Click() {
    if (const contacts::BookOrGroup selected = Selected()) {
        const QString question = (selected.book ? QStringLiteral("0=Удалить адресную книгу: ")
                                                : QStringLiteral("0=Удалить группу: ")) +
                                 selected.Visit([](const auto& x) { return x.Name; }) + u'?';
        // The tree, mailings and other sections are refreshed only when the user confirmed and the
        // deletion reports that something was deleted.
        if (shell_.MMessageBox(1, 1, question) == 0 &&
            contacts::DeleteBookOrGroup(session_, selected).deleted) {
            FillContactsTree();
            MailingsChanged();
            ContactsChanged();
        }
    }
    tree_->setFocus();
    CheckControls();
}

void ContactsPage::RzButton1Click() {
    if (list_->SelCount() == 0) return;
    TContact* c = list_->Selected().Data().As<TContact>();
    if (!c) return;
    const contacts::BookOrGroup selected = Selected();
    if (!selected) return;
    // The form gets the contact's position in the object's list, looked up by its phone.
    const int tag = selected.Visit([c](const auto& x) { return x.IndexOfName(c->Phon, 3); });
    ShowContactForm(tag, selected.book, selected.group, c);
}

void ContactsPage::RzButton2Click() {
    const QList<int> rows = list_->SelectedIndexes();
    const contacts::BookOrGroup selected = Selected();
    if (!rows.isEmpty() && selected) {
        QStringList phones;
        // The captions are the phones; they are collected before any row is deleted, and
        // DeleteContacts removes contacts by them.
        for (int i : rows) phones << list_->Items()[i].Caption();
        const QString question =
            rows.size() == 1 ? QStringLiteral("0=Вы действительно желаете удалить контакт: ") +
                                   phones.first() + QStringLiteral(" ?")
                             : QStringLiteral("0=Вы действительно желаете удалить контакты: ") +
                                   phones.first() + QStringLiteral(" ...\r\n0=(всего ") +
                                   QString::number(rows.size()) + QStringLiteral(") ?");
        if (shell_.MMessageBox(1, 1, question) == 0) {
            contacts::DeleteContacts(session_, *selected.Contacts(), phones);
            selected.Visit([this](auto& x) { presentation::UpdateInfo(x, panel_, 0, nullptr); });
            if (ui::TreeNode* node = tree_->Selected())
                node->SetText(selected.Visit([](const auto& x) { return contacts::NodeText(x); }));
            // Example: deleting rows 4 and 5 of 6 leaves 4 rows, and the selection goes to min(4,
            // 3) = 3, the new last row.
            const int first = rows.first();
            list_->Items().Delete(rows);
            ui::NumberRows(list_);  // the hidden numbers follow the rows' new positions
            const int count = list_->Items().Count();
            if (count > 0) list_->SetItemIndex(std::min(first, count - 1));
            list_->setFocus();
            MailingsChanged();
            ContactsChanged();
        }
    }
    // Captions and the list title are refreshed on every path, including a declined question.
    RefreshNodeTexts();
    SetListCaption();
}

void ContactsPage::BuildDestinationMenus() {
    copyMenu_->clear();
    moveMenu_->clear();
    destinations_.clear();
    const QIcon bookIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon groupIcon = style()->standardIcon(QStyle::SP_FileIcon);
    auto add = [&](const QString& caption, ui::Attached target, const QIcon& icon) {
        // Each destination gets one index into destinations_, shared by its copy item (tag 0) and
        // its move item (tag 1); PopupMenuItemClick reads that index back from the action's data.
        const int index = static_cast<int>(destinations_.size());
        destinations_.push_back(target);
        for (int tag : {0, 1}) {
            QMenu* menu = tag == 0 ? copyMenu_ : moveMenu_;
            QAction* a = menu->addAction(icon, MenuCaption(caption));
            a->setData(index);
            ui::SetTag(a, tag);
        }
    };
    // Depth first, in list order: a book, then each of its groups at any depth by path.
    for (const auto& b : session_.ABooks) {
        if (!b) continue;
        add(b->Name, b.get(), bookIcon);
        model::ForEachGroupPath(b->Groups, b->Name, kPathSeparator,
                                [&](TGroup& g, const QString& path) { add(path, &g, groupIcon); });
    }
    // A submenu with no destination stays disabled instead of opening empty.
    copyMenu_->menuAction()->setEnabled(!copyMenu_->isEmpty());
    moveMenu_->menuAction()->setEnabled(!moveMenu_->isEmpty());
}

void ContactsPage::PopupMenuItemClick(QAction* item) {
    if (!item) return;
    const bool move = ui::Tag(item) == 1;
    const int index = item->data().toInt();
    if (shell_.MMessageBox(
            1, 1,
            QStringLiteral("0=") +
                (move ? QStringLiteral("Вы действительно желаете переместить контакт(ы)?")
                      : QStringLiteral("Вы действительно желаете скопировать контакт(ы)?"))) != 0)
        return;
    int count = 0;
    bool failed = false;
    {
        ui::ShellProgress progress(
            shell_, move ? QStringLiteral("Перемещение ...") : QStringLiteral("Копирование ..."));
        // An index outside destinations_ gives no destination list, and the operation ends in the
        // error message.
        ContactList* destination =
            index >= 0 && index < static_cast<int>(destinations_.size())
                ? Of(destinations_[static_cast<std::size_t>(index)]).Contacts()
                : nullptr;
        ContactList* source = Selected().Contacts();
        if (!destination || !source) {
            failed = true;
        } else {
            const QSet<QString> blacklisted = blacklist::BlacklistedPhones(session_);
            // The selected rows are read before CopyContacts changes any list, so they can be
            // matched against the moved contacts afterwards.
            const QList<int> rows = list_->SelectedIndexes();
            std::vector<const TContact*> moved;
            count = contacts::CopyContacts(SelectedContacts(), *source, *destination, move,
                                           blacklisted, &moved);
            // On a move only rows whose contacts CopyContacts reports as moved are removed, so
            // contacts left in the source stay listed; the tree click then refreshes the panel.
            if (move) {
                // The rows whose contacts left the source.
                const QSet<const TContact*> left(moved.begin(), moved.end());
                QList<int> gone;
                for (int i : rows)
                    if (left.contains(list_->Model().At(i).data.As<TContact>())) gone << i;
                list_->Items().Delete(gone);
                SetListCaption();
                tree_->Click();
            }
        }
    }
    RefreshNodeTexts();
    if (failed) {
        shell_.MMessageBox(2, 0, QStringLiteral("255=Извините, произошла ошибка"));
        return;
    }
    // Other sections are told only after a successful copy or move.
    ContactsChanged();
    shell_.MMessageBox(0, 0, QStringLiteral("0=Обработанно контактов: ") + QString::number(count));
}

void ContactsPage::RzListView1SelectItem() { editButton_->setEnabled(list_->SelCount() == 1); }

void ContactsPage::RzListView1ColumnClick(int column) {
    search_->DisableMatchButtons();
    if (column == 0 || column == 1) ui::SortList(list_, column, kListOptions, &shell_);
}

void ContactsPage::N24Click() {
    const std::vector<TContact*> rows = SelectedContacts();
    if (rows.empty()) return;
    // The first selected contact's phone is passed with true; the blacklistChanged emit reaches
    // this page's own connection, which re-images the list.
    blacklist::SetBlacklisted(session_, rows.front()->Phon, true);
    emit shell_.Events().blacklistChanged();
    MailingsChanged();
}

void ContactsPage::N25Click() {
    const std::vector<TContact*> rows = SelectedContacts();
    if (rows.empty()) return;
    // The same path as adding, with false, so the icons return to their phone and Status slots.
    blacklist::SetBlacklisted(session_, rows.front()->Phon, false);
    emit shell_.Events().blacklistChanged();
    MailingsChanged();
}

void ContactsPage::UpdateContactStatus1() {
    ui::ReportListModel& model = list_->Model();
    // Only image indexes change; row order, text and selection are kept.
    for (int i = 0; i < model.Count(); ++i)
        if (const TContact* c = model.At(i).data.As<TContact>())
            model.SetImageIndex(i, contacts::ContactImage(*c));
}

void ContactsPage::PopupMenu5Popup() {
    // Everything is disabled first, so only the items this method turns back on are available.
    for (QAction* a : treeMenu_->actions()) a->setEnabled(false);
    auto item = [this](const char* name) {
        return treeMenu_->findChild<QAction*>(QString::fromLatin1(name));
    };
    ui::TreeNode* node = tree_->Selected();
    if (!node) return;
    if (node->Level() == 0) {
        // The root only allows adding a book.
        item("N29")->setEnabled(true);
        return;
    }
    // Every node below the root is a book or a group: contacts can be imported into it.
    for (const char* name : {"MenuItem3", "MenuItem4", "MenuItem6", "MenuItem7", "MenuItem10"})
        item(name)->setEnabled(true);
    // Export writes the object's own contacts: only when it has some.
    const contacts::BookOrGroup object = Of(node->Data());
    item("MenuItem13")->setEnabled(object && !object.Contacts()->empty());
}

void ContactsPage::PopupMenu1Popup() {
    for (QAction* a : listMenu_->actions()) a->setEnabled(false);
    auto item = [this](const char* name) -> QAction* {
        // Searched among the menu's own actions, which include the entries of submenus such as
        // MenuItem19 and MenuItem21.
        for (QAction* a : listMenu_->actions())
            if (a->objectName() == QLatin1String(name)) return a;
        return nullptr;
    };
    item("MenuItem14")->setEnabled(true);
    item("MenuItem19")->setEnabled(true);
    // Without a selection only adding and importing stay enabled.
    if (list_->SelCount() == 0) return;
    item("MenuItem15")->setEnabled(true);
    item("MenuItem16")->setEnabled(true);
    item("MenuItem21")->setEnabled(true);
    // The copy and move submenus are rebuilt on each popup, so they list the books and groups as
    // they are now.
    BuildDestinationMenus();
    const TContact* first = SelectedContacts().empty() ? nullptr : SelectedContacts().front();
    // The first selected contact decides: Status1 1 offers removal from the blacklist, any other
    // value offers adding.
    if (first) item(first->Status1 == 1 ? "N25" : "N24")->setEnabled(true);
}

void ContactsPage::RefreshNodeTexts() { presentation::RefreshNodeTexts(tree_); }

void ContactsPage::LabelClick(const QString& text) {
    // Every node whose text equals the clicked line is selected and clicked in turn; with several
    // equal texts the last one stays selected.
    for (int i = 0; i < tree_->Count(); ++i) {
        ui::TreeNode* node = tree_->Item(i);
        if (node->Text() != text) continue;
        tree_->SetSelected(node);
        tree_->Click();
    }
}
