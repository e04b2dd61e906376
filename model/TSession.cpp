/*
 * Covers the session's operations that do not touch the file: defaults, first-run content, proxy
 * text and the sessions folder. It also holds the free helpers for the installation identifier,
 * the clock offset and ISO dates. InitLoading creates one contact object and shares it between a
 * group and a mailing, so a change made through either shows in both. GetInstallationId computes
 * its value on the first call and returns the kept copy after that.
 */
#include "model/TSession.h"

#include <sys/statvfs.h>

#include <QDateTime>
#include <QTimeZone>

#include "model/ProgramFolder.h"
#include "model/TextRules.h"

TSession::TSession() { Init(); }

TSession::~TSession() = default;

// Resets only these five fields; every other member keeps its value.
void TSession::Init() {
    Tarif = 0.95;
    Date = datetime::Now();
    Status = 0;
    P = nullptr;
    delta = DeltaFromClocks(QDateTime::currentDateTimeUtc());
}

// Four parts joined by CRLF and then trimmed, so empty user and password parts leave no trailing
// line breaks.
QString TSession::GetProxyAsString() const {
    if (Proxy_Server.isEmpty()) return {};
    const QString crlf = QStringLiteral("\r\n");
    return text::Trim(Proxy_Server + crlf + Proxy_Port + crlf + Proxy_User + crlf + Proxy_Pass);
}

// Returns at once when any book exists, so the first-run content goes only into a session without
// books.
void TSession::InitLoading() {
    if (!ABooks.empty()) return;

    auto support = std::make_shared<TContact>();
    support->Phon = QString::fromUtf16(kSupportPhone);
    support->FName = QStringLiteral("Korvana");
    support->LName = QStringLiteral("Техподдержка");

    auto group = std::make_unique<TGroup>();
    group->Name = QStringLiteral("Техподдержка");
    group->Contacts.push_back(support);

    auto book = std::make_unique<TABook>();
    book->Name = QStringLiteral("Korvana");
    book->Groups.push_back(std::move(group));
    ABooks.push_back(std::move(book));

    auto tmpl = std::make_unique<TTemplate>();
    tmpl->Name = QStringLiteral("С днем рождения!");
    tmpl->Text = QStringLiteral("%I, с днем рожения!");
    Templates.push_back(std::move(tmpl));

    auto mailing = std::make_unique<TMailing>();
    mailing->Init();
    mailing->Name = QStringLiteral("Поздравление");
    mailing->Sign = QStringLiteral("VESTREL");
    mailing->Text = QStringLiteral("%I, поздравляем с установкой очередной копии программы!");
    mailing->Contacts.push_back(support);  // the very object of the group
    Mailings.push_back(std::move(mailing));
}

QString TSession::SessionsFolder() const {
    return sessionsFolder_.isEmpty() ? paths::SessionsFolder() : sessionsFolder_;
}

int DeltaFromClocks(const QDateTime& utcMoment) {
    const QDateTime utc = utcMoment.toUTC();
    const QDateTime local = utc.toLocalTime();
    // Hours on the two clocks, the local one carried across midnight by the day between them:
    // 01:00 local on the day after 22:00 UTC is 3 hours ahead, not 21 behind.
    const int days = static_cast<int>(utc.date().daysTo(local.date()));
    // Minutes are ignored: at 10:00 UTC a UTC+5:30 clock shows 15:30, which gives 15 - 10 - 3 = 2.
    return local.time().hour() + 24 * days - utc.time().hour() - 3;
}

// Each 16-bit half is written in decimal, padded with zeros on the right and cut to five
// characters: 18 becomes "18000".
QString InstallationIdFromSerial(quint32 serial) {
    auto half = [](quint32 v) {
        QString s = QString::number(v);
        while (s.size() < 5) s += u'0';
        return s.left(5);
    };
    return half(serial >> 16) + u'-' + half(serial & 0xFFFF);
}

QString GetInstallationId() {
    static const QString id = [] {
        // The file system serial stands in for the volume serial of the system drive.
        struct statvfs st {};
        quint32 serial = 0;
        const QByteArray folder = paths::ProgramFolder().toLocal8Bit();
        // Tries the program folder and then the root; when both fail the serial stays 0, which
        // gives "00000-00000".
        if (statvfs(folder.constData(), &st) == 0 || statvfs("/", &st) == 0)
            serial = static_cast<quint32>(st.f_fsid);
        return InstallationIdFromSerial(serial);
    }();
    return id;
}

// Takes the parts from fixed positions without checking the format, so a shorter text gives
// shorter or empty parts.
QString IsoDateToLocalText(const QString& s) {
    if (s.isEmpty()) return datetime::DateTimeToText(datetime::Now());
    return s.mid(8, 2) + u'.' + s.mid(5, 2) + u'.' + s.left(4);
}
