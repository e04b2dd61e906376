#include "messaging/forms/AutoSendPage.h"

#include "ui/MenuItems.h"

AutoSendPage::AutoSendPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet9"), QStringLiteral("RzPanel74"),
                      QStringLiteral("Bevel12"),
                      QStringLiteral("Автоматическая отправка сообщений"),
                      QStringLiteral("Задания для модуля автоматической отправки сообщений по "
                                     "расписанию"),
                      parent),
      session_(session),
      shell_(shell) {
    Body()->addStretch(1);
    Offer(ui::MakeAction(this, "N35", QStringLiteral("Автоматическая отправка"),
                         [this] { shell_.OpenSection(ui::kAutoSend); }));
}
