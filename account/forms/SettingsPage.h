#pragma once
// The "Настройки" section of the main window (page TabSheet6) with its inner page control
// RzPageControl5: "Интерфейс и безопасность" (RzTabSheet1), "Отправка сообщений"
// (RzTabSheet2) and "Контакты" (TabSheet16, tab hidden).
//
// The start-password row of RzTabSheet1 edits TSession::PrgPswd directly: "1" + password asks
// for the password at start, "0" + password keeps it without asking.
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "ui/SectionPage.h"

class TSession;

class SettingsPage : public ui::SectionPage {
    Q_OBJECT
public:
    explicit SettingsPage(TSession& session, QWidget* parent = nullptr);

    QTabWidget* RzPageControl5() const { return pages_; }
    QCheckBox* RzCheckBox2() const { return hintsOff_; }  // "Отключить всплывающие подсказки"
    QCheckBox* RzCheckBox3() const { return hideHeaders_; }  // "Скрыть информационный блок"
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

private:
    void RzCheckBox7Click();
    void RzMaskEdit1Change();
    void RzCheckBox6Click();
    QWidget* BuildInterfaceSheet();
    QWidget* BuildSendingSheet();
    QWidget* BuildContactsSheet();

    TSession& session_;
    QTabWidget* pages_ = nullptr;
    QCheckBox* hintsOff_ = nullptr;
    QCheckBox* hideHeaders_ = nullptr;
    QCheckBox* askPassword_ = nullptr;
    QFrame* passwordRow_ = nullptr;
    QLineEdit* password_ = nullptr;
    QCheckBox* showPassword_ = nullptr;
};
