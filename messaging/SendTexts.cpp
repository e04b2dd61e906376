/*
 * Builds the message-box texts for sending and deleting scheduled sends, as newline-separated
 * lines that each start with a colour code and "=". ConditionText ends every line with "\n", so
 * its result can sit inside SendQuestion as conditionText. CountSuccesses relies on IsFailedValue,
 * the same test that decides failures for the outcome box.
 */
#include "messaging/SendTexts.h"

#include <algorithm>

#include "messaging/Conditions.h"
#include "model/TSMessage.h"
#include "model/TextRules.h"

namespace messaging {

namespace {

// Colour prefix for the highlighted lines: the message text, each condition and the delete
// caption.
const QString kGreen = QStringLiteral("$000E9A0E=");

}  // namespace

QString SendingStepCaption(int index) {
    return QStringLiteral("Отправка сообщений: ") + QString::number(index);
}

QString ConditionText(const LineList& filters) {
    QString when;
    const bool hasDs = filters.IndexOfName(QStringLiteral("ds")) >= 0;
    const QString ds = filters.Value(QStringLiteral("ds"));
    // An absent "ds" and a stored kSendNow both read as "сейчас"; any other stored value, even an
    // empty one, is shown as it is.
    if (!hasDs || ds == kSendNow)
        when = QStringLiteral("сейчас");
    else if (ds == kSendOnContactDate)
        when = QStringLiteral("как в контактах");
    else
        when = ds;
    QString t = QStringLiteral("0=Условие:\n") + kGreen + u'\t' +
                QStringLiteral("Дата отправки: ") + when + u'\n';
    const struct {
        const char16_t* name;
        const char16_t* label;
    } names[] = {{u"fn", u"Имя содержит \""},
                 {u"ln", u"Фамилия содержит \""},
                 {u"mn", u"Отчество содержит \""}};
    // Only conditions whose name is present get a line, in the fixed order first name, surname,
    // patronymic, with the value trimmed and quoted.
    for (const auto& n : names) {
        const QString name = QString::fromUtf16(n.name);
        if (filters.IndexOfName(name) < 0) continue;
        t += kGreen + u'\t' + QString::fromUtf16(n.label) + text::Trim(filters.Value(name)) +
             QStringLiteral("\"\n");
    }
    return t;
}

QString SendQuestion(const QString& text, const QString& conditionText, int smsCount,
                     int recipients) {
    // The SMS total is widened to 64 bits before multiplying; for example, 1000 recipients × 3
    // segments gives 3000.
    return QStringLiteral("0=Выполнить отправку сообщения?\n0=Текст:\n") + kGreen + text + u'\n' +
           conditionText + QStringLiteral("0=Длина текста в СМС: ") + QString::number(smsCount) +
           u'\n' + QStringLiteral("0=Количество адресатов: ") + QString::number(recipients) +
           u'\n' + QStringLiteral("255=Количество СМС: ") +
           QString::number(static_cast<qint64>(recipients) * smsCount);
}

QString SingleRecipientQuestion(const QString& phone, const QString& resolvedText, int n) {
    return QStringLiteral("0=Выполнить отправку сообщения адресату: ") + phone + u'?' + u'\n' +
           QStringLiteral("0=Текст:") + u'\n' + kGreen + resolvedText + u'\n' +
           QStringLiteral("0=Длина текста в СМС: ") + QString::number(n) + u'\n' +
           QStringLiteral("255=Количество СМС: ") + QString::number(n);
}

// A value fails only when it has at least two characters and the second is "0": "10" fails, while
// "11" and "0" succeed.
bool IsFailedValue(const QString& value) { return value.size() > 1 && value.at(1) == u'0'; }

int CountSuccesses(const TSMessage& record, int cnt) {
    int ok = 0;
    // Only the first min(cnt, line count) lines are examined, so cnt may be a remaining count
    // larger than the record.
    const int n = std::min(cnt, record.Contacts.Count());
    for (int i = 0; i < n; ++i)
        if (!IsFailedValue(record.Contacts.ValueFromIndex(i))) ++ok;
    return ok;
}

// Failures are cnt - successes; the charged SMS are successes × smsCount, computed in 64 bits.
QString OutcomeText(int cnt, int successes, int smsCount) {
    return QStringLiteral("$0=Отправка сообщений выполнена:\n") + kGreen +
           QStringLiteral("   успешных отправок (запланированных): ") + QString::number(successes) +
           u'\n' + QStringLiteral("255=   ошибок отправки: ") + QString::number(cnt - successes) +
           u'\n' + QStringLiteral("0=   протарифицированно СМС: ") +
           QString::number(static_cast<qint64>(successes) * smsCount) + u'.' + u'\n' +
           QStringLiteral("0=Подробнее об отправке в разделе \"Отчеты\"");
}

QString DeleteScheduledQuestion(const QStringList& rows) {
    if (rows.isEmpty()) return {};
    const QString first = rows.first();
    // A row without "=" is all caption.
    const text::NameValue nv = text::SplitNameValue(first);
    const QString caption = nv.hasEquals ? nv.name : first;
    const QString& sub = nv.value;
    // A single row asks about that send alone; with several rows, only the first is shown,
    // followed by the total count.
    if (rows.size() == 1)
        return QStringLiteral("0=Вы действительно желаете удалить запланированную отправку: \n") +
               kGreen + caption + QStringLiteral(" для ") + sub + QStringLiteral(" ?");
    return QStringLiteral("0=Вы действительно желаете удалить запланированные отправки: \n") +
           kGreen + caption + QStringLiteral(" для ") + sub + QStringLiteral(" ...") + u'\n' +
           kGreen + QStringLiteral("(всего ") + QString::number(rows.size()) +
           QStringLiteral(") ?");
}

}  // namespace messaging
