/*
 * Creates session objects from phones listed in a report. FindContact searches the session's
 * address books. NewBook holds a single address book per command, created only when a phone has no
 * contact yet. MailingForPhones adds a mailing with one contact per distinct phone. PlanResend
 * turns each row into a send job through a temporary mailing. RunResend runs the jobs one after
 * another and bumps a shared counter after each.
 */
#include "account/reports/RowCommands.h"

#include <QSet>

#include "model/TSession.h"

namespace reports {

ContactPtr FindContact(const TSession& session, const QString& phone) {
    // Books and their contacts are searched in list order, skipping null entries, so the first
    // match wins.
    for (const auto& book : session.ABooks)
        if (book)
            for (const ContactPtr& c : book->Contacts)
                if (c && c->Phon == phone) return c;
    return nullptr;
}

namespace {

// The new address book of a command, added to the session on its first contact.
class NewBook {
public:
    NewBook(TSession& session, TDateTime now) : session_(session), now_(now) {}

    ContactPtr ContactFor(const QString& phone) {
        // An existing contact is reused as it is and does not go into the new book.
        if (ContactPtr c = FindContact(session_, phone)) return c;
        // The book is made on the first phone without a contact, so a command whose phones all
        // exist adds no book.
        if (!book_) {
            session_.ABooks.push_back(std::make_unique<TABook>());
            // The pointer is the one owned by the session's unique_ptr. It stays valid when ABooks
            // grows, as long as that entry is kept.
            book_ = session_.ABooks.back().get();
            book_->Name = QStringLiteral("Адресная книга ") + datetime::DateTimeToText(now_);
        }
        auto c = std::make_shared<TContact>();
        c->Phon = phone;
        book_->Contacts.push_back(c);
        return c;
    }
    TABook* Book() const { return book_; }

private:
    TSession& session_;
    TDateTime now_;
    TABook* book_ = nullptr;
};

}  // namespace

NewMailing MailingForPhones(TSession& session, const QStringList& phones, TDateTime now) {
    NewMailing out;
    auto mailing = std::make_unique<TMailing>();
    mailing->Name = QStringLiteral("Рассылка ") + datetime::DateTimeToText(now);
    mailing->Date = now;
    NewBook book(session, now);
    QSet<QString> seen;
    for (const QString& phone : phones) {
        // Empty and repeated phones are skipped. Example: {"7900", "", "7900", "7901"} gives two
        // contacts.
        if (phone.isEmpty() || seen.contains(phone)) continue;
        seen.insert(phone);
        mailing->Contacts.push_back(book.ContactFor(phone));
    }
    // The mailing is added even when no phone was usable.
    session.Mailings.push_back(std::move(mailing));
    out.mailing = session.Mailings.back().get();
    out.book = book.Book();
    return out;
}

ResendPlan PlanResend(TSession& session, const std::vector<ResendRow>& rows, TDateTime now) {
    ResendPlan plan;
    NewBook book(session, now);
    for (const ResendRow& row : rows) {
        TMailing temporary;
        temporary.Name = QStringLiteral("Рассылка ") + datetime::DateTimeToText(now);
        temporary.Date = now;
        temporary.Sign = row.sign;
        temporary.Text = row.text;
        // The new book is already in session.ABooks, so a phone repeated in a later row finds the
        // contact created for an earlier one.
        ContactPtr c = book.ContactFor(row.phone);
        temporary.Contacts.push_back(c);
        // ContactFor never returns null, so dereferencing c here needs no check.
        plan.jobs.push_back(messaging::TakeSingleSendJob(session, temporary, *c, row.sign, {}));
    }
    plan.book = book.Book();
    return plan;
}

std::vector<messaging::SendOutcome> RunResend(const std::vector<messaging::SendJob>& jobs,
                                              const std::shared_ptr<std::atomic<int>>& done) {
    std::vector<messaging::SendOutcome> out;
    out.reserve(jobs.size());
    for (const messaging::SendJob& job : jobs) {
        out.push_back(messaging::RunSend(job));
        // The counter goes up after each job completes, so its value is the number of finished
        // sends. A null `done` is allowed.
        if (done) ++*done;
    }
    return out;
}

}  // namespace reports
