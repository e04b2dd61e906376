#pragma once
// The "Рассылки" section of the main window (page TabSheet1): the mailings tree RzTreeView3 and
// the mailing editor page control RzPageControl3 with the SMS editor (TabSheet10) and the
// e-mail editor (TabSheet11). Its tabs are hidden: the selected mailing chooses the editor.
#include <QTabWidget>
#include "ui/TreeView.h"

#include "ui/SectionPage.h"

class TSession;

class MailingsPage : public ui::SectionPage {
public:
    explicit MailingsPage(TSession& session, QWidget* parent = nullptr);

    ui::TreeView* RzTreeView3() const { return tree_; }
    QTabWidget* RzPageControl3() const { return editors_; }

private:
    TSession& session_;
    ui::TreeView* tree_ = nullptr;
    QTabWidget* editors_ = nullptr;
};
