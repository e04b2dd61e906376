// Writing the session file: the element tree of every class (from the field table), the
// snapshot, the sorting on write, and TSession::Save.
#include <QDir>

#include <algorithm>
#include <new>

#include "model/E12Text.h"
#include "model/GroupWalk.h"
#include "model/SessionErrors.h"
#include "model/SessionFields.h"
#include "model/SessionFileText.h"
#include "model/SessionSnapshot.h"
#include "model/SessionXmlWriter.h"
#include "model/StableSort.h"
#include "model/TSession.h"

namespace {

using fields::Kind;

// Declared ahead because WriteField calls it for each item of a list field, and WriteObject calls
// WriteField for every row, so nested lists recurse through the pair.
template <class T>
void WriteObject(SessionXmlWriter& W, const T& object);

// Writes one row of the field table as a child element. The branch is chosen at compile time from
// the row's kind, so each member only has to fit the writer call of its own kind.
template <class T, class Row>
void WriteField(SessionXmlWriter& W, const T& o, const Row& row) {
    const std::u16string_view name = row.name.Wide();
    if constexpr (Row::kind == Kind::Text) {
        W.Text(name, o.*row.member);
    } else if constexpr (Row::kind == Kind::Int) {
        W.Int(name, o.*row.member);
    } else if constexpr (Row::kind == Kind::Flag) {
        W.Flag(name, o.*row.member);
    } else if constexpr (Row::kind == Kind::Date) {
        W.Date(name, o.*row.member);
    } else if constexpr (Row::kind == Kind::DateTime) {
        W.DateTime(name, o.*row.member);
    } else if constexpr (Row::kind == Kind::Lines) {
        W.Lines(name, o.*row.member);
    } else if constexpr (Row::kind == Kind::List) {
        const auto& list = o.*row.member;
        // An empty list is still written, as an empty element. A non-empty one holds one element
        // per item, in the list's current order.
        if (list.empty()) return W.Empty(name);
        W.Open(name);
        for (const auto& item : list) WriteObject(W, *item);
        W.Close(name);
    } else if constexpr (Row::kind == Kind::Ref) {
        // A reference field is stored as an integer: the ID that fields::RefId gives for this row
        // and object.
        W.Int(name, fields::RefId(row, o));
    } else {
        static_assert(Row::kind == Kind::Empty);
        W.Empty(name);
    }
}

template <class T>
void WriteObject(SessionXmlWriter& W, const T& object) {
    // Each object is wrapped in the element its class's table names, with its fields in the order
    // fields::ForEach gives the rows.
    const std::u16string_view element = fields::Table<T>::element.Wide();
    W.Open(element);
    fields::ForEach<T>([&](const auto& row) { WriteField(W, object, row); });
    W.Close(element);
}

// Descending by a key of the objects the list points to, equal keys keeping their order.
template <class List, class Key>
void SortDescending(List& list, Key key) {
    // With decltype(auto), a key returning const QString& is compared in place rather than copied
    // at each comparison. The final true asks for descending order.
    model::StableSortBy(
        list, [&](const auto& p) -> decltype(auto) { return key(*p); }, true);
}

void SortContacts(ContactList& contacts) {
    SortDescending(contacts, [](const TContact& c) -> const QString& { return c.Phon; });
}

void SortGroups(GroupList& groups) {
    auto byName = [](const TGroup& g) -> const QString& { return g.Name; };
    SortDescending(groups, byName);
    // Top-level groups are sorted first. Then, for each group ForEachGroup visits, its contacts
    // are sorted by phone and its subgroups by name.
    model::ForEachGroup(groups, [&](TGroup& g) {
        SortContacts(g.Contacts);
        SortDescending(g.SubGroups, byName);
    });
}

}  // namespace

void TContact::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TGroup::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TABook::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TMailing::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TTemplate::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TMacros::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TSMessage::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TTicket::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TInvoice::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TSMSCenter::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }
void TSession::SaveAsXML(SessionXmlWriter& W) const { WriteObject(W, *this); }

std::unique_ptr<TSession> sessionfile::TakeSnapshot(const TSession& session) {
    auto snapshot = std::make_unique<TSession>();
    fields::CopyStored(session, *snapshot);
    return snapshot;
}

void sessionfile::SortForFile(TSession& snapshot) {
    SortDescending(snapshot.ABooks, [](const TABook& b) -> const QString& { return b.Name; });
    for (auto& book : snapshot.ABooks) {
        SortContacts(book->Contacts);
        SortGroups(book->Groups);
    }
}

QString sessionfile::WriteSnapshot(TSession& snapshot, const QString& path) {
    QString error;
    try {
        // A bad_alloc from sorting, encoding or writing becomes the memory error text instead of
        // leaving the calling thread. Any other error is what WriteFile puts in `error`.
        SortForFile(snapshot);
        const QByteArray bytes = SerializeSession(snapshot);
        WriteFile(path, bytes, &error);
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Недостаточно памяти для сохранения данных");
    }
    return error;
}

QByteArray sessionfile::SerializeSession(const TSession& session) {
    // The shift comes from the same key text the reader passes to ReadText, and it goes to both
    // the encoder and the writer.
    const int shift = e12text::ProgramShift(QString::fromUtf16(kSessionKeyText));
    SessionFileEncoder encoder(shift);
    SessionXmlWriter W([&](std::u16string_view piece) { encoder.Append(piece); }, shift);
    W.Open(u"Structure");
    session.SaveAsXML(W);
    W.Close(u"Structure");
    // The writer is finished before the encoder, because the writer's output reaches the encoder
    // through the callback above.
    W.Finish();
    return encoder.Finish();
}

int TSession::Save(const QString& FN) {
    QString error;
    try {
        // The snapshot is taken and written right here on the calling thread. A bad_alloc while
        // copying is caught the same way as one while writing.
        std::unique_ptr<TSession> snapshot = sessionfile::TakeSnapshot(*this);
        error = sessionfile::WriteSnapshot(*snapshot, QDir(SessionsFolder()).filePath(FN));
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Недостаточно памяти для сохранения данных");
    }
    // Success returns 0. Any failure is shown through the session and returns -1.
    if (error.isEmpty()) return 0;
    sessionerrors::Show(*this, error);
    return -1;
}
