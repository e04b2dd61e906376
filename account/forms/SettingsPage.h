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
// (логин и пароль)" (N28) and the choice of SMS centre (N38, N49, N50). Refreshes its template
// list RzListView13 and signature list RzListView2 when those change.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "ui/SectionPage.h"
#include "ui/Shell.h"

class QKeyEvent;
class TSession;

class SettingsPage : public ui::SectionPage {
    Q_OBJECT
public:
    SettingsPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QTabWidget* RzPageControl5() const { return pages_; }
    QCheckBox* RzCheckBox2() const { return hintsOff_; }  // " Отключить всплывающие подсказки"
    QCheckBox* RzCheckBox3() const { return hideHeaders_; }  // " Скрыть информационный блок"
    QListWidget* RzListView2() const { return signList_; }
    QListWidget* RzListView13() const { return templateList_; }
    QLabel* RzLabel69() const { return templateText_; }          // the selected template's text
    QPushButton* RzButton49() const { return newTemplate_; }     // "Создать новый"
    QPushButton* RzButton48() const { return deleteTemplate_; }  // "Удалить"
    QTimer* Timer1() const { return timer1_; }
    QTimer* Timer2() const { return timer2_; }
    QCheckBox* RzCheckBox7() const { return askPassword_; }
    QFrame* RzPanel7() const { return passwordRow_; }
    QLineEdit* RzMaskEdit1() const { return password_; }
    QCheckBox* RzCheckBox6() const { return showPassword_; }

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
    QTimer* timer2_ = nullptr;
};
