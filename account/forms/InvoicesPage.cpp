#include "account/forms/InvoicesPage.h"

InvoicesPage::InvoicesPage(TSession& session, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet7"), QStringLiteral("RzPanel51"),
                      QStringLiteral("Bevel10"), QStringLiteral("Оплата и счета"),
                      QStringLiteral("Заказ счетов на приобретение СМС, оплата, печать счетов и "
                                     "актов"),
                      parent),
      session_(session) {
    Body()->addStretch(1);
}
