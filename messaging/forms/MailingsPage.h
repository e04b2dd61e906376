#pragma once
// The "Рассылки" section of the main window (page TabSheet1): the mailings tree RzTreeView3
// with "Создать новую" (RzButton8) and "Удалить" (RzButton9); the editor panel RzPanel41 with
// the page control RzPageControl3 of the SMS editor (TabSheet10, SmsEditor) and the e-mail
// editor (TabSheet11); the recipients box with "Задать адресаты" (RzButton4) or, while the
// session holds no contact, the notice RzPanel38 with "Ввести контакты" (RzButton36), and the
// recipient list RzListView3. The
// page control's tabs are hidden: the selected mailing chooses the editor.
//
// Owns the sending watch timer Timer3 and the main-menu command "Пакетная рассылка" (N46).
// Rebuilds its tree when mailings change elsewhere, its template menu when templates change,
// its signature box when signatures change. Handlers carry the names the section's actions
// are known by. Main thread only.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "messaging/forms/SendFlow.h"
#include "messaging/forms/SmsEditor.h"
#include "ui/ReportList.h"
#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/TreeView.h"

class ConditionsBox;
class EmailSendFlow;
class TContact;
class TMailing;
class TSession;
class TTranslit;

class MailingsPage : public ui::SectionPage {
    Q_OBJECT
public:
    MailingsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    void SetTranslit(const TTranslit* translit) { sms_->SetTranslit(translit); }
    // "Пакетная рассылка" (N46): the file choice, the column choice and the batch window come
    // from the contacts side, so the main window gives the page the command. Without one the
    // item stays disabled.
    void SetBatchMailing(std::function<void()> command);

    ui::TreeView* RzTreeView3() const { return tree_; }
    QPushButton* RzButton8() const { return newButton_; }
    QPushButton* RzButton9() const { return deleteButton_; }
    QWidget* RzPanel41() const { return editorPanel_; }
    QTabWidget* RzPageControl3() const { return editors_; }
    SmsEditor* SmsPage() const { return sms_; }
    ConditionsBox* Conditions() const { return conditions_; }
    QMenu* PopupMenu3() const { return sms_->PopupMenu3; }
    QMenu* PopupMenu4() const { return sms_->PopupMenu4; }
    QPushButton* RzButton7() const { return sms_->RzButton7; }
    QLineEdit* RzEdit8() const { return subject_; }
    QPlainTextEdit* RzMemo4() const { return mailText_; }
    QComboBox* RzComboBox4() const { return sender_; }
    QPushButton* RzButton38() const { return mailSend_; }
    QPushButton* SmtpSettingsButton() const { return smtpButton_; }
    QGroupBox* RecipientsBox() const { return recipientsBox_; }
    QPushButton* RzButton4() const { return recipientsButton_; }
    QFrame* RzPanel38() const { return notice_; }
    QPushButton* RzButton36() const { return enterContacts_; }
    ui::ReportList* RzListView3() const { return list_; }
    QTimer* Timer3() const { return timer3_; }
    // The send of the mailing and of one recipient, watched by Timer3.
    SendFlow* Sending() const { return sendFlow_; }
    // The send of an e-mail mailing ("Отправить" of the e-mail editor), watched by Timer3.
    EmailSendFlow* EmailSending() const { return emailFlow_; }
    // The SMTP settings dialog, modal; true when the settings were stored. The dialog belongs
    // to the settings section, so the main window gives it. Without one the button is disabled.
    void SetSmtpSettingsDialog(std::function<bool()> dialog);

    // The mailing of the selected node, or null (no node, the root).
    TMailing* SelectedMailing() const;

    // --- handlers ---
    void TabSheet1Show();
    void RzTreeView3Click();
    void RzTreeView3DblClick();
    void RzTreeView3KeyDown(QKeyEvent* e);
    void RzButton8Click();  // "Создать новую"
    void RzButton9Click();  // "Удалить"
    void RzButton4Click();  // "Задать адресаты"
    // "Ввести контакты" of the notice: opens the contacts section.
    void RzButton36Click();
    // "   Новая рассылка" of the navigation panel: opens this section and starts a new mailing.
    void RzLabel15Click();
    // Its hover look: text, "+" and border yellow over a navy shape; on leave white over green.
    static void RzLabel15MouseMove(QWidget* label, QWidget* plus);
    static void RzLabel15MouseLeave(QWidget* label, QWidget* plus);
    void RzListView3KeyDown(QKeyEvent* e);
    void RzListView3ColumnClick(int column);
    // The send of the selected mailing to the row's recipient alone.
    void RzListView3DblClick(int row);
    void RzEdit8Change();
    void RzMemo4Change();
    void RzMemo4KeyDown(QKeyEvent* e);
    // The user chose a sender: the mailing takes it (a blank or "не задан" is not stored).
    void RzComboBox4Change();
    // "Отправить" of the e-mail editor: the e-mail send of the selected mailing.
    void RzButton38Click();
    void SmtpSettingsClick();
    // The SMS send button: the send of the selected mailing.
    void RzButton7Click();

    // The send button of the visible editor page from the sendability check of the selected
    // mailing: -1 with no node selected (nothing changes), else 0.
    int CheckSendMailingBtnStatus();

    // What a send of the selected mailing starts from (mailing null when none is selected).
    SendInputs CollectSendInputs() const;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QWidget* BuildTreeColumn();
    QWidget* BuildEmailPage();
    QWidget* BuildRecipients();
    void FillMailingsTree(TMailing* select = nullptr);
    void ShowRecipients(TMailing& mailing);
    void SetRecipientsCaption(TMailing* mailing);
    void UpdateNodeText(TMailing& mailing);
    // The sender box: the mailing's sender, then the sender addresses of the settings.
    void FillSenders(const TMailing& mailing);
    void NewTemplate();
    void MailingsChanged();
    static void ColourField(QWidget* field, bool filled);

    TSession& session_;
    ui::Shell& shell_;
    ui::TreeView* tree_ = nullptr;
    QPushButton* newButton_ = nullptr;
    QPushButton* deleteButton_ = nullptr;
    QWidget* editorPanel_ = nullptr;
    QTabWidget* editors_ = nullptr;
    SmsEditor* sms_ = nullptr;
    ConditionsBox* conditions_ = nullptr;
    QLineEdit* subject_ = nullptr;
    QPlainTextEdit* mailText_ = nullptr;
    QComboBox* sender_ = nullptr;
    QPushButton* mailSend_ = nullptr;
    QPushButton* smtpButton_ = nullptr;
    std::function<bool()> smtpSettings_;
    QGroupBox* recipientsBox_ = nullptr;
    QPushButton* recipientsButton_ = nullptr;
    QFrame* notice_ = nullptr;
    QPushButton* enterContacts_ = nullptr;
    ui::ReportList* list_ = nullptr;
    QTimer* timer3_ = nullptr;
    SendFlow* sendFlow_ = nullptr;
    EmailSendFlow* emailFlow_ = nullptr;
    std::function<void()> batchMailing_;
    QTimer* sendCheck_ = nullptr;  // the deferred send button check of a large mailing
    bool emitting_ = false;
    // The node the editor and the recipient list show (compared only, never followed), and
    // the node a selection change has just shown, whose mouse click then shows nothing twice.
    const void* shownNode_ = nullptr;
    const void* shownBySelection_ = nullptr;
};
