#pragma once
// The "Рассылки" section of the main window (page TabSheet1): the mailings tree RzTreeView3 and
// the mailing editor page control RzPageControl3 with the SMS editor (TabSheet10) and the
// e-mail editor (TabSheet11). Its tabs are hidden: the selected mailing chooses the editor.
//
// Owns the template menu PopupMenu3 (one item per template, its tag the template's position,
// then "Новый"), the transliteration menu PopupMenu4, the sending watch timer Timer3 and the
// main-menu command "Пакетная рассылка" (N46). Refreshes its tree when mailings change and its
// template menu when templates change.
#include <QMenu>
#include <QTabWidget>
#include <QTimer>

#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/TreeView.h"

class TSession;

class MailingsPage : public ui::SectionPage {
    Q_OBJECT
public:
    MailingsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    ui::TreeView* RzTreeView3() const { return tree_; }
    QTabWidget* RzPageControl3() const { return editors_; }
    QMenu* PopupMenu3() const { return templateMenu_; }
    QMenu* PopupMenu4() const { return translitMenu_; }
    QTimer* Timer3() const { return timer3_; }

    // "   Новая рассылка" of the navigation panel: opens this section (a new mailing is started
    // here once the mailing editor exists).
    void RzLabel15Click();

private:
    void FillMailingsTree();
    void FillTemplateMenu();

    TSession& session_;
    ui::Shell& shell_;
    ui::TreeView* tree_ = nullptr;
    QTabWidget* editors_ = nullptr;
    QMenu* templateMenu_ = nullptr;
    QAction* newTemplate_ = nullptr;
    QMenu* translitMenu_ = nullptr;
    QTimer* timer3_ = nullptr;
};
