#pragma once
// The support section of the main window (page TabSheet4, "Справка и техническая
// поддержка"): the about box " О программе: " with the logo Image25, the licence group with
// the user agreement on the page "Соглашение", and the list of support requests.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ui/SectionPage.h"
#include "ui/Shell.h"

class TSession;

class SupportPage : public ui::SectionPage {
    Q_OBJECT
public:
    SupportPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QLabel* Image25() const { return logo_; }
    QPushButton* RzButton25() const { return requestButton_; }
    QPushButton* RzButton39() const { return updateButton_; }
    QPlainTextEdit* Agreement() const { return agreement_; }

    // The user agreement shown on the page "Соглашение".
    static QString AgreementText();

    // The logo Image25: opens the maker's web site.
    void Image25Click();

private:
    TSession& session_;
    ui::Shell& shell_;
    QLabel* logo_ = nullptr;
    QPushButton* requestButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPlainTextEdit* agreement_ = nullptr;
};
