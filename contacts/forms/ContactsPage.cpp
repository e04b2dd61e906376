#include "contacts/forms/ContactsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>

#include "contacts/forms/TreePresentation.h"
#include "ui/MenuItems.h"

ContactsPage::ContactsPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet2"), QStringLiteral("RzPanel18"),
                      QStringLiteral("Bevel3"), QStringLiteral("Контакты"),
                      QStringLiteral("Адресные книги, группы и контакты: ввод, поиск, импорт и "
                                     "экспорт"),
                      parent),
      session_(session),
      shell_(shell) {
    auto* row = new QHBoxLayout;
    tree_ = new ui::TreeView(this);
    tree_->setObjectName(QStringLiteral("RzTreeView2"));
    tree_->header()->hide();
    tree_->setMinimumWidth(220);
    tree_->setMaximumWidth(300);
    row->addWidget(tree_);
    content_ = new QWidget(this);
    content_->setObjectName(QStringLiteral("RzPanel19"));
    row->addWidget(content_, 1);
    Body()->addLayout(row, 1);
    BuildMenus();

    connect(&shell_.Events(), &ui::ShellEvents::contactsChanged, this,
            [this] { FillContactsTree(); });
}

void ContactsPage::BuildMenus() {
    // Main menu commands; each becomes available with its feature.
    for (auto [name, caption] :
         {std::pair{"N6", "Создать"},   // address book
          std::pair{"N10", "Создать"},  // group
          std::pair{"N12", "Создать"},  // contact
          std::pair{"N13", "Microsoft Excel (.csv)"}, std::pair{"N8", "Drobnik 3.x"},
          std::pair{"vCard5", "vCard 3.0"}, std::pair{"N14", "Microsoft Excel (.xls)"},
          std::pair{"vCard6", "vCard 3.0"}, std::pair{"N30", "Сохранить в облако"},
          std::pair{"N31", "Восстановить из облака"}})
        Offer(ui::MakeAction(this, name, QString::fromUtf8(caption)));

    listMenu_ = ui::MakePopupMenu(this, "PopupMenu1");  // contacts list
    ui::AddItem(listMenu_, "MenuItem14", QStringLiteral("Добавить контакт"));
    ui::AddItem(listMenu_, "MenuItem15", QStringLiteral("Изменить"));
    ui::AddSubmenu(listMenu_, "MenuItem17", QStringLiteral("Копировать контакты в"))
        ->setEnabled(false);
    ui::AddSubmenu(listMenu_, "MenuItem18", QStringLiteral("Переместить контакты в"))
        ->setEnabled(false);
    ui::AddItem(listMenu_, "MenuItem16", QStringLiteral("Удалить"));
    QMenu* listImport =
        ui::AddSubmenu(listMenu_, "MenuItem19", QStringLiteral("Импортировать контакты"));
    ui::AddItem(listImport, "MenuItem20", QStringLiteral("Microsoft Excel"));
    ui::AddItem(listImport, "vCard3", QStringLiteral("vCard"));
    QMenu* listExport =
        ui::AddSubmenu(listMenu_, "MenuItem21", QStringLiteral("Экспортировать контакты"));
    ui::AddItem(listExport, "MenuItem22", QStringLiteral("Microsoft Excel"));
    ui::AddItem(listExport, "vCard2", QStringLiteral("vCard"));
    ui::AddItem(listMenu_, "N24", QStringLiteral("Добавить в черный список"));
    ui::AddItem(listMenu_, "N25", QStringLiteral("Удалить из черного списка"));

    treeMenu_ = ui::MakePopupMenu(this, "PopupMenu5");  // address book tree
    ui::AddItem(treeMenu_, "N29", QStringLiteral("Добавить адресную книгу"));
    ui::AddItem(treeMenu_, "MenuItem3", QStringLiteral("Добавить группу"));
    ui::AddItem(treeMenu_, "MenuItem4", QStringLiteral("Добавить контакт"));
    ui::AddItem(treeMenu_, "MenuItem6", QStringLiteral("Изменить"));
    ui::AddItem(treeMenu_, "MenuItem7", QStringLiteral("Удалить"));
    QMenu* treeImport =
        ui::AddSubmenu(treeMenu_, "MenuItem10", QStringLiteral("Импортировать контакты"));
    ui::AddItem(treeImport, "MenuItem11", QStringLiteral("Microsoft Excel"));
    ui::AddItem(treeImport, "MenuItem12", QStringLiteral("Drobnik 3.x"))->setVisible(false);
    ui::AddItem(treeImport, "vCard1", QStringLiteral("vCard"));
    QMenu* treeExport =
        ui::AddSubmenu(treeMenu_, "MenuItem13", QStringLiteral("Экспортировать контакты"));
    ui::AddItem(treeExport, "MenuItem23", QStringLiteral("Microsoft Excel"));
    ui::AddItem(treeExport, "vCard4", QStringLiteral("vCard"));

    addMenu_ = ui::MakePopupMenu(this, "PopupMenu2");
    ui::AddItem(addMenu_, "N21", QStringLiteral("Группу"));
    ui::AddItem(addMenu_, "N23", QStringLiteral("Контакт"));
}

void ContactsPage::FillContactsTree() { presentation::AddToTreeView(session_, tree_, 1); }

void ContactsPage::LabelClick(const QString& text) {
    for (int i = 0; i < tree_->Count(); ++i) {
        ui::TreeNode* node = tree_->Item(i);
        if (node->Text() != text) continue;
        tree_->SetSelected(node);
        tree_->Click();
    }
}
