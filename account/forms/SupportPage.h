#pragma once
// The support section of the main window (page TabSheet4, "Справка и техническая
// поддержка"): the about box " О программе: " with the logo Image25, the licence group with
// the user agreement on the page "Соглашение", and the list of support requests RzListView6
// with the selected request's texts in ScrollBox4. "Отправить запрос службе технической
// поддержки" opens a fresh TATicketForm; the list follows the session's requests whenever the
// account data changes.
//
// Also the program update: the version check asks the service once when the main window is
// first shown (on a worker; the answer is applied here on the main thread) and sets the update
// button RzButton39; the button starts the updater "vestrel_uc.exe" of the program folder and
// ends the program.
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>

#include "messaging/Send.h"
#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/WatchedOperation.h"

class TSession;

namespace ui {
class ReportList;
}

class SupportPage : public ui::SectionPage {
    Q_OBJECT
public:
    SupportPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    QLabel* Image25() const { return logo_; }
    QPushButton* RzButton25() const { return requestButton_; }
    QPushButton* RzButton39() const { return updateButton_; }
    QPlainTextEdit* Agreement() const { return agreement_; }
    ui::ReportList* RzListView6() const { return ticketList_; }
    QScrollArea* ScrollBox4() const { return ticketBox_; }
    QLabel* TicketsPlaceholder() const { return noTickets_; }

    // Fills the request list from the session's requests; the first is selected and shown.
    int ShowTickets();
    // The selected request's texts in ScrollBox4; it counts as read.
    void RzListView6Click();
    // "Отправить запрос службе технической поддержки": a new request dialog, then the list.
    void RzButton25Click();

    // The user agreement shown on the page "Соглашение".
    static QString AgreementText();

    // The logo Image25: opens the maker's web site.
    void Image25Click();

    // The version check: asks the service for the last version on a worker. False when one
    // runs already or no service is known.
    bool CheckForUpdate();
    // Applies a version answer: "KV1" and a version enables RzButton39 with that version and
    // puts the notice at the front of the notices list; "KV1" and "0" disables it; anything
    // else changes nothing.
    void ApplyUpdateAnswer(const QString& answer);
    bool UpdateCheckRunning() const { return updateCheck_.Running(); }
    // The version the update button offers (the program's own after a "0" answer).
    QString OfferedVersion() const { return offered_; }
    // "Обновить программу до версии ...": the question, then the updater and the end of the
    // program; without the updater its message.
    void RzButton39Click();
    // The updater the button starts: "vestrel_uc.exe" in the program folder.
    static QString UpdaterPath();
    // The transport of the version check (the web request library unless set).
    void SetTransport(service::Post post) { post_ = std::move(post); }

protected:
    // The first show of the main window starts the version check.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TSession& session_;
    ui::Shell& shell_;
    QLabel* logo_ = nullptr;
    QPushButton* requestButton_ = nullptr;
    QPushButton* updateButton_ = nullptr;
    QPlainTextEdit* agreement_ = nullptr;
    ui::ReportList* ticketList_ = nullptr;
    QScrollArea* ticketBox_ = nullptr;
    QLabel* noTickets_ = nullptr;
    QString offered_;
    bool updateAsked_ = false;
    ui::WatchedOperation<QString> updateCheck_{this, session_, nullptr};
    service::Post post_;
};
