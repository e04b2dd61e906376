// vestrel-cli dump FILE: loads FILE into a fresh session with the program's reader and prints
// {"result": ..., "errors": [...], "session": {...}}: every stored field of the field table
// under its element name, in the file's order; dates as DD.MM.YYYY, date-times with H:mm:ss
// unless at midnight, the active gateway as its ID or null. The object is printed even when
// the load fails (result -1, the error texts); the exit status is then 1.
#include <string_view>

#include "model/SessionFields.h"
#include "model/TSession.h"
#include "tools/vestrel-cli/Command.h"

namespace {

// A small JSON writer that keeps the order of the keys.
class Json {
public:
    QString text;

    void Key(std::string_view k) {
        Separate();
        Quoted(QString::fromUtf8(k.data(), static_cast<qsizetype>(k.size())));
        text += u':';
        afterKey_ = true;
    }
    void String(const QString& s) {
        Separate();
        Quoted(s);
    }
    void Quoted(const QString& s) {
        text += u'"';
        for (QChar c : s) {
            switch (c.unicode()) {
                case u'"':
                    text += QLatin1String("\\\"");
                    break;
                case u'\\':
                    text += QLatin1String("\\\\");
                    break;
                case u'\n':
                    text += QLatin1String("\\n");
                    break;
                case u'\r':
                    text += QLatin1String("\\r");
                    break;
                case u'\t':
                    text += QLatin1String("\\t");
                    break;
                default:
                    if (c.unicode() < 0x20)
                        text += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                    else
                        text += c;
            }
        }
        text += u'"';
    }
    void Number(int v) {
        Separate();
        text += QString::number(v);
    }
    void Bool(bool v) {
        Separate();
        text += v ? QLatin1String("true") : QLatin1String("false");
    }
    void Null() {
        Separate();
        text += QLatin1String("null");
    }
    void Begin(QChar bracket) {
        Separate();
        text += bracket;
        first_ = true;
    }
    void End(QChar bracket) {
        text += bracket;
        first_ = false;
    }

private:
    void Separate() {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_) text += u',';
        first_ = false;
    }
    bool first_ = true;
    bool afterKey_ = false;
};

template <class T>
void Object(Json& j, const T& object);

template <class T, class Row>
void Field(Json& j, const T& o, const Row& row) {
    using fields::Kind;
    if constexpr (Row::kind == Kind::Empty) {
        return;  // no content of its own
    } else {
        j.Key(row.name.Ascii());
        if constexpr (Row::kind == Kind::Text)
            j.String(o.*row.member);
        else if constexpr (Row::kind == Kind::Int)
            j.Number(o.*row.member);
        else if constexpr (Row::kind == Kind::Flag)
            j.Bool(o.*row.member);
        else if constexpr (Row::kind == Kind::Date || Row::kind == Kind::DateTime)
            // A date read with the date-time rule may hold a time: shown as it is held.
            j.String(datetime::DateTimeToText(o.*row.member));
        else if constexpr (Row::kind == Kind::Lines) {
            j.Begin(u'[');
            for (const QString& line : (o.*row.member).Lines()) j.String(line);
            j.End(u']');
        } else if constexpr (Row::kind == Kind::List) {
            j.Begin(u'[');
            for (const auto& item : o.*row.member) Object(j, *item);
            j.End(u']');
        } else {
            static_assert(Row::kind == Kind::Ref);
            if (o.*row.member)
                j.Number(fields::RefId(row, o));
            else
                j.Null();
        }
    }
}

template <class T>
void Object(Json& j, const T& object) {
    j.Begin(u'{');
    fields::ForEach<T>([&](const auto& row) { Field(j, object, row); });
    j.End(u'}');
}

cli::Registrar r{{"dump", "dump FILE", [](const QStringList& a) {
                      if (a.size() != 1) return cli::Fail(QStringLiteral("usage: dump FILE"));
                      TSession session;
                      QStringList errors;
                      session.OnError = [&](const QString& e) { errors << e; };
                      const int result = session.LoadFromXML(a[0]);
                      Json j;
                      j.Begin(u'{');
                      j.Key("result");
                      j.Number(result);
                      j.Key("errors");
                      j.Begin(u'[');
                      for (const QString& e : errors) j.String(e);
                      j.End(u']');
                      j.Key("session");
                      Object(j, session);
                      j.End(u'}');
                      cli::Out(j.text + u'\n');
                      // Scripts read the object above either way; the status says whether
                      // the file loaded.
                      if (result != 0) return cli::Fail(QStringLiteral("cannot load %1").arg(a[0]));
                      return 0;
                  }}};

}  // namespace
