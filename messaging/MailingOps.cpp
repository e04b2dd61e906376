/*
 * Sets the delivery Status by phone across the contact hierarchy, chooses the text a mailing
 * sends, checks whether a mailing can be sent, records gateway sends, and searches those records.
 * Status updates descend from a book into its groups and recursively into subgroups, then to the
 * book's own contacts. A change counter is threaded through the walk only by the session overload.
 */
#include "messaging/MailingOps.h"

#include "messaging/Segments.h"
#include "messaging/VendorConfig.h"
#include "model/Numbers.h"
#include "model/TSession.h"
#include "model/TextRules.h"

namespace messaging {

namespace {

// Returns the index of the last match in this list only. The optional counter grows by one for
// each contact object whose Status is set.
int SetStatusIn(ContactList& list, const QString& PN, int S, int* changed = nullptr) {
    int last = -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        TContact* c = list[i].get();
        if (!c || c->Phon != PN) continue;
        c->Status = S;
        last = static_cast<int>(i);
        if (changed) ++*changed;
    }
    return last;
}

int SetStatusInGroup(TGroup& G, const QString& PN, int S, int* changed) {
    for (const auto& sg : G.SubGroups)
        if (sg) SetStatusInGroup(*sg, PN, S, changed);
    return SetStatusIn(G.Contacts, PN, S, changed);
}

int SetStatusInBook(TABook& B, const QString& PN, int S, int* changed) {
    for (const auto& g : B.Groups)
        if (g) SetStatusInGroup(*g, PN, S, changed);
    return SetStatusIn(B.Contacts, PN, S, changed);
}

}  // namespace

int SetContactStatus(TMailing& M, const QString& PN, int S) {
    return SetStatusIn(M.Contacts, PN, S);
}

int SetContactStatus(TGroup& G, const QString& PN, int S) {
    return SetStatusInGroup(G, PN, S, nullptr);
}

int SetContactStatus(TABook& B, const QString& PN, int S) {
    return SetStatusInBook(B, PN, S, nullptr);
}

int SetContactStatus(TSession& session, const QString& PN, int S) {
    // Only this overload counts changes; the others return an index instead.
    int changed = 0;
    for (const auto& b : session.ABooks)
        if (b) SetStatusInBook(*b, PN, S, &changed);
    for (const auto& m : session.Mailings)
        if (m) SetStatusIn(m->Contacts, PN, S, &changed);
    return changed;
}

QString TextToSend(const TMailing& M, const QString& login) {
    // The test text is chosen only for a mailing without a sender e-mail, which is an SMS mailing.
    return M.SEMail.isEmpty() && IsVendorTestSend(M.Sign, login)
               ? QString::fromUtf16(kVendorTestText)
               : M.Text;
}

int CheckSendMailingStatus(const TMailing* M, const TSession& session, QString& er_msg) {
    er_msg.clear();
    if (!M) return 0;
    const QString text = TextToSend(*M, session.Login);
    int result = 0;
    // Each failing test overwrites the result and adds its message. For example, no recipients and
    // an empty text give code 3 with both texts joined by "; ".
    auto fail = [&](int code, const QString& message) {
        result = code;
        if (!er_msg.isEmpty()) er_msg += QStringLiteral("; ");
        er_msg += message;
    };
    if (M->Contacts.empty()) fail(1, QStringLiteral("Список адресатов пуст"));
    if (session.Login.isEmpty() || session.Pswd.isEmpty())
        fail(2, QStringLiteral("Ошибка в учетных данных"));
    if (text.isEmpty()) fail(3, QStringLiteral("Текст сообщения пуст"));
    if (M->SEMail.isEmpty() && M->Sign.isEmpty()) fail(4, QStringLiteral("Подпись не задана"));
    if (M->SEMail == u"не задан") fail(5, QStringLiteral("Адрес отправителя не задан"));
    if (!M->SEMail.isEmpty() && M->Text1.isEmpty())
        fail(6, QStringLiteral("Тема сообщения не задана"));
    double balance = 0;
    // The balance test runs only when the balance text reads as a number. For example, 100
    // recipients times 2 segments needs a balance of at least 200.
    if (numbers::ReadBalance(session.Balance, &balance)) {
        int segments = 0, size = 0;
        CalculateMesLength(text, M, segments, size);
        const double needed = static_cast<double>(M->Contacts.size()) * segments;
        if (balance < needed)
            fail(5, QStringLiteral("Баланс недостаточен для выполнения отправки"));
    }
    return result;
}

int Save(TSession& session, const QString& r, const QString& d, int s,
         const QStringList& textInserts) {
    TDateTime date;
    // Returns before anything is built, so an unreadable date leaves SMessages untouched.
    if (!datetime::TextToDateTime(d, &date)) return -1;
    auto record = std::make_unique<TSMessage>();
    record->Init();
    record->Date = date;
    record->Status = s;
    record->SMSC = session.ActiveSMSC ? session.ActiveSMSC->ID : 0;
    // Text and sign come from the session's put-aside tmText and tmSign, not from the arguments.
    record->Text = session.tmText;
    record->Sign = session.tmSign;
    const QStringList lines = text::SplitLines(r);
    for (const QString& l : lines) record->Contacts.Add(l);
    for (const QString& ins : textInserts) record->TextInserts.Add(ins);
    session.SMessages.push_back(std::move(record));
    return static_cast<int>(lines.size());
}

int IndexOfValue(const TSMessage& message, const QString& v) {
    for (int i = 0; i < message.Contacts.Count(); ++i) {
        const text::NameValue nv = text::SplitNameValue(message.Contacts[i]);
        // Lines without "=" never match, even when v is empty.
        if (nv.hasEquals && nv.value == v) return i;
    }
    return -1;
}

}  // namespace messaging
