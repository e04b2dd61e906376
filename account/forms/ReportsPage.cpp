#include "account/forms/ReportsPage.h"

ReportsPage::ReportsPage(TSession& session, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet3"), QStringLiteral("RzPanel71"),
                      QStringLiteral("Bevel6"), QStringLiteral("Отчеты"),
                      QStringLiteral("Отчеты об отправленных и запланированных сообщениях, "
                                     "статистика доставки"),
                      parent),
      session_(session) {
    Body()->addStretch(1);
}
