#pragma once
// The texts of sending, as the message box shows them (lines "colour=text"): the questions
// asked before a send, the outcome and the error boxes, and the captions of the progress panel.
// Pure functions.
#include <QString>
#include <QStringList>

#include "model/LineList.h"

class TSMessage;

namespace messaging {

inline constexpr const char16_t* kSupportWarning =
    u"0=ВНИМАНИЕ!\n0=Ваше сообщение будет отправлено ТОЛЬКО на номер нашей тех.поддержки.\n"
    u"0=Все равно продолжить?";
inline constexpr const char16_t* kSendError =
    u"255=Извините, произошла ошибка при отправке сообщений";
inline constexpr const char16_t* kPreparingCaption = u"Подготовка к отправке сообщений ...";
inline constexpr const char16_t* kSendingCaption = u"Отправка сообщений ...";
inline constexpr const char16_t* kDeletingCaption = u"Удаление запланированной отправки ...";
inline constexpr const char16_t* kDeletingStatus = u"Удаление запланированных отправок ...";
inline constexpr const char16_t* kDeleteDone = u"0=Удаление выполнено";
inline constexpr const char16_t* kDeleteError =
    u"255=Извините, произошла ошибка при удалении запланированной отправки";

// "Отправка сообщений: " + index: the panel while the outcome bar walks the lines.
QString SendingStepCaption(int index);

// "0=Условие:\n" and the send time ("сейчас" when "ds" is absent or "2", "как в контактах"
// for "0", else the stored date-time), then one line per name condition present, first name,
// surname, patronymic; every line ends with "\n".
QString ConditionText(const LineList& filters);

// The question before a mailing is sent. `text` is the editor's trimmed text, `smsCount` the
// editor's SMS count, `recipients` the recipients that will be sent to.
QString SendQuestion(const QString& text, const QString& conditionText, int smsCount,
                     int recipients);

// The question before a message goes to one recipient: his phone, the text resolved for him
// and its SMS count n.
QString SingleRecipientQuestion(const QString& phone, const QString& resolvedText, int n);

// Of the first `cnt` lines of a record, those whose value's second character is not "0" (a
// value of one character, "0" included, is a success).
int CountSuccesses(const TSMessage& record, int cnt);
// Whether one recorded value counts as a failed send.
bool IsFailedValue(const QString& value);

// The result box: successes, failures (cnt - successes) and the charged SMS.
QString OutcomeText(int cnt, int successes, int smsCount);

// The question before scheduled sends are deleted: rows are "caption=sub-item" lines.
QString DeleteScheduledQuestion(const QStringList& rows);

}  // namespace messaging
