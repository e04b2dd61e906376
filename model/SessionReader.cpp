// Reading the session file: TSession::Load / LoadFromXML and the element readers of every
// class, with the reading rules of the file format (fields that must convert, partial objects,
// which failures show a message and which stay silent). Element names and kinds come from the
// field table (model/SessionFields.h); the rules and the reading order are kept here.
#include <QDir>

#include <algorithm>
#include <cstring>
#include <new>

#include "model/Cp1251.h"
#include "model/E12Text.h"
#include "model/Numbers.h"
#include "model/SessionErrors.h"
#include "model/SessionFields.h"
#include "model/SessionFileText.h"
#include "model/SessionXmlReader.h"
#include "model/StableSort.h"
#include "model/TSession.h"

namespace {

// A value that must convert did not: stops the reading of the object at hand.
struct ReadFailure {
    QString text;
};

// The session being loaded on this thread: where ticks and error texts go.
struct LoadContext {
    TSession* session = nullptr;
    int groupDepth = 0;
};
thread_local LoadContext* tLoad = nullptr;

// Subgroups nest to any depth in the model, but a file nesting them deeper than this is not
// a session the program wrote; refusing it keeps the readers' recursion bounded.
constexpr int kMaxGroupDepth = 256;

void ShowError(const QString& text) {
    if (tLoad) sessionerrors::Show(*tLoad->session, text);
}

void TickEvery30(int position) {
    if (position % 30 == 0 && tLoad && tLoad->session->OnLoadTick) tLoad->session->OnLoadTick();
}

QString Field(XmlElement& parent, std::string_view name) { return parent.Text(name); }

[[noreturn]] void Fail(std::string_view name, const QString& value, const char* what) {
    throw ReadFailure{QStringLiteral("Элемент %1: «%2» %3")
                          .arg(QLatin1String(name.data(), static_cast<qsizetype>(name.size())),
                               value, QString::fromUtf8(what))};
}

int MustInt(XmlElement& parent, std::string_view name) {
    const QString t = Field(parent, name);
    int v = 0;
    if (!numbers::TextToInt(t, &v)) Fail(name, t, "не является целым числом");
    return v;
}

int IntOrZero(XmlElement& parent, std::string_view name) {
    if (Field(parent, name).isEmpty()) return 0;
    return MustInt(parent, name);
}

TDateTime MustDate(XmlElement& parent, std::string_view name, const QString& ifEmpty = {}) {
    QString t = Field(parent, name);
    if (t.isEmpty() && !ifEmpty.isEmpty()) t = ifEmpty;
    TDateTime v = 0;
    if (!datetime::TextToDate(t, &v)) Fail(name, t, "не является датой");
    return v;
}

TDateTime MustDateTime(XmlElement& parent, std::string_view name) {
    const QString t = Field(parent, name);
    TDateTime v = 0;
    if (!datetime::TextToDateTime(t, &v)) Fail(name, t, "не является датой и временем");
    return v;
}

bool MustFlag(XmlElement& parent, std::string_view name) {
    const QString t = Field(parent, name);
    bool v = false;
    if (!numbers::TextToBool(t, &v)) Fail(name, t, "не является логическим значением");
    return v;
}

// The reading rules of single fields. Each takes the field's element name and kind from its
// row of the field table (the nth row of that member when it is written more than once).
template <auto Member>
using OwnerOf = typename fields::detail::MemberOf<decltype(Member)>::Owner;

template <auto Member, int Nth = 0>
constexpr std::string_view NameOf() {
    return fields::RowOf<Member, Nth>().name.Ascii();
}

// A text or a line list as the element holds it.
template <auto Member, int Nth = 0>
void ReadAsIs(XmlElement& N, OwnerOf<Member>& o) {
    constexpr auto& row = fields::RowOf<Member, Nth>();
    const QString t = Field(N, row.name.Ascii());
    if constexpr (row.kind == fields::Kind::Lines)
        (o.*Member).SetText(t);
    else {
        static_assert(row.kind == fields::Kind::Text);
        o.*Member = t;
    }
}

// A short text: what the code page cannot hold is lost, and it is cut to 255 characters.
template <auto Member>
void ReadShort(XmlElement& N, OwnerOf<Member>& o) {
    static_assert(fields::RowOf<Member>().kind == fields::Kind::Text);
    o.*Member = cp1251::ShortText(Field(N, NameOf<Member>()));
}

// A value that must convert; a date may read an empty element as `ifEmpty`.
template <auto Member>
void ReadMust(XmlElement& N, OwnerOf<Member>& o, const QString& ifEmpty = {}) {
    constexpr auto& row = fields::RowOf<Member>();
    constexpr std::string_view name = row.name.Ascii();
    if constexpr (row.kind == fields::Kind::Int)
        o.*Member = MustInt(N, name);
    else if constexpr (row.kind == fields::Kind::Flag)
        o.*Member = MustFlag(N, name);
    else if constexpr (row.kind == fields::Kind::Date)
        o.*Member = MustDate(N, name, ifEmpty);
    else {
        static_assert(row.kind == fields::Kind::DateTime);
        o.*Member = MustDateTime(N, name);
    }
}

// A date the file holds as a day, read with the date-time rule (a time, if any, is kept).
template <auto Member>
void ReadMustAsDateTime(XmlElement& N, OwnerOf<Member>& o) {
    static_assert(fields::RowOf<Member>().kind == fields::Kind::Date);
    o.*Member = MustDateTime(N, NameOf<Member>());
}

// A whole number that may be empty (then 0) but must convert otherwise.
template <auto Member>
void ReadOrZero(XmlElement& N, OwnerOf<Member>& o) {
    static_assert(fields::RowOf<Member>().kind == fields::Kind::Int);
    o.*Member = IntOrZero(N, NameOf<Member>());
}

// Calls read(child, position, count) for every child element of parent's first `list`.
template <class Read>
void ForEachItem(XmlElement& parent, std::string_view list, Read read) {
    const int count = parent.CountOf(list);
    parent.ForEach(list, [&](XmlElement& item, int i) { read(item, i, count); });
}

void ReadContacts(XmlElement& parent, std::string_view list, ContactList& contacts) {
    ForEachItem(parent, list, [&](XmlElement& c, int i, int) {
        TickEvery30(i);
        auto contact = std::make_shared<TContact>();
        contacts.push_back(contact);
        contact->LoadFromXMLNode(c);
    });
}

void ReadGroups(XmlElement& parent, std::string_view list, GroupList& groups) {
    ForEachItem(parent, list, [&](XmlElement& g, int, int) {
        auto group = std::make_unique<TGroup>();
        group->Init();
        groups.push_back(std::move(group));
        groups.back()->LoadFromXMLNode(g);
    });
}

// Reads one object; failures become -1, shown in a message when `shown`.
template <class Body>
int Guarded(bool shown, Body body) {
    try {
        body();
        return 0;
    } catch (const ReadFailure& f) {
        if (shown) ShowError(f.text);
        return -1;
    }
}

void Progress(const char* title, int position, int count) {
    if (!tLoad || !tLoad->session->OnLoadProgress) return;
    tLoad->session->OnLoadProgress(QString::fromUtf8(title) + QString::number(position) +
                                   QStringLiteral(" / ") + QString::number(count - 1) + u')');
}

// Reads a list of the session: progress text, new object, added, then read.
template <class T, class Make>
void ReadSessionList(XmlElement& session, std::string_view list, const char* title,
                     OwnedList<T>& items, Make make) {
    ForEachItem(session, list, [&](XmlElement& n, int i, int count) {
        if (title) Progress(title, i, count);
        items.push_back(make());
        items.back()->LoadFromXMLNode(n);
    });
}

template <class T>
std::unique_ptr<T> Made() {
    return std::make_unique<T>();
}

}  // namespace

int TContact::LoadFromXMLNode(XmlElement& N) {
    using C = TContact;
    return Guarded(false, [&] {
        ReadAsIs<&C::Phon>(N, *this);
        ReadAsIs<&C::FName>(N, *this);
        ReadAsIs<&C::MName>(N, *this);
        ReadAsIs<&C::LName>(N, *this);
        ReadMust<&C::BDate>(N, *this);
        ReadAsIs<&C::F1>(N, *this);
        ReadAsIs<&C::F2>(N, *this);
        ReadMust<&C::F3>(N, *this);
        ReadAsIs<&C::Info>(N, *this);
        ReadOrZero<&C::Status>(N, *this);
        ReadOrZero<&C::Status1>(N, *this);
        ReadMust<&C::MCnt>(N, *this);
        ReadAsIs<&C::EMail>(N, *this);
    });
}

int TGroup::LoadFromXMLNode(XmlElement& N) {
    using G = TGroup;
    return Guarded(true, [&] {
        ReadAsIs<&G::Name>(N, *this);
        ReadAsIs<&G::Info>(N, *this);
        ReadContacts(N, NameOf<&G::Contacts>(), Contacts);
        if (!tLoad) return ReadGroups(N, NameOf<&G::SubGroups>(), SubGroups);
        if (++tLoad->groupDepth > kMaxGroupDepth) {
            --tLoad->groupDepth;
            throw ReadFailure{
                QStringLiteral("Слишком глубокая вложенность подгрупп в группе «%1»").arg(Name)};
        }
        ReadGroups(N, NameOf<&G::SubGroups>(), SubGroups);
        --tLoad->groupDepth;
    });
}

int TABook::LoadFromXMLNode(XmlElement& N) {
    using B = TABook;
    return Guarded(true, [&] {
        ReadAsIs<&B::Name>(N, *this);
        ReadAsIs<&B::Info>(N, *this);
        ReadMust<&B::Status>(N, *this);
        ReadContacts(N, NameOf<&B::Contacts>(), Contacts);
        ReadGroups(N, NameOf<&B::Groups>(), Groups);
    });
}

int TMailing::LoadFromXMLNode(XmlElement& N) {
    using M = TMailing;
    return Guarded(false, [&] {
        ReadAsIs<&M::Name>(N, *this);
        ReadAsIs<&M::Sign>(N, *this);
        ReadMustAsDateTime<&M::Date>(N, *this);
        ReadAsIs<&M::Text>(N, *this);
        ReadAsIs<&M::Text1>(N, *this);
        ReadAsIs<&M::SEMail>(N, *this);
        ReadAsIs<&M::REMail>(N, *this);
        ReadOrZero<&M::Status>(N, *this);
        ReadContacts(N, NameOf<&M::Contacts>(), Contacts);
    });
}

int TTemplate::LoadFromXMLNode(XmlElement& N) {
    return Guarded(true, [&] {
        ReadAsIs<&TTemplate::Name>(N, *this);
        ReadAsIs<&TTemplate::Text>(N, *this);
    });
}

int TMacros::LoadFromXMLNode(XmlElement& N) {
    return Guarded(true, [&] {
        ReadAsIs<&TMacros::Name>(N, *this);
        ReadAsIs<&TMacros::Value>(N, *this);
    });
}

int TSMessage::LoadFromXMLNode(XmlElement& N) {
    using S = TSMessage;
    return Guarded(false, [&] {
        ReadMust<&S::Date>(N, *this);
        ReadAsIs<&S::Text>(N, *this);
        ReadAsIs<&S::Text, 1>(N, *this);  // the writer puts the text here a second time
        ReadAsIs<&S::Sign>(N, *this);
        ReadAsIs<&S::Contacts>(N, *this);
        ReadAsIs<&S::TextInserts>(N, *this);
        ReadOrZero<&S::Status>(N, *this);
        ReadOrZero<&S::SMSC>(N, *this);
        ReadAsIs<&S::c1>(N, *this);
    });
}

int TTicket::LoadFromXMLNode(XmlElement& N) {
    using T = TTicket;
    return Guarded(false, [&] {
        ReadAsIs<&T::ID>(N, *this);
        ReadMust<&T::Date_in>(N, *this);
        ReadMust<&T::Date_out>(N, *this);
        ReadAsIs<&T::Text_in>(N, *this);
        ReadAsIs<&T::Text_out>(N, *this);
        ReadMust<&T::Status>(N, *this);
        ReadMust<&T::Status_r>(N, *this);
    });
}

int TInvoice::LoadFromXMLNode(XmlElement& N) {
    using I = TInvoice;
    return Guarded(false, [&] {
        ReadAsIs<&I::No>(N, *this);
        ReadMust<&I::Date_in>(N, *this);
        ReadAsIs<&I::Text>(N, *this);
        ReadMust<&I::Status>(N, *this);
        ReadAsIs<&I::Summ>(N, *this);
        ReadAsIs<&I::SmsCnt>(N, *this);
        ReadAsIs<&I::SmsPrice>(N, *this);
    });
}

int TSMSCenter::LoadFromXMLNode(XmlElement& N) {
    using G = TSMSCenter;
    return Guarded(false, [&] {
        ReadMust<&G::ID>(N, *this);
        ReadShort<&G::Name>(N, *this);
        ReadShort<&G::Login>(N, *this);
        ReadShort<&G::Paswd>(N, *this);
        ReadShort<&G::ShortName>(N, *this);
        ReadAsIs<&G::Site>(N, *this);
        ReadAsIs<&G::Signs>(N, *this);
    });
}

int TSession::LoadFromXMLNode(XmlElement& N) {
    using S = TSession;
    LoadContext context{this};
    LoadContext* outer = std::exchange(tLoad, &context);
    const QString dayZero = QStringLiteral("01.01.1900");
    const int result = Guarded(true, [&] {
        ReadMustAsDateTime<&S::Date>(N, *this);
        ReadAsIs<&S::Login>(N, *this);
        // A login that holds a web page (a failed request stored as the login) brings no
        // password with it.
        if (!Login.contains(QLatin1String("<!DOCTYPE"))) ReadAsIs<&S::Pswd>(N, *this);
        ReadAsIs<&S::PrgPswd>(N, *this);
        ReadAsIs<&S::EMail>(N, *this);
        ReadMust<&S::Status>(N, *this);  // Ver is the running program's, not the file's
        ReadAsIs<&S::Treaty>(N, *this);
        ReadAsIs<&S::Proxy_Server>(N, *this);
        ReadAsIs<&S::Proxy_Port>(N, *this);
        ReadAsIs<&S::Proxy_User>(N, *this);
        ReadAsIs<&S::Proxy_Pass>(N, *this);
        ReadMust<&S::Set1>(N, *this);
        ReadMust<&S::Set2>(N, *this);
        ReadMust<&S::b_cloud_date>(N, *this, dayZero);
        ReadMust<&S::b_local_date>(N, *this, dayZero);
        ReadAsIs<&S::b_local_path>(N, *this);
        // Files written before the SMTP settings existed have none of these elements.
        ReadAsIs<&S::Smtp_Server>(N, *this);
        ReadOrZero<&S::Smtp_Port>(N, *this);
        ReadOrZero<&S::Smtp_Tls>(N, *this);
        ReadAsIs<&S::Smtp_User>(N, *this);
        ReadAsIs<&S::Smtp_Pass>(N, *this);
        ReadAsIs<&S::Smtp_Senders>(N, *this);

        ReadSessionList(N, NameOf<&S::SMSCs>(), "Информация о СМС-центрах (", SMSCs, [] {
            auto c = std::make_unique<TSMSCenter>();
            c->Init();
            return c;
        });
        // The active gateway: the one with the stored ID, else the first.
        ActiveSMSC = SMSCs.empty() ? nullptr : SMSCs.front().get();
        const int active = MustInt(N, NameOf<&S::ActiveSMSC>());
        for (const auto& c : SMSCs)
            if (c->ID == active) {
                ActiveSMSC = c.get();
                break;
            }

        ReadSessionList(N, NameOf<&S::ABooks>(), "Адресные книги (", ABooks, [] {
            auto b = std::make_unique<TABook>();
            b->Init();
            return b;
        });
        ReadSessionList(N, NameOf<&S::Mailings>(), "Подготовленные рассылки (", Mailings, [] {
            auto m = std::make_unique<TMailing>();
            m->Init();
            return m;
        });
        ReadSessionList(N, NameOf<&S::Templates>(), "Шаблоны (", Templates, Made<TTemplate>);
        ReadSessionList(N, NameOf<&S::Macroses>(), nullptr, Macroses, Made<TMacros>);
        // Records are created without Init: the reader makes their line lists.
        ReadSessionList(N, NameOf<&S::SEmlMessages>(), "Отправленные почтовые рассылки (",
                        SEmlMessages, Made<TSMessage>);
        ReadSessionList(N, NameOf<&S::Tickets>(), "Запросы службе поддержки (", Tickets,
                        Made<TTicket>);
        ReadSessionList(N, NameOf<&S::Invoices>(), "Счета (", Invoices, Made<TInvoice>);

        // Newest request first; invoices by number, descending; equal keys keep file order.
        model::StableSortBy(
            Tickets, [](const auto& t) { return t->Date_in; }, true);
        model::StableSortBy(
            Invoices, [](const auto& i) -> const QString& { return i->No; }, true);
    });
    tLoad = outer;
    return result;
}

int TSession::LoadFromXML(const QString& FN) {
    ABooks.clear();
    Mailings.clear();
    Templates.clear();
    Macroses.clear();
    Signs.Clear();
    Invoices.clear();
    QString error;
    try {
        QString text;
        if (sessionfile::ReadText(FN, QString::fromUtf16(kSessionKeyText), &text, &error) == 255) {
            sessionerrors::Show(*this, error);
            return -1;
        }
        XmlDocument doc(text.toUtf8());
        text = QString();
        error = doc.Check();
        if (error.isEmpty()) {
            XmlElement root(doc, doc.RootStart());
            int result = -1;
            if (root.With("Session",
                          [&](XmlElement& session) { result = LoadFromXMLNode(session); }))
                return result;
            error = QStringLiteral("В файле «%1» нет данных сеанса (элемента Session)").arg(FN);
        } else {
            error = QStringLiteral("Файл «%1» не читается: %2").arg(FN, error);
        }
    } catch (const std::bad_alloc&) {
        error = QStringLiteral("Недостаточно памяти для загрузки файла «%1»").arg(FN);
    }
    sessionerrors::Show(*this, error);
    return -1;
}

int TSession::Load(const QString& Path, int T) {
    int result = -1;
    if (T == 0) {
        // Of the "*.vsx" entries the one with the greatest full path: "last.vsx" wins over
        // "backup.vsx" and loses to "z.vsx".
        QString chosen;
        const QDir dir(Path);
        for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (!name.endsWith(QLatin1String(".vsx"), Qt::CaseInsensitive) ||
                !name.contains(QLatin1String(".vsx")))
                continue;
            const QString full = dir.filePath(name);
            if (chosen.isEmpty() || full > chosen) chosen = full;
        }
        result = chosen.isEmpty() ? 0 : LoadFromXML(chosen);
    }
    if (OnLoadFinished) OnLoadFinished();
    return result;
}
