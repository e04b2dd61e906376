#include "messaging/forms/MailingsPage.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QTabBar>

#include "contacts/forms/TreePresentation.h"
#include "model/TSession.h"
#include "ui/MenuItems.h"
#include "ui/Tag.h"

MailingsPage::MailingsPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet1"), QStringLiteral("RzPanel31"),
                      QStringLiteral("Bevel4"), QStringLiteral("Рассылки"),
                      QStringLiteral("Создание СМС и e-mail рассылок, выбор адресатов и отправка "
                                     "сообщений"),
                      parent),
      session_(session),
      shell_(shell) {
    auto* row = new QHBoxLayout;
    tree_ = new ui::TreeView(this);
    tree_->setObjectName(QStringLiteral("RzTreeView3"));
    tree_->setAccessibleName(QStringLiteral("Рассылки"));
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

    templateMenu_ = ui::MakePopupMenu(this, "PopupMenu3");  // the "Шаблон" button
    newTemplate_ = ui::AddItem(templateMenu_, "N45", QStringLiteral("Новый"));
    translitMenu_ = ui::MakePopupMenu(this, "PopupMenu4");  // the "Транслитерация" button
    ui::AddItem(translitMenu_, "RUENG1", QStringLiteral("RU -> ENG"));
    ui::AddItem(translitMenu_, "ENGRU1", QStringLiteral("ENG -> RU"));
    timer3_ = AddWatchTimer("Timer3");
    Offer(ui::MakeAction(this, "N46", QStringLiteral("Пакетная рассылка")));

    connect(&shell_.Events(), &ui::ShellEvents::mailingsChanged, this,
            [this] { FillMailingsTree(); });
    connect(&shell_.Events(), &ui::ShellEvents::templatesChanged, this,
            [this] { FillTemplateMenu(); });
}

void MailingsPage::RzLabel15Click() { shell_.OpenSection(ui::kMailings); }

void MailingsPage::FillMailingsTree() { presentation::AddToTreeView(session_, tree_, 2); }

void MailingsPage::FillTemplateMenu() {
    for (QAction* a : templateMenu_->actions())
        if (a != newTemplate_) delete a;
    for (std::size_t i = 0; i < session_.Templates.size(); ++i) {
        auto* item = new QAction(session_.Templates[i]->Name, templateMenu_);
        ui::SetTag(item, static_cast<int>(i));
        templateMenu_->insertAction(newTemplate_, item);
    }
}
