#pragma once
// The blacklist window: every phone of the session once, checked when any copy of it is
// blacklisted (as sending reads it). The frame counts rows and checked rows; "Выделить все"
// and "Инвертировать" change every row; the search row finds, filters and sorts as in the
// contacts section, under this window's own progress panels. With an empty search box and no
// search of the list as it is, the filter keeps no row. "Готово" blacklists the phones of the
// checked rows and clears the unchecked ones on every copy (books, groups, mailing
// recipients), tells the pages and closes; rows the filter removed change nothing. "Отмена"
// closes without a change.
//
// Opened by the settings page's "Черный список":
//   TIgnorListForm::Open(session, shell, window);
// Modal; QDialog::Accepted after "Готово". It emits ShellEvents::blacklistChanged and
// mailingsChanged after "Готово", so the contact and recipient lists refresh their icons
// where they are.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/ListTools.h"
#include "ui/ReportList.h"
#include "ui/Shell.h"

class TSession;

class TIgnorListForm : public QDialog, public ui::ProgressHost {
    Q_OBJECT
public:
    TIgnorListForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    static int Open(TSession& session, ui::Shell& shell, QWidget* parent);

    // The number of checked rows (the window's tag).
    int Tag() const { return tag_; }

    QGroupBox* RzGroupBox1 = nullptr;  // " Контакты [rows/checked]: "
    ui::ReportList* RzListView1 = nullptr;
    ui::SearchBar* SearchRow = nullptr;  // RzEdit3, RzBitBtn1, RzBitBtn2, RzBitBtn4, RzBitBtn5
    QPushButton* RzButton10 = nullptr;   // "Выделить все"
    QPushButton* RzButton9 = nullptr;    // "Инвертировать"
    QPushButton* RzButton1 = nullptr;    // "Готово"
    QPushButton* RzButton2 = nullptr;    // "Отмена"

    // Fills the list (runs once, at the first showing).
    void FormActivate();
    void RzListView1CheckStateChange(int row, bool checked);
    void RzButton10Click();
    void RzButton9Click();
    void RzButton1Click();
    void RzButton2Click() { reject(); }
    void RzListView1ColumnClick(int column);

    // The window's own progress panel: 250 wide, over the middle of the window (half its
    // height - 50, half its width - 120), which is disabled with the hourglass cursor until
    // the panel goes.
    ui::ProgressPanel* CreateProgressPanel(const QString& caption) override;
    void FreeProgressPanel(ui::ProgressPanel* panel = nullptr) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Fill();
    void Recount();
    void ShowCounter();

    TSession& session_;
    ui::Shell& shell_;
    int tag_ = 0;
    bool activated_ = false;
    QList<ui::ProgressPanel*> panels_;
};
