/*
 * Parses the vendor service's answers. SplitAnswer cuts an answer into name/value items, and each
 * parser builds its result from those items, checking for "=" to tell a real answer from an error
 * text.
 */
#include "messaging/VendorAnswers.h"

#include "model/TextRules.h"

namespace messaging {

QList<AnswerItem> SplitAnswer(const QString& answer) {
    QList<AnswerItem> items;
    for (const QString& item : text::SplitDelimited(answer, u';')) {
        if (item.isEmpty()) continue;
        const qsizetype eq = item.indexOf(u'=');
        // An item without "=" still counts as an item, so the answer is not empty, but its empty
        // name keeps it out of every map.
        if (eq < 0)
            items.append({QString(), QString()});
        else
            items.append({item.left(eq), item.mid(eq + 1)});
    }
    return items;
}

QHash<QString, QString> AnswerMap(const QList<AnswerItem>& items) {
    QHash<QString, QString> map;
    map.reserve(items.size());
    for (const AnswerItem& i : items)
        if (!i.name.isEmpty() && !map.contains(i.name)) map.insert(i.name, i.value);
    return map;
}

SendAnswer ParseSendAnswer(const QString& answer, int S) {
    SendAnswer r;
    // The service ends its list with a separator; only that one is dropped, so an answer
    // without it keeps its last identifier whole.
    QString body = answer;
    // Only one character is chopped, so "79001234567=0345;" leaves a single item "79001234567" =
    // "0345".
    if (!body.isEmpty() && (body.back() == u';' || body.back().unicode() <= 0x20)) body.chop(1);
    const QList<AnswerItem> items = SplitAnswer(body);
    if (items.isEmpty() || !body.contains(u'=')) return r;
    r.ok = true;
    for (AnswerItem i : items) {
        if (text::Trim(i.name).isEmpty()) continue;
        // For a send now, a value of fewer than 3 characters is stored as "0".
        if (S == 0 && i.value.size() < 3) i.value = QStringLiteral("0");
        r.lines.append(i);
    }
    return r;
}

QHash<QString, QString> ParseStatusAnswer(const QString& answer, const QString& smscId) {
    QHash<QString, QString> map;
    for (const AnswerItem& i : SplitAnswer(answer)) {
        if (i.name.isEmpty() || i.value.isEmpty()) continue;
        const QString key = smscId + i.name;
        // For the same identifier, a later item does not replace the first.
        if (!map.contains(key)) map.insert(key, i.value);
    }
    return map;
}

ScheduledAnswer ParseScheduledAnswer(const QString& answer) {
    ScheduledAnswer r;
    const QList<AnswerItem> items = SplitAnswer(answer);
    if (items.isEmpty() || !answer.contains(u'=')) return r;
    r.ok = true;
    r.sent = AnswerMap(items);
    return r;
}

}  // namespace messaging
