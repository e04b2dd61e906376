#pragma once
// The "Отчеты" section of the main window (page TabSheet3). Owns the print menu PopupMenu6,
// the sent-messages menu PopupMenu8, the report download watch timer Timer7, the scheduled
// deletion watch timer Timer9 and the main-menu command "Очистить историю рассылок" (N26).
#include <QMenu>
#include <QTimer>

#include "ui/SectionPage.h"
#include "ui/Shell.h"

class TSession;

class ReportsPage : public ui::SectionPage {
public:
    ReportsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QMenu* PopupMenu6() const { return printMenu_; }
    QMenu* PopupMenu8() const { return sentMenu_; }
    QTimer* Timer7() const { return timer7_; }
    QTimer* Timer9() const { return timer9_; }

private:
    TSession& session_;
    ui::Shell& shell_;
    QMenu* printMenu_ = nullptr;
    QMenu* sentMenu_ = nullptr;
    QTimer* timer7_ = nullptr;
    QTimer* timer9_ = nullptr;
};
