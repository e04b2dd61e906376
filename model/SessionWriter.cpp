// Writing the session file: the element tree of every class, the sorting on write, and
// TSession::Save.
#include <QDir>

#include <algorithm>
#include <mutex>
#include <new>

#include "model/E12Text.h"
#include "model/SessionErrors.h"
#include "model/SessionFileText.h"
#include "model/SessionXmlWriter.h"
#include "model/TSession.h"

namespace {

// Descending ordinal order of a key, equal keys keeping their order: the order the program's
// neighbour-swapping sort leaves, produced in O(n log n). The list itself is reordered.
template <class List, class Key>
void SortDescending(List& list, Key key) {
    std::stable_sort(list.begin(), list.end(),
                     [&](const auto& a, const auto& b) { return key(*a) > key(*b); });
}

void SortContacts(ContactList& contacts) {
    SortDescending(contacts, [](const TContact& c) -> const QString& { return c.Phon; });
}

void SortGroups(GroupList& groups) {
    SortDescending(groups, [](const TGroup& g) -> const QString& { return g.Name; });
}

template <class List>
void WriteList(SessionXmlWriter& W, std::u16string_view name, List& list) {
    if (list.empty()) return W.Empty(name);
    W.Open(name);
    for (auto& item : list) item->SaveAsXML(W);
    W.Close(name);
}

}  // namespace

void TContact::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"Contact");
    W.Text(u"Phon", Phon);
    W.Text(u"FName", FName);
    W.Text(u"MName", MName);
    W.Text(u"LName", LName);
    W.Date(u"BDate", BDate);
    W.Text(u"F1", F1);
    W.Text(u"F2", F2);
    W.Date(u"F3", F3);
    W.Text(u"Info", Info);
    W.Int(u"Status", Status);
    W.Int(u"Status1", Status1);
    W.Int(u"MCnt", MCnt);
    W.Text(u"EMail", EMail);
    W.Close(u"Contact");
}

void TGroup::SaveAsXML(SessionXmlWriter& W) {
    W.Open(u"Group");
    W.Text(u"Name", Name);
    W.Text(u"Info", Info);
    SortContacts(Contacts);
    WriteList(W, u"Contacts", Contacts);
    SortGroups(SubGroups);
    WriteList(W, u"SubGroups", SubGroups);
    W.Close(u"Group");
}

void TABook::SaveAsXML(SessionXmlWriter& W) {
    W.Open(u"ABook");
    W.Text(u"Name", Name);
    W.Text(u"Info", Info);
    W.Int(u"Status", Status);
    SortContacts(Contacts);
    WriteList(W, u"Contacts", Contacts);
    SortGroups(Groups);
    WriteList(W, u"Groups", Groups);
    W.Close(u"ABook");
}

void TMailing::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"Mailing");
    W.Text(u"Name", Name);
    W.Text(u"Sign", Sign);
    W.Date(u"Date", Date);
    W.Text(u"Text", Text);
    W.Text(u"Text1", Text1);
    W.Int(u"Status", Status);
    W.Text(u"SEMail", SEMail);
    W.Text(u"REMail", REMail);
    WriteList(W, u"Contacts", Contacts);  // recipients keep their order
    W.Close(u"Mailing");
}

void TTemplate::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"Template");
    W.Text(u"Name", Name);
    W.Text(u"Text", Text);
    W.Close(u"Template");
}

void TMacros::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"Macros");
    W.Text(u"Name", Name);
    W.Text(u"Value", Value);
    W.Close(u"Macros");
}

void TSMessage::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"SMessage");
    W.DateTime(u"Date", Date);
    W.Text(u"Text", Text);
    W.Text(u"Text1", Text);  // the reader takes the text from here
    W.Text(u"Sign", Sign);
    W.Lines(u"Contacts", Contacts);
    W.Lines(u"TextInserts", TextInserts);
    W.Int(u"Status", Status);
    W.Int(u"SMSC", SMSC);
    W.Text(u"c1", c1);
    W.Close(u"SMessage");
}

void TTicket::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"Ticket");
    W.Text(u"ID", ID);
    W.DateTime(u"Date_in", Date_in);
    W.DateTime(u"Date_out", Date_out);
    W.Text(u"Text_in", Text_in);
    W.Text(u"Text_out", Text_out);
    W.Int(u"Status", Status);
    W.Int(u"Status_r", Status_r);
    W.Close(u"Ticket");
}

void TInvoice::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"Invoice");
    W.Text(u"No", No);
    W.DateTime(u"Date_in", Date_in);
    W.Text(u"Text", Text);
    W.Int(u"Status", Status);
    W.Text(u"Summ", Summ);
    W.Text(u"SmsCnt", SmsCnt);
    W.Text(u"SmsPrice", SmsPrice);
    W.Close(u"Invoice");
}

void TSMSCenter::SaveAsXML(SessionXmlWriter& W) const {
    W.Open(u"SMSC");
    W.Int(u"ID", ID);
    W.Text(u"Name", Name);
    W.Text(u"Site", Site);
    W.Text(u"Login", Login);
    W.Text(u"Paswd", Paswd);
    W.Lines(u"Signs", Signs);
    W.Text(u"ShortName", ShortName);
    W.Close(u"SMSC");
}

void TSession::SaveAsXML(SessionXmlWriter& W) {
    W.Open(u"Session");
    W.Date(u"Date", Date);
    W.Text(u"Login", Login);
    W.Text(u"Pswd", Pswd);
    W.Text(u"PrgPswd", PrgPswd);
    W.Text(u"EMail", EMail);
    W.Text(u"Ver", Ver);
    W.Int(u"Status", Status);
    W.Text(u"Treaty", Treaty);
    // Without an active gateway -1, which reads back as "none" (no gateway has that ID).
    W.Int(u"ActiveSMSC", ActiveSMSC ? ActiveSMSC->ID : -1);
    W.Text(u"Proxy_Server", Proxy_Server);
    W.Text(u"Proxy_Port", Proxy_Port);
    W.Text(u"Proxy_User", Proxy_User);
    W.Text(u"Proxy_Pass", Proxy_Pass);
    W.Flag(u"Set1", Set1);
    W.Flag(u"Set2", Set2);
    W.Date(u"b_cloud_date", b_cloud_date);
    W.Date(u"b_local_date", b_local_date);
    W.Text(u"b_local_path", b_local_path);
    SortDescending(ABooks, [](const TABook& b) -> const QString& { return b.Name; });
    WriteList(W, u"ABooks", ABooks);
    WriteList(W, u"Mailings", Mailings);
    WriteList(W, u"Templates", Templates);
    WriteList(W, u"Macroses", Macroses);
    W.Empty(u"SMessages");
    WriteList(W, u"SEmlMessages", SEmlMessages);
    WriteList(W, u"Tickets", Tickets);
    WriteList(W, u"Invoices", Invoices);
    WriteList(W, u"SMSCs", SMSCs);
    W.Close(u"Session");
}

QByteArray sessionfile::SerializeSession(TSession& session) {
    const int shift = e12text::ProgramShift(QString::fromUtf16(kSessionKeyText));
    SessionFileEncoder encoder(shift);
    SessionXmlWriter W([&](std::u16string_view piece) { encoder.Append(piece); }, shift);
    W.Open(u"Structure");
    session.SaveAsXML(W);
    W.Close(u"Structure");
    W.Finish();
    return encoder.Finish();
}

int TSession::Save(const QString& FN) {
    // One save at a time; the tree is sorted and read as one consistent state under the
    // session lock, which a caller may already hold (both taken together: no lock-order
    // deadlock with a thread that holds the session lock and saves too).
    std::unique_lock saveLock(saveMutex_, std::defer_lock);
    std::unique_lock treeLock(Mutex(), std::defer_lock);
    std::lock(saveLock, treeLock);
    QString error;
    try {
        QByteArray bytes = sessionfile::SerializeSession(*this);
        treeLock.unlock();
        if (sessionfile::WriteFile(QDir(SessionsFolder()).filePath(FN), bytes, &error)) return 0;
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Недостаточно памяти для сохранения данных");
    }
    sessionerrors::Show(*this, error);
    return -1;
}
