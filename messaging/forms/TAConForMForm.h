#pragma once
// The recipient dialog of a mailing: a check tree of the address books with their groups and
// subgroups under the root "Адресные книги (n)", the contact list of the selected book or group
// (its own contacts; checked = the phone is a recipient), an information panel, the list's
// search row and a counter of recipients.
//
// Checking a contact adds it to the mailing unless its phone is already there; unchecking
// removes the phone. Changing a node's mark acts on every contact below it (a group with its
// subgroups, a book with its groups, the root with every book): checked adds them, unchecked
// removes them, partially checked toggles each phone (recipients leave, the others join).
// "Выделить все", "Снять выделение" and "Инвертировать" do the same for the rows the list
// shows. After every change the marks are worked out again from the mailing: a book or group
// is checked when every phone below it is a recipient, unchecked when none is, partially
// checked otherwise (lists without contacts do not count). Whatever selects a node (a click,
// the arrow keys, a right click) shows its list.
//
// For the mailings page:
//   TAConForMForm f(session, shell, mailing, window);
//   f.exec();
// It emits ShellEvents::mailingsChanged when it closes after the recipients changed.
// Main thread only.
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSet>

#include <vector>

#include "messaging/MailingEdits.h"
#include "model/TContact.h"
#include "ui/CheckTree.h"
#include "ui/InfoPanel.h"
#include "ui/ListTools.h"
#include "ui/ReportList.h"

class TMailing;
class TSession;

#include "ui/Shell.h"

class TAConForMForm : public QDialog, public ui::ProgressHost {
    Q_OBJECT
public:
    TAConForMForm(TSession& session, ui::Shell& shell, TMailing* M1, QWidget* parent = nullptr);

    TMailing* const M1;

    // Whether the mailing's recipients changed since the dialog opened.
    bool RecipientsChanged() const { return changed_; }

    ui::CheckTree* RzCheckTree1 = nullptr;  // root, books, groups, subgroups
    ui::InfoPanel* RzPanel2 = nullptr;      // information panel of the selected node
    QGroupBox* RzGroupBox1 = nullptr;       // " Контакты [n]: "
    ui::ReportList* RzListView2 = nullptr;  // the selected node's own contacts
    ui::SearchBar* SearchRow = nullptr;     // RzEdit3, RzBitBtn1, RzBitBtn2, RzBitBtn4, RzBitBtn5
    QLabel* RzLabel3 = nullptr;             // recipient counter
    QPushButton* RzButton3 = nullptr;       // "Выделить все"
    QPushButton* RzButton4 = nullptr;       // "Снять выделение"
    QPushButton* RzButton5 = nullptr;       // "Инвертировать"
    QPushButton* RzButton2 = nullptr;       // "Перейти к вводу контактов"
    QPushButton* RzButton1 = nullptr;       // "Готово"
    // The menu of a node: "Выделить все", "Снять выделение", "Инвертировать" act on every
    // contact below it as checking, unchecking and partially checking its mark do.
    QMenu* PopupMenu1 = nullptr;

    // --- handlers ---
    // Builds the tree, the marks and the first list (runs once, at the first showing).
    void FormActivate();
    // A node was selected: its list and information panel.
    void RzCheckTree1Click();
    // The user changed a node's mark.
    void RzCheckTree1StateChange(ui::TreeNode* node, Qt::CheckState state);
    // A right click on a node: its menu at the viewport point `pos`.
    void RzCheckTree1ContextPopup(ui::TreeNode* node, const QPoint& pos);
    // The user checked or unchecked a row.
    void RzListView2CheckStateChange(int row, bool checked);
    void RzButton3Click();  // every shown row becomes a recipient
    void RzButton4Click();  // no shown row stays a recipient
    void RzButton5Click();  // every shown row toggled
    void RzButton2Click();  // closes and opens the contacts section
    void RzButton1Click() { accept(); }
    void RzListView2ColumnClick(int column);

    void done(int r) override;

    // The dialog's progress panels (loading, the search row's filter, sorting) go over the
    // dialog itself, not over the main window behind it.
    ui::ProgressPanel* CreateProgressPanel(const QString& caption) override;
    void FreeProgressPanel(ui::ProgressPanel* panel = nullptr) override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    using Toggle = messaging::RecipientToggle;
    // Adds, removes or toggles the phones of `contacts` (the first object of each phone is the
    // one added) and then brings the marks, the rows, the counter and the panel up to date.
    void Apply(const std::vector<ContactPtr>& contacts, Toggle how);
    // The contacts of the rows the list shows, in row order.
    std::vector<ContactPtr> ShownContacts() const;
    // The shown node's rows. `keepSort`: sorted again by the column carrying the sort mark
    // (the filter went off); otherwise the new list starts unsorted.
    void FillList(bool keepSort = false);
    void CheckRows();
    void SetMarks();
    void ShowInfo();
    void ShowCounter();
    void ShowListTitle();

    TSession& session_;
    ui::Shell& shell_;
    QSet<QString> phones_;  // recipients' phones
    ui::TreeNode* shown_ = nullptr;
    ui::TreeNode* menuNode_ = nullptr;  // the node PopupMenu1 was opened for
    // The shown node's own contacts by object: rows carry plain pointers, recipients are shared.
    QHash<const TContact*, ContactPtr> rowContacts_;
    bool activated_ = false;
    bool changed_ = false;
    bool told_ = false;
};
