#pragma once
// The blacklist window: every phone of the session once, checked when blacklisted. The frame
// counts rows and checked rows; "Выделить все" and "Инвертировать" change every row; the
// search row finds, filters and sorts as in the contacts section. "Готово" blacklists the
// phones of the checked rows and clears the unchecked ones on every copy (books, groups,
// mailing recipients), tells the pages and closes; "Отмена" closes without a change.
//
// Opened by the settings page's "Черный список":
//   TIgnorListForm::Open(session, shell, window);
// Modal; QDialog::Accepted after "Готово". It emits ShellEvents::contactsChanged and
// mailingsChanged after "Готово", so the contact and recipient lists refresh their icons.
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include "ui/ListTools.h"
#include "ui/ReportList.h"

class TSession;

namespace ui {
class ProgressPanel;
class Shell;
}  // namespace ui

class TIgnorListForm : public QDialog {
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

protected:
    void showEvent(QShowEvent* e) override;

private:
    void Fill();
    void Recount();
    void ShowCounter();
    ui::ProgressPanel* CreateProgressPanel(const QString& caption);
    void FreeProgressPanel(ui::ProgressPanel* panel);

    TSession& session_;
    ui::Shell& shell_;
    int tag_ = 0;
    bool activated_ = false;
};
