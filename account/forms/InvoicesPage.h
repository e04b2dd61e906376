#pragma once
// The "Счета" section of the main window (page TabSheet7, header "Оплата и счета"). Owns the
// document menu PopupMenu7 of "Печать счета" and "Печать акта", the watch timers of ordering
// (Timer5) and recalling (Timer6) an invoice and the main-menu command "Очистить историю
// счетов" (N27).
#include <QMenu>
#include <QTimer>

#include "ui/SectionPage.h"
#include "ui/Shell.h"

class TSession;

class InvoicesPage : public ui::SectionPage {
public:
    InvoicesPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QMenu* PopupMenu7() const { return documentMenu_; }
    QTimer* Timer5() const { return timer5_; }
    QTimer* Timer6() const { return timer6_; }

private:
    TSession& session_;
    ui::Shell& shell_;
    QMenu* documentMenu_ = nullptr;
    QTimer* timer5_ = nullptr;
    QTimer* timer6_ = nullptr;
};
