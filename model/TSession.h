#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

#include "model/LineList.h"
#include "model/Records.h"
#include "model/TABook.h"
#include "model/TInvoice.h"
#include "model/TMacros.h"
#include "model/TMailing.h"
#include "model/TSMSCenter.h"
#include "model/TSMessage.h"
#include "model/TTemplate.h"
#include "model/TTicket.h"
#include "model/Version.h"

template <class T>
using OwnedList = std::vector<std::unique_ptr<T>>;

// Everything the user works with during one run. One object, created by the loader before the
// session file is read; it lives until the program ends.
//
// Threads: the session belongs to the main thread; only the main thread reads or changes it,
// and it has no lock. Work on other threads receives values made from it (a job) and returns
// values that the main thread applies. A save copies the stored content on the main thread
// (sessionfile::TakeSnapshot) and writes that copy elsewhere. The stored fields and their
// element names are listed once, in model/SessionFields.h.
class TSession {
public:
    TSession();  // Init: Tarif 0.95, Date now, delta from the clocks
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    QString ID;  // Devino session identifier; not stored
    TDateTime Date = 0;
    LineList Signs;  // not stored
    QString Login;
    QString Pswd;
    QString PrgPswd;  // "1" + password asks for it at start; "0..." does not
    QString EMail;
    QString ClientName;
    int Status = 0;
    double Tarif = 0.95;
    QString Treaty;
    QString Ver = version::Text();
    QString Balance = QStringLiteral("0");
    OwnedList<TABook> ABooks;
    OwnedList<TMailing> Mailings;
    OwnedList<TTemplate> Templates;
    OwnedList<TMacros> Macroses;
    OwnedList<TSMessage> SMessages;  // not stored
    OwnedList<TSMessage> SEmlMessages;
    QString head_name;  // short texts, from the account check
    QString inn;
    QString ogrn;
    QString a1;
    QString a2;
    QString phone;
    TSMSCenter* ActiveSMSC = nullptr;  // one of SMSCs, or none
    OwnedList<TSMSCenter> SMSCs;
    OwnedList<TTicket> Tickets;
    OwnedList<TInvoice> Invoices;
    LineList Acts;  // attached TAct
    LineList Stat;  // attached TStat
    // Set by the main thread from a worker's result: recipients of the send in progress, or the
    // outcome code the windows show. Main thread only.
    int Cnt = 0;
    // The text, signature and extra numeric parameter of the send in progress, put aside by
    // the starting handler for the message record. Main thread only.
    QString tmText;
    QString tmSign;
    QString tmc1;
    int delta = 0;  // hours local time is ahead of Moscow time
    QString Proxy_Server;
    QString Proxy_Port;
    QString Proxy_User;
    QString Proxy_Pass;
    TDateTime b_cloud_date = 0;
    TDateTime b_local_date = 0;
    QString b_local_path;
    void* P = nullptr;  // the progress panel shown last; not owned

    // The SMTP server of e-mail mailings (account/email/SmtpSettings.h reads them, with the
    // environment's overrides): host, port (0 = the TLS mode's usual one), TLS mode (0 TLS
    // from the first byte, 1 STARTTLS), user name (empty = the sender address), password, and
    // sender addresses offered besides the account's EMail, one a line.
    QString Smtp_Server;
    int Smtp_Port = 0;
    int Smtp_Tls = 0;
    QString Smtp_User;
    QString Smtp_Pass;
    LineList Smtp_Senders;

    // The main window's two interface options, kept here so they are stored with the session
    // ("Отключить всплывающие подсказки", "Скрыть информационный блок").
    bool Set1 = false;
    bool Set2 = false;

    // --- model operations ---
    void Init();
    QString GetProxyAsString() const;
    void InitLoading();  // first-run content when there is no address book

    // --- contact hierarchy ---
    // Kinds: 1 = ABooks by Name, 3 = each book's own Contacts by Phon (position inside the
    // first book that holds it); other kinds find nothing.
    int IndexOfName(const QString& N, int T) const;
    TContact* GetContactBy(const QString& N) const;
    bool ExistContacts() const;
    int UpdateContactsByCascade(const TContact& C);
    int IndexOfSMSc(int tID) const;
    // Completes SMSCs with the built-in centres (SMSCentres.h) after the file is read; returns
    // how many were added.
    int LoadSMSCs();

    // --- start-up ---
    // The helper files every start needs in the program folder's Dll/, in the order checked.
    static const QStringList& RequiredDlls();
    // Empty when every required file exists; else the three-line message (LF-separated, colour
    // lines for the message box) naming every missing file by its full path, joined by "; ".
    QString CheckDlls() const;

    // --- session file ---
    // Writes the session under SessionsFolder()/FN, now, on this thread: a snapshot, sorted as
    // the file requires (the lists in memory keep their order), written through a temporary
    // file renamed over FN (a failed or killed save leaves the old file whole) and the folder
    // synced, mode 0600, Windows-1251 or, when a character needs it, UTF-8 with a byte-order
    // mark. 0, or -1 after OnError. Main thread; the caller sees that no other save of FN runs
    // (the program's saves go through SessionSaver).
    int Save(const QString& FN);
    // Reads the greatest "*.vsx" of Path (with trailing "/"); 0 with no file (or no folder),
    // else the result of LoadFromXML. T must be 0. Calls OnLoadFinished at its end.
    int Load(const QString& Path, int T);
    // Reads the file FN into this fresh session: 0, or -1 after OnError (what was read stays).
    int LoadFromXML(const QString& FN);
    int LoadFromXMLNode(XmlElement& N);
    void SaveAsXML(SessionXmlWriter& RN) const;

    // Where the session file lives: the program folder's Data/Sessions/ unless set (tests).
    QString SessionsFolder() const;
    void SetSessionsFolder(const QString& folder) { sessionsFolder_ = folder; }

    // Hooks the windows fill in: the loader's progress label, its tick every 30 contacts,
    // the plain message window for error texts, and the end of Load.
    std::function<void(const QString&)> OnLoadProgress;
    std::function<void()> OnLoadTick;
    std::function<void(const QString&)> OnError;
    std::function<void()> OnLoadFinished;

private:
    QString sessionsFolder_;
};

// Installation identifier sent as "hid=": five digits, "-", five digits, from the serial of
// the file system that holds the program folder. Computed once and kept.
QString GetInstallationId();
// The same rule for a given 32-bit serial (testable): 0x1234ABCD -> "46600-43981".
QString InstallationIdFromSerial(quint32 serial);

// "2014-03-05 10:00:00" -> "05.03.2014"; an empty text gives the current date-time text.
QString IsoDateToLocalText(const QString& s);

// Hours local time is ahead of Moscow time at the given moment: local hour - UTC hour - 3,
// the local hour counted across midnight when the two clocks show different days.
int DeltaFromClocks(const QDateTime& utcMoment);

// The maker's support number of the first-run content.
inline constexpr const char16_t* kSupportPhone = u"+78005553535";
