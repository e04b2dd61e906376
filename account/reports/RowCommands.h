#pragma once
// The report-list commands that start from listed phones: a new mailing (and address book)
// for them, and the one-recipient sends of "Повторить отправку". Main thread: they change the
// session; the sends themselves run on a worker from the jobs made here.
#include <QString>
#include <atomic>
#include <memory>
#include <vector>

#include "messaging/Send.h"
#include "model/DateTime.h"

class TSession;
class TMailing;
class TABook;

namespace reports {

// The contact of the session's books with that phone (the first book holding it), or null.
ContactPtr FindContact(const TSession& session, const QString& phone);

struct NewMailing {
    TMailing* mailing = nullptr;  // added to the session
    TABook* book = nullptr;       // added when it received contacts, else null
};

// "Отправить сообщение": a mailing "Рассылка " + `now` and an address book "Адресная книга " +
// `now`; every phone once, as the existing contact with that phone or as a new contact with
// only that phone, added to the new book. The book is kept only when it received contacts.
NewMailing MailingForPhones(TSession& session, const QStringList& phones, TDateTime now);

// One row of "Повторить отправку".
struct ResendRow {
    QString phone;
    QString sign;
    QString text;
};

struct ResendPlan {
    std::vector<messaging::SendJob> jobs;  // one send now per row, in row order
    TABook* book = nullptr;                // the new book when it received contacts
};

// A temporary mailing per row (signature and text of the row, the contact with the row's
// phone or a new one in a new book "Адресная книга " + `now`) turned into a send job; the
// mailings are not kept. post and serviceBase stay for the caller to fill.
ResendPlan PlanResend(TSession& session, const std::vector<ResendRow>& rows, TDateTime now);

// The worker of "Повторить отправку": the jobs one after another; `done` counts the finished
// ones (read by the main thread for the progress bar).
std::vector<messaging::SendOutcome> RunResend(const std::vector<messaging::SendJob>& jobs,
                                              const std::shared_ptr<std::atomic<int>>& done);

}  // namespace reports
