#pragma once
// The "Контакты" section of the main window (page TabSheet2): the address book tree
// RzTreeView2 with its tool buttons and the information panel on the left, the contact list
// RzListView1 of the selected book or group on the right with its buttons and search row.
//
// Owns the contacts-list menu PopupMenu1, the address-book tree menu PopupMenu5, the add menu
// PopupMenu2 and the contact commands of the main menu (address book, group and contact
// "Создать", import, export, backup), which it offers to the main window. Rebuilds its tree
// when contacts change elsewhere (ShellEvents::contactsChanged), gives its rows their icons
// again when the blacklist changes (ShellEvents::blacklistChanged), and tells the other pages
// of its own changes. Handlers carry the names the section's actions are known by.
// Main thread only.
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <vector>

#include "contacts/BookEdits.h"
#include "contacts/forms/ImportCommand.h"
#include "contacts/forms/WorkbookExportCommand.h"
#include "service/ServiceCall.h"
#include "ui/Attached.h"
#include "ui/InfoPanel.h"
#include "ui/ListTools.h"
#include "ui/ReportList.h"
#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/TreeView.h"

class TABook;
class TContact;
class TGroup;
class TSession;

namespace contacts {
class BackupCommand;
class LegacyImportCommand;
class VCardCommand;
}  // namespace contacts

class ContactsPage : public ui::SectionPage {
    Q_OBJECT
public:
    ContactsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    ui::TreeView* RzTreeView2() const { return tree_; }
    ui::ReportList* RzListView1() const { return list_; }
    ui::InfoPanel* ScrollBox3() const { return panel_; }
    QGroupBox* RzGroupBox1() const { return infoBox_; }
    QGroupBox* RzGroupBox13() const { return listBox_; }
    ui::SearchBar* SearchRow() const { return search_; }
    // The area right of the tree: the contact list frame.
    QWidget* ContentArea() const { return listBox_; }
    QMenu* PopupMenu1() const { return listMenu_; }
    QMenu* PopupMenu2() const { return addMenu_; }
    QMenu* PopupMenu5() const { return treeMenu_; }
    QMenu* CopyMenu() const { return copyMenu_; }
    QMenu* MoveMenu() const { return moveMenu_; }

    // The click action of the group lines of the contact information panels: selects every
    // node of the contacts tree whose text equals `text`, in tree order, running the tree's
    // click action for each; the last one stays selected. None: nothing happens.
    void LabelClick(const QString& text);

    // --- handlers ---
    void RzTreeView2Click();
    void RzTreeView2NodeContextMenu(ui::TreeNode* node, const QPoint& pos);
    void RzButton3Click();                   // new address book
    void N34Click();                         // new group
    void N33Click();                         // new contact
    void RzToolButton3Click();               // edit the selected book or group
    void RzToolButton4Click();               // delete the selected book or group
    void RzButton1Click();                   // edit the selected contact
    void RzButton2Click();                   // delete the selected contacts
    void PopupMenuItemClick(QAction* item);  // copy (tag 0) or move (tag 1)
    void RzListView1SelectItem();
    void RzListView1ColumnClick(int column);
    void N24Click();  // blacklist the selected contact's phone
    void N25Click();  // take it off the blacklist
    void N13Click();  // import contacts from a semicolon-separated file
    void N8Click();   // import a Drobnik database
    void vCardExport();   // the selected rows' contacts to a vCard file
    void vCardExport1();  // the selected book's or group's own contacts to a vCard file
    void vCardImport();   // the cards of a vCard file into the selected book or group
    void N30Click();  // save every book to the vendor service
    void N31Click();  // restore the saved books as new books
    // Tests: the backup's requests go through `post`.
    void SetTransport(service::Post post);
    // Every row gets the icon of its contact's current flags; the list keeps its rows, order,
    // selection and filter (after the blacklist changed).
    void UpdateContactStatus1();
    void PopupMenu5Popup();
    void PopupMenu1Popup();
    // RzToolButton2..4 are enabled exactly when the session has an address book. Returns 0.
    int CheckControls();
    // Every book and group node gets its current text (Name (count)).
    void RefreshNodeTexts();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void BuildControls();
    // Lines are measured against the panel's width: redraw them when it changes.
    void RedrawPanel();
    void BuildMenus();
    void FillContactsTree();
    void SetListCaption();
    void ReloadList();
    void ShowList(bool shown);
    void TreeKeyDown(QKeyEvent* e);
    void ListKeyDown(QKeyEvent* e);
    void BuildDestinationMenus();
    // The book or group of the selected node when the section shows it (neither at the root,
    // with no selection, or while another node's contacts are shown), so a command never acts
    // on an object other than the one the list and the panel show.
    contacts::BookOrGroup Selected() const;
    // Rows' contacts, in list order.
    std::vector<TContact*> SelectedContacts() const;
    // Tells the other pages; this page does not rebuild its own tree for it.
    void ContactsChanged();
    void MailingsChanged();

    // The editing dialogs (contacts/forms/TAABForm, TAGForm, TACForm).
    void ShowBookForm(TABook* book);
    void ShowGroupForm(int tag, TABook* A1, TGroup* G1, TGroup* G2);
    void ShowContactForm(int tag, TABook* A1, TGroup* G1, TContact* C1);
    // The vCard and backup commands, made on first use.
    contacts::VCardCommand& VCard();
    contacts::BackupCommand& Backup();
    // The import window over the file's table; the tree and list are rebuilt afterwards.
    void ShowImportForm(csvimport::CsvTable table);

    TSession& session_;
    ui::Shell& shell_;
    ui::TreeView* tree_ = nullptr;
    QToolButton* toolButtons_[4] = {};
    QGroupBox* infoBox_ = nullptr;
    ui::InfoPanel* panel_ = nullptr;
    QGroupBox* listBox_ = nullptr;
    QWidget* listHolder_ = nullptr;  // RzPanel1
    QLabel* holderCaption_ = nullptr;
    ui::ReportList* list_ = nullptr;
    QWidget* buttonPanel_ = nullptr;  // RzPanel11
    QPushButton* addButton_ = nullptr;
    QPushButton* editButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    ui::SearchBar* search_ = nullptr;
    QMenu* listMenu_ = nullptr;
    QMenu* addMenu_ = nullptr;
    QMenu* treeMenu_ = nullptr;
    QMenu* copyMenu_ = nullptr;
    QMenu* moveMenu_ = nullptr;
    // The object whose information and contacts are shown (the panel's tag is its node).
    ui::Attached shown_;
    // Destinations of the copy and move submenus; an item's data is its index here.
    std::vector<ui::Attached> destinations_;
    contacts::ImportCommand* import_ = nullptr;
    contacts::WorkbookExportCommand workbookExport_{session_, shell_, this};
    contacts::VCardCommand* vcard_ = nullptr;
    contacts::LegacyImportCommand* legacy_ = nullptr;
    contacts::BackupCommand* backup_ = nullptr;
    service::Post post_;
    bool emitting_ = false;
    int panelWidth_ = -1;
    bool redrawPending_ = false;
};
