#include "messaging/forms/AutoSendPage.h"

AutoSendPage::AutoSendPage(TSession& session, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet9"), QStringLiteral("RzPanel74"),
                      QStringLiteral("Bevel12"),
                      QStringLiteral("Автоматическая отправка сообщений"),
                      QStringLiteral("Задания для модуля автоматической отправки сообщений по "
                                     "расписанию"),
                      parent),
      session_(session) {
    Body()->addStretch(1);
}
