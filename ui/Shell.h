#pragma once
// What the main window offers the section pages, so a page never reaches into the window or
// into another page: the message box, the progress panel, the status pane, opening a section,
// the balance refresh, and one events object telling every page what was changed elsewhere.
// Main thread only.
#include <QObject>
#include <QString>

class QWidget;
class TMailing;

namespace ui {

class ProgressPanel;

// Who puts the progress panel of an operation over its window: the main window (Shell), or a
// modal window with a panel pair of its own, so the panel shows where the user looks.
class ProgressHost {
public:
    virtual ~ProgressHost() = default;
    // A panel with caption `s` over the host's window, which it disables meanwhile.
    virtual ProgressPanel* CreateProgressPanel(const QString& s) = 0;
    // Removes `panel`, or the last one created when null, and enables the window again.
    virtual void FreeProgressPanel(ProgressPanel* panel = nullptr) = 0;
};

// The pages of the main window's page control, in page order.
enum Section {
    kMailings = 0,
    kContacts = 1,
    kReports = 2,
    kSettings = 3,
    kSupport = 4,
    kInvoices = 5,
    kAutoSend = 6,
};

// A page that changed the session emits the matching signal after the change; every page that
// shows that part of the session refreshes itself. Emitted on the main thread only.
class ShellEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void contactsChanged();  // address books, groups, contacts
    // The blacklist flag (Status1) of some phones changed on all their copies: lists showing
    // contacts or recipients give their rows the icons of the new flags and keep their place.
    void blacklistChanged();
    void mailingsChanged();     // mailings and their recipients
    void templatesChanged();    // message templates
    void signaturesChanged();   // sender signatures (TSession::Signs)
    void accountDataChanged();  // login, balance, status, active centre, invoices, requests
    // Another SMS centre became active (emitted after accountDataChanged of the change): what a
    // page showed for the previous centre (report rows and counters, the balance) is emptied.
    void centreChanged();
    // The interface options Set1 ("Отключить всплывающие подсказки") and Set2 ("Скрыть
    // информационный блок") changed.
    void interfaceOptionsChanged();
    // The reports section is asked to form the report of today (the send result's "Отчеты").
    void todayReportRequested();
    // The reports section is asked to show today's e-mail report (the e-mail send's "Отчеты").
    void todayEmailReportRequested();
    // The mailings section is asked to select this mailing (one just added elsewhere).
    void selectMailing(TMailing* mailing);
    // Another user took the account over: the previous user's message records and invoices
    // are gone from the session, and every list showing them is emptied.
    void historyCleared();
};

class Shell : public ProgressHost {
public:
    // The program's message box over the main window: lines "colour=text", picture T
    // (0 information, 1 question, 2 error), button set BT; the answer of the button pressed.
    virtual int MMessageBox(int T, int BT, const QString& Txt) = 0;
    // CreateProgressPanel / FreeProgressPanel (ProgressHost): the panel over the main window.
    // The status pane RzStatusPane1: the caption of the current operation ("" clears it).
    virtual void SetStatusText(const QString& s) = 0;
    // Opens a section by page index (Section), as its navigation label does.
    virtual void OpenSection(int index) = 0;
    // The balance and account refresh (the header's Image19).
    virtual void RefreshBalance() = 0;
    virtual ShellEvents& Events() = 0;
    // The main window: the parent of the pages' dialogs.
    virtual QWidget* Window() = 0;
};

}  // namespace ui
