#pragma once
// The contact dialog: creates a contact (tag -1) in the own contacts of a book (A1) or a group
// (G1), or edits one (C1; tag = its position in that list). The number is typed without the
// prefix 7; "Готово" refuses a short number and a number the list already holds. A new contact
// whose number is blacklisted anywhere in the session starts blacklisted. After a create the
// contact's row is appended to the contact list and selected; after an edit every other copy
// and every mailing take the new data, the row is rewritten and the pages are told that the
// mailings changed (ShellEvents::mailingsChanged).
//
// For the contacts section:
//   TACForm::Create(session, shell, book, nullptr, RzListView1, window)   // into a book
//   TACForm::Create(session, shell, nullptr, group, RzListView1, window)  // into a group
//   TACForm::Edit(session, shell, book, nullptr, contact, RzListView1, window)
// Modal; QDialog::Accepted when the contact was saved. The section refreshes its tree texts
// and information panel afterwards.
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "model/TContact.h"
#include "ui/forms/EditDialog.h"

class TABook;
class TGroup;
class TSession;

namespace ui {
class ReportList;
}

class TACForm : public sharedforms::EditDialog {
    Q_OBJECT
public:
    TACForm(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    static int Create(TSession& session, ui::Shell& shell, TABook* book, TGroup* group,
                      ui::ReportList* list, QWidget* parent);
    static int Edit(TSession& session, ui::Shell& shell, TABook* book, TGroup* group,
                    TContact& contact, ui::ReportList* list, QWidget* parent);

    TABook* A1 = nullptr;
    TGroup* G1 = nullptr;
    ContactPtr C1;                   // the contact edited; in create mode made by FormActivate
    ui::ReportList* List = nullptr;  // the main window's contact list (may be null)

    QGroupBox* RzGroupBox1 = nullptr;  // " Контакт: "
    QLineEdit* RzEdit2 = nullptr;      // prefix "7", disabled
    QLineEdit* RzEdit1 = nullptr;      // number, at most 11 characters
    QLabel* RzLabel9 = nullptr;        // length indicator
    QLineEdit* RzEdit4 = nullptr;      // first name
    QLineEdit* RzEdit5 = nullptr;      // patronymic
    QLineEdit* RzEdit6 = nullptr;      // surname
    QLineEdit* RzEdit3 = nullptr;      // e-mail
    QLabel* RzLabel1 = nullptr;        // "Другие поля: показать +"
    QDateEdit* RzDateTimeEdit1 = nullptr;
    QGroupBox* RzGroupBox2 = nullptr;  // " Описание: "
    QPlainTextEdit* RzMemo2 = nullptr;

    void RzButton1Click() override;
    // The "Другие поля" toggle.
    void RzLabel1Click();
    void RzEdit1Change();

protected:
    void FormActivate() override;

private:
    void NameChange(QLineEdit* edit);
    void RzEdit3Change();
    void RzMemo2Change();

    TSession& session_;
    QWidget* dateRow_ = nullptr;
    bool otherFields_ = false;
};
