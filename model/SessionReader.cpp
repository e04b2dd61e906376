// Reading the session file: TSession::Load / LoadFromXML and the element readers of every
// class, with the reading rules of the file format (fields that must convert, partial objects,
// which failures show a message and which stay silent).
#include <QDir>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <new>

#include "model/Cp1251.h"
#include "model/E12Text.h"
#include "model/Numbers.h"
#include "model/SessionErrors.h"
#include "model/SessionFileText.h"
#include "model/SessionXmlReader.h"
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

QString Field(XmlElement& parent, const char* name) { return parent.Text(name); }

[[noreturn]] void Fail(const char* name, const QString& value, const char* what) {
    throw ReadFailure{QStringLiteral("Элемент %1: «%2» %3")
                          .arg(QLatin1String(name), value, QString::fromUtf8(what))};
}

int MustInt(XmlElement& parent, const char* name) {
    const QString t = Field(parent, name);
    int v = 0;
    if (!numbers::TextToInt(t, &v)) Fail(name, t, "не является целым числом");
    return v;
}

int IntOrZero(XmlElement& parent, const char* name) {
    if (Field(parent, name).isEmpty()) return 0;
    return MustInt(parent, name);
}

TDateTime MustDate(XmlElement& parent, const char* name, const QString& ifEmpty = {}) {
    QString t = Field(parent, name);
    if (t.isEmpty() && !ifEmpty.isEmpty()) t = ifEmpty;
    TDateTime v = 0;
    if (!datetime::TextToDate(t, &v)) Fail(name, t, "не является датой");
    return v;
}

TDateTime MustDateTime(XmlElement& parent, const char* name) {
    const QString t = Field(parent, name);
    TDateTime v = 0;
    if (!datetime::TextToDateTime(t, &v)) Fail(name, t, "не является датой и временем");
    return v;
}

bool MustFlag(XmlElement& parent, const char* name) {
    const QString t = Field(parent, name);
    bool v = false;
    if (!numbers::TextToBool(t, &v)) Fail(name, t, "не является логическим значением");
    return v;
}

// Calls read(child, position, count) for every child element of parent's first `list`.
template <class Read>
void ForEachItem(XmlElement& parent, const char* list, Read read) {
    const int count = parent.CountOf(list);
    parent.ForEach(list, [&](XmlElement& item, int i) { read(item, i, count); });
}

void ReadContacts(XmlElement& parent, ContactList& contacts) {
    ForEachItem(parent, "Contacts", [&](XmlElement& c, int i, int) {
        TickEvery30(i);
        auto contact = std::make_shared<TContact>();
        contacts.push_back(contact);
        contact->LoadFromXMLNode(c);
    });
}

void ReadGroups(XmlElement& parent, const char* list, GroupList& groups) {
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
void ReadSessionList(XmlElement& session, const char* list, const char* title, OwnedList<T>& items,
                     Make make) {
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
    return Guarded(false, [&] {
        Phon = Field(N, "Phon");
        FName = Field(N, "FName");
        MName = Field(N, "MName");
        LName = Field(N, "LName");
        BDate = MustDate(N, "BDate");
        F1 = Field(N, "F1");
        F2 = Field(N, "F2");
        F3 = MustDate(N, "F3");
        Info = Field(N, "Info");
        Status = IntOrZero(N, "Status");
        Status1 = IntOrZero(N, "Status1");
        MCnt = MustInt(N, "MCnt");
        EMail = Field(N, "EMail");
    });
}

int TGroup::LoadFromXMLNode(XmlElement& N) {
    return Guarded(true, [&] {
        Name = Field(N, "Name");
        Info = Field(N, "Info");
        ReadContacts(N, Contacts);
        if (!tLoad) return ReadGroups(N, "SubGroups", SubGroups);
        if (++tLoad->groupDepth > kMaxGroupDepth) {
            --tLoad->groupDepth;
            throw ReadFailure{
                QStringLiteral("Слишком глубокая вложенность подгрупп в группе «%1»").arg(Name)};
        }
        ReadGroups(N, "SubGroups", SubGroups);
        --tLoad->groupDepth;
    });
}

int TABook::LoadFromXMLNode(XmlElement& N) {
    return Guarded(true, [&] {
        Name = Field(N, "Name");
        Info = Field(N, "Info");
        Status = MustInt(N, "Status");
        ReadContacts(N, Contacts);
        ReadGroups(N, "Groups", Groups);
    });
}

int TMailing::LoadFromXMLNode(XmlElement& N) {
    return Guarded(false, [&] {
        Name = Field(N, "Name");
        Sign = Field(N, "Sign");
        Date = MustDateTime(N, "Date");
        Text = Field(N, "Text");
        Text1 = Field(N, "Text1");
        SEMail = Field(N, "SEMail");
        REMail = Field(N, "REMail");
        Status = IntOrZero(N, "Status");
        ReadContacts(N, Contacts);
    });
}

int TTemplate::LoadFromXMLNode(XmlElement& N) {
    return Guarded(true, [&] {
        Name = Field(N, "Name");
        Text = Field(N, "Text");
    });
}

int TMacros::LoadFromXMLNode(XmlElement& N) {
    return Guarded(true, [&] {
        Name = Field(N, "Name");
        Value = Field(N, "Value");
    });
}

int TSMessage::LoadFromXMLNode(XmlElement& N) {
    return Guarded(false, [&] {
        Date = MustDateTime(N, "Date");
        Text = Field(N, "Text");
        Text = Field(N, "Text1");  // the writer puts the text here a second time
        Sign = Field(N, "Sign");
        Contacts.SetText(Field(N, "Contacts"));
        TextInserts.SetText(Field(N, "TextInserts"));
        Status = IntOrZero(N, "Status");
        SMSC = IntOrZero(N, "SMSC");
        c1 = Field(N, "c1");
    });
}

int TTicket::LoadFromXMLNode(XmlElement& N) {
    return Guarded(false, [&] {
        ID = Field(N, "ID");
        Date_in = MustDateTime(N, "Date_in");
        Date_out = MustDateTime(N, "Date_out");
        Text_in = Field(N, "Text_in");
        Text_out = Field(N, "Text_out");
        Status = MustInt(N, "Status");
        Status_r = MustInt(N, "Status_r");
    });
}

int TInvoice::LoadFromXMLNode(XmlElement& N) {
    return Guarded(false, [&] {
        No = Field(N, "No");
        Date_in = MustDateTime(N, "Date_in");
        Text = Field(N, "Text");
        Status = MustInt(N, "Status");
        Summ = Field(N, "Summ");
        SmsCnt = Field(N, "SmsCnt");
        SmsPrice = Field(N, "SmsPrice");
    });
}

int TSMSCenter::LoadFromXMLNode(XmlElement& N) {
    return Guarded(false, [&] {
        ID = MustInt(N, "ID");
        Name = cp1251::ShortText(Field(N, "Name"));
        Login = cp1251::ShortText(Field(N, "Login"));
        Paswd = cp1251::ShortText(Field(N, "Paswd"));
        ShortName = cp1251::ShortText(Field(N, "ShortName"));
        Site = Field(N, "Site");
        Signs.SetText(Field(N, "Signs"));
    });
}

int TSession::LoadFromXMLNode(XmlElement& N) {
    LoadContext context{this};
    LoadContext* outer = std::exchange(tLoad, &context);
    const int result = Guarded(true, [&] {
        Date = MustDateTime(N, "Date");
        Login = Field(N, "Login");
        // A login that holds a web page (a failed request stored as the login) brings no
        // password with it.
        if (!Login.contains(QLatin1String("<!DOCTYPE"))) Pswd = Field(N, "Pswd");
        PrgPswd = Field(N, "PrgPswd");
        EMail = Field(N, "EMail");
        Status = MustInt(N, "Status");  // Ver is the running program's, not the file's
        Treaty = Field(N, "Treaty");
        Proxy_Server = Field(N, "Proxy_Server");
        Proxy_Port = Field(N, "Proxy_Port");
        Proxy_User = Field(N, "Proxy_User");
        Proxy_Pass = Field(N, "Proxy_Pass");
        Set1 = MustFlag(N, "Set1");
        Set2 = MustFlag(N, "Set2");
        b_cloud_date = MustDate(N, "b_cloud_date", QStringLiteral("01.01.1900"));
        b_local_date = MustDate(N, "b_local_date", QStringLiteral("01.01.1900"));
        b_local_path = Field(N, "b_local_path");

        ReadSessionList(N, "SMSCs", "Информация о СМС-центрах (", SMSCs, [] {
            auto c = std::make_unique<TSMSCenter>();
            c->Init();
            return c;
        });
        ActiveSMSC = SMSCs.empty() ? nullptr : SMSCs.front().get();
        const int active = MustInt(N, "ActiveSMSC");
        for (const auto& c : SMSCs)
            if (c->ID == active) {
                ActiveSMSC = c.get();
                break;
            }

        ReadSessionList(N, "ABooks", "Адресные книги (", ABooks, [] {
            auto b = std::make_unique<TABook>();
            b->Init();
            return b;
        });
        ReadSessionList(N, "Mailings", "Подготовленные рассылки (", Mailings, [] {
            auto m = std::make_unique<TMailing>();
            m->Init();
            return m;
        });
        ReadSessionList(N, "Templates", "Шаблоны (", Templates, Made<TTemplate>);
        ReadSessionList(N, "Macroses", nullptr, Macroses, Made<TMacros>);
        // Records are created without Init: the reader makes their line lists.
        ReadSessionList(N, "SEmlMessages", "Отправленные почтовые рассылки (", SEmlMessages,
                        Made<TSMessage>);
        ReadSessionList(N, "Tickets", "Запросы службе поддержки (", Tickets, Made<TTicket>);
        ReadSessionList(N, "Invoices", "Счета (", Invoices, Made<TInvoice>);

        // Newest request first; invoices by number, descending; equal keys keep file order.
        std::stable_sort(Tickets.begin(), Tickets.end(),
                         [](const auto& a, const auto& b) { return a->Date_in > b->Date_in; });
        std::stable_sort(Invoices.begin(), Invoices.end(),
                         [](const auto& a, const auto& b) { return a->No > b->No; });
    });
    tLoad = outer;
    return result;
}

int TSession::LoadFromXML(const QString& FN) {
    std::lock_guard lock(Mutex());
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
