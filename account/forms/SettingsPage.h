#pragma once
// The "Настройки" section of the main window (page TabSheet6) with its inner page control
// RzPageControl5: "Интерфейс и безопасность" (RzTabSheet1), "Отправка сообщений"
// (RzTabSheet2) and "Контакты" (TabSheet16, tab hidden).
//
// The start-password row of RzTabSheet1 edits TSession::PrgPswd directly: "1" + password asks
// for the password at start, "0" + password keeps it without asking (model/StartPassword.h).
// The interface options RzCheckBox2 and RzCheckBox3 set Set1 and Set2 and tell the window
// through the shell's events; the boxes follow the session whenever those options change.
//
// Owns the watch timers of deleting a signature (Timer1) and of the credentials check behind
// "Сменить пользователя" (Timer2), and offers the main-menu commands "Изменить учетные данные
// (логин и пароль)" (N28) and the choice of SMS centre (N38, N49, N50, N51, checkable, the
// active centre checked). Refreshes its template list RzListView13 and signature list
// RzListView2 when those change.
//
// The sending sheet always shows the active centre: its credentials in RzEdit1/RzMaskEdit2 and
// its signatures. The centre list RzListView12 marks the active centre with its check box;
// clicking or checking a centre there makes it active, as the menu does (so the credentials
// shown and the ones "Сменить пользователя" acts on are always the same centre's).
//
// The blacklist window and the template dialog belong to other sections: the page opens them
// through the openers the main window gives it (Windows).
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <functional>

#include "account/AccountAnswers.h"
#include "messaging/Send.h"
#include "ui/ProgressPanel.h"
#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/WatchedOperation.h"

class QActionGroup;
class QKeyEvent;
class TSession;
class TTemplate;

class SettingsPage : public ui::SectionPage {
    Q_OBJECT
public:
    SettingsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    // The windows of other sections the page opens, modal over the main window; the main
    // window provides them (app/SectionWindows.h). Without one its button does nothing.
    struct Windows {
        std::function<void()> blacklist;  // "Черный список"
        // The template dialog for `t` (null: a new template); true when it was accepted.
        std::function<bool(TTemplate* t)> templateDialog;
    };
    void SetWindows(Windows windows) { windows_ = std::move(windows); }

    QTabWidget* RzPageControl5() const { return pages_; }
    QCheckBox* RzCheckBox2() const { return hintsOff_; }  // " Отключить всплывающие подсказки"
    QCheckBox* RzCheckBox3() const { return hideHeaders_; }  // " Скрыть информационный блок"
    QListWidget* RzListView2() const { return signList_; }
    QListWidget* RzListView13() const { return templateList_; }
    QLabel* RzLabel69() const { return templateText_; }          // the selected template's text
    QPushButton* RzButton49() const { return newTemplate_; }     // "Создать новый"
    QPushButton* RzButton48() const { return deleteTemplate_; }  // "Удалить"
    QTimer* Timer1() const { return timer1_; }
    QTimer* Timer2() const { return check_.Timer(); }
    QCheckBox* RzCheckBox7() const { return askPassword_; }
    QFrame* RzPanel7() const { return passwordRow_; }
    QLineEdit* RzMaskEdit1() const { return password_; }
    QCheckBox* RzCheckBox6() const { return showPassword_; }
    QPushButton* RzButton31() const { return proxyButton_; }  // "Задать параметры прокси-сервера"
    // "Параметры SMTP-сервера": the SMTP settings dialog of e-mail mailings (SmtpSettingsForm).
    QPushButton* SmtpSettingsButton() const { return smtpButton_; }

    // --- the sending sheet: centres and credentials ---
    QListWidget* RzListView12() const { return centreList_; }
    QGroupBox* RzGroupBox5() const { return accountGroup_; }  // credentials
    QGroupBox* RzGroupBox4() const { return signsGroup_; }    // signatures
    QLineEdit* RzEdit1() const { return login_; }
    QLineEdit* RzMaskEdit2() const { return pswd_; }
    QCheckBox* RzCheckBox1() const { return showPswd_; }
    QPushButton* RzButton13() const { return changeUser_; }
    // Which credential fields the user edited since they were last filled: 1 login, 2
    // password, 3 both.
    int CredentialsTag() const { return credentials_.tag; }

    // The first show of the sheet fills the centre list and adapts to the active centre;
    // every show refreshes the balance.
    void RzTabSheet2Show();
    // Adapts the page to centre SMSC_ID: its login, password and signatures become the
    // session's, the fields show them, "Сменить пользователя" is labelled for the
    // vendor or a gateway and the credentials command N28 is offered for the vendor only.
    // Then tells the pages that account data changed. -1 when no such centre exists, else 0.
    int ReloadControlsForSMSC(int SMSC_ID);
    // Makes centre `id` active (the submenu, the centre list), adapts the window and refreshes
    // the balance. False when there is no such centre.
    bool ChooseCentre(int id);
    void RzEdit1Change();
    void RzMaskEdit2Change();
    // "Сменить пользователя" / "Проверить": the vendor's check against the service, or a
    // gateway's credentials taken as typed.
    void RzButton13Click();
    // "Изменить учетные данные (логин и пароль)": TANLPForm, then the balance refresh.
    void N28Click();
    // "Задать параметры прокси-сервера": TASetForm, then the balance refresh.
    void RzButton31Click();
    // The transport of the credentials check (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }
    bool CheckRunning() const { return check_.Running(); }

    // Fills the start-password row from PrgPswd (done whenever RzTabSheet1 is shown, and once
    // after the session is loaded so that closing keeps a password never looked at).
    void RzTabSheet1Show();
    // The rule used on close and on leaving the box: "1" + trimmed text when that text is not
    // empty and RzCheckBox7 is checked, otherwise "0" + the text.
    void StorePrgPswd();

    // The interface options: Set1 ("hints off") and Set2 ("hide the section headers") from the
    // boxes, then the shell's interfaceOptionsChanged.
    void RzCheckBox2Click();
    void RzCheckBox3Click();
    // "Черный список": the blacklist window, modal.
    void RzButton35Click();

    // --- templates ---
    // A template row was selected: its text in RzLabel69 ("сведений нет" with none selected);
    // "Удалить" enabled while the list has rows.
    void RzListView4Click();
    void RzListView4KeyDown(QKeyEvent* e);  // Delete acts as "Удалить"
    void RzButton17Click();                 // "Создать новый": the template dialog, new
    void RzListView13DblClick();            // the template dialog for the selected template
    void RzButton15Click();                 // "Удалить" with its question

private:
    void ShowInterfaceOptions();
    void FillSignatureList();
    // Rows of the templates; `row` is selected afterwards (the last one when past the end).
    void FillTemplateList(int row = 0);
    void TemplatesChanged();
    void RzCheckBox7Click();
    void RzMaskEdit1Change();
    void RzCheckBox6Click();
    QWidget* BuildInterfaceSheet();
    QWidget* BuildSendingSheet();
    QWidget* BuildContactsSheet();
    void FillCentreList();
    void ShowActiveCentre();
    void ShowCredentials();
    void CheckClientDone(int outcome, const QString& login, const QString& passwd);

    TSession& session_;
    ui::Shell& shell_;
    QTabWidget* pages_ = nullptr;
    QCheckBox* hintsOff_ = nullptr;
    QCheckBox* hideHeaders_ = nullptr;
    QCheckBox* askPassword_ = nullptr;
    QFrame* passwordRow_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* showPassword_ = nullptr;
    QListWidget* signList_ = nullptr;
    QListWidget* templateList_ = nullptr;
    QLabel* templateText_ = nullptr;
    QPushButton* newTemplate_ = nullptr;
    QPushButton* deleteTemplate_ = nullptr;
    bool emittingTemplates_ = false;
    QTimer* timer1_ = nullptr;

    QPushButton* proxyButton_ = nullptr;
    QPushButton* smtpButton_ = nullptr;
    QListWidget* centreList_ = nullptr;
    QGroupBox* accountGroup_ = nullptr;
    QGroupBox* signsGroup_ = nullptr;
    QLineEdit* login_ = nullptr;
    QLineEdit* pswd_ = nullptr;
    QCheckBox* showPswd_ = nullptr;
    QPushButton* changeUser_ = nullptr;
    QActionGroup* centreActions_ = nullptr;
    account::CredentialsEdit credentials_;
    bool sendingShown_ = false;
    bool fillingCentres_ = false;
    // The credentials check behind "Сменить пользователя", watched by Timer2.
    ui::WatchedOperation<int> check_{this, session_, &shell_, "Timer2"};
    service::Post post_;
    Windows windows_;
};
