#include "contacts/forms/ContactsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>

ContactsPage::ContactsPage(TSession& session, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet2"), QStringLiteral("RzPanel18"),
                      QStringLiteral("Bevel3"), QStringLiteral("Контакты"),
                      QStringLiteral("Адресные книги, группы и контакты: ввод, поиск, импорт и "
                                     "экспорт"),
                      parent),
      session_(session) {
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
}
