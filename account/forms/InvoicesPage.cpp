#include "account/forms/InvoicesPage.h"

#include "ui/MenuItems.h"

InvoicesPage::InvoicesPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet7"), QStringLiteral("RzPanel51"),
                      QStringLiteral("Bevel10"), QStringLiteral("Оплата и счета"),
                      QStringLiteral("Заказ счетов на приобретение СМС, оплата, печать счетов и "
                                     "актов"),
                      parent),
      session_(session),
      shell_(shell) {
    Body()->addStretch(1);

    documentMenu_ = ui::MakePopupMenu(this, "PopupMenu7");
    ui::AddItem(documentMenu_, "pdf1", QStringLiteral("[С сервера] В форме .pdf"));
    ui::AddItem(documentMenu_, "doc1",
                QStringLiteral("[Локально] В форме Microsoft Word 2003 .doc"));
    ui::AddItem(documentMenu_, "html1", QStringLiteral("[Локально] В форме .html"));

    timer5_ = AddWatchTimer("Timer5");
    timer6_ = AddWatchTimer("Timer6");
    Offer(ui::MakeAction(this, "N27", QStringLiteral("Очистить историю счетов")));
}
