#include "account/forms/ReportsPage.h"

#include "ui/MenuItems.h"

ReportsPage::ReportsPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet3"), QStringLiteral("RzPanel71"),
                      QStringLiteral("Bevel6"), QStringLiteral("Отчеты"),
                      QStringLiteral("Отчеты об отправленных и запланированных сообщениях, "
                                     "статистика доставки"),
                      parent),
      session_(session),
      shell_(shell) {
    Body()->addStretch(1);

    printMenu_ = ui::MakePopupMenu(this, "PopupMenu6");  // "Распечатать (Microsoft Excel)"
    ui::AddItem(printMenu_, "N47", QStringLiteral("Общий отчет"));
    ui::AddItem(printMenu_, "N48", QStringLiteral("Отчет по контактам"));

    sentMenu_ = ui::MakePopupMenu(this, "PopupMenu8");  // sent-messages report list
    QMenu* resend = ui::AddSubmenu(sentMenu_, "N32", QStringLiteral("Повторить отправку"));
    ui::AddItem(resend, "N42", QStringLiteral("Всем"));
    ui::AddItem(resend, "N43", QStringLiteral("Только выбранным"));
    QMenu* sendAgain = ui::AddSubmenu(sentMenu_, "N39", QStringLiteral("Отправить сообщение"));
    ui::AddItem(sendAgain, "N40", QStringLiteral("Всем"));
    ui::AddItem(sendAgain, "N41", QStringLiteral("Только выбранным"));

    timer7_ = AddWatchTimer("Timer7");
    timer9_ = AddWatchTimer("Timer9");
    Offer(ui::MakeAction(this, "N26", QStringLiteral("Очистить историю рассылок")));
}
