#include "messaging/forms/MailingsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabBar>

MailingsPage::MailingsPage(TSession& session, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet1"), QStringLiteral("RzPanel31"),
                      QStringLiteral("Bevel4"), QStringLiteral("Рассылки"),
                      QStringLiteral("Создание СМС и e-mail рассылок, выбор адресатов и отправка "
                                     "сообщений"),
                      parent),
      session_(session) {
    auto* row = new QHBoxLayout;
    tree_ = new ui::TreeView(this);
    tree_->setObjectName(QStringLiteral("RzTreeView3"));
    tree_->header()->hide();
    tree_->setMinimumWidth(220);
    tree_->setMaximumWidth(300);
    row->addWidget(tree_);

    editors_ = new QTabWidget(this);
    editors_->setObjectName(QStringLiteral("RzPageControl3"));
    auto* sms = new QWidget(editors_);
    sms->setObjectName(QStringLiteral("TabSheet10"));
    auto* email = new QWidget(editors_);
    email->setObjectName(QStringLiteral("TabSheet11"));
    editors_->addTab(sms, QStringLiteral("СМС"));
    editors_->addTab(email, QStringLiteral("E-mail"));
    editors_->tabBar()->hide();
    row->addWidget(editors_, 1);
    Body()->addLayout(row, 1);
}
