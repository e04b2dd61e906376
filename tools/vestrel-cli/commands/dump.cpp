// vestrel-cli dump FILE: loads FILE into a fresh session with the program's reader and prints
// {"result": ..., "errors": [...], "session": {...}}: every stored field under its own name,
// in the file's order; dates as DD.MM.YYYY, date-times with H:mm:ss unless at midnight.
#include "model/TSession.h"
#include "tools/vestrel-cli/Command.h"

namespace {

// A small JSON writer that keeps the order of the keys.
class Json {
public:
    QString text;

    void Key(const char* k) {
        Separate();
        Quoted(QString::fromUtf8(k));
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

    void Field(const char* k, const QString& v) { Key(k), String(v); }
    void Field(const char* k, int v) { Key(k), Number(v); }
    void Field(const char* k, bool v) { Key(k), Bool(v); }
    void Date(const char* k, TDateTime v) { Field(k, datetime::DateToText(v)); }
    void DateTime(const char* k, TDateTime v) { Field(k, datetime::DateTimeToText(v)); }
    void Lines(const char* k, const LineList& l) {
        Key(k);
        Begin(u'[');
        for (const QString& line : l.Lines()) String(line);
        End(u']');
    }
    template <class List, class Each>
    void Array(const char* k, const List& list, Each each) {
        Key(k);
        Begin(u'[');
        for (const auto& item : list) {
            Begin(u'{');
            each(*item);
            End(u'}');
        }
        End(u']');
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

void Contacts(Json& j, const char* key, const ContactList& list) {
    j.Array(key, list, [&](const TContact& c) {
        j.Field("Phon", c.Phon);
        j.Field("FName", c.FName);
        j.Field("MName", c.MName);
        j.Field("LName", c.LName);
        j.Date("BDate", c.BDate);
        j.Field("F1", c.F1);
        j.Field("F2", c.F2);
        j.Date("F3", c.F3);
        j.Field("Info", c.Info);
        j.Field("Status", c.Status);
        j.Field("Status1", c.Status1);
        j.Field("MCnt", c.MCnt);
        j.Field("EMail", c.EMail);
    });
}

void Groups(Json& j, const char* key, const GroupList& list) {
    j.Array(key, list, [&](const TGroup& g) {
        j.Field("Name", g.Name);
        j.Field("Info", g.Info);
        Contacts(j, "Contacts", g.Contacts);
        Groups(j, "SubGroups", g.SubGroups);
    });
}

void Session(Json& j, const TSession& s) {
    j.DateTime("Date", s.Date);
    j.Field("Login", s.Login);
    j.Field("Pswd", s.Pswd);
    j.Field("PrgPswd", s.PrgPswd);
    j.Field("EMail", s.EMail);
    j.Field("Ver", s.Ver);
    j.Field("Status", s.Status);
    j.Field("Treaty", s.Treaty);
    j.Key("ActiveSMSC");
    if (s.ActiveSMSC)
        j.Number(s.ActiveSMSC->ID);
    else
        j.Null();
    j.Field("Proxy_Server", s.Proxy_Server);
    j.Field("Proxy_Port", s.Proxy_Port);
    j.Field("Proxy_User", s.Proxy_User);
    j.Field("Proxy_Pass", s.Proxy_Pass);
    j.Field("Set1", s.Set1);
    j.Field("Set2", s.Set2);
    j.Date("b_cloud_date", s.b_cloud_date);
    j.Date("b_local_date", s.b_local_date);
    j.Field("b_local_path", s.b_local_path);
    j.Array("ABooks", s.ABooks, [&](const TABook& b) {
        j.Field("Name", b.Name);
        j.Field("Info", b.Info);
        j.Field("Status", b.Status);
        Contacts(j, "Contacts", b.Contacts);
        Groups(j, "Groups", b.Groups);
    });
    j.Array("Mailings", s.Mailings, [&](const TMailing& m) {
        j.Field("Name", m.Name);
        j.Field("Sign", m.Sign);
        j.DateTime("Date", m.Date);
        j.Field("Text", m.Text);
        j.Field("Text1", m.Text1);
        j.Field("Status", m.Status);
        j.Field("SEMail", m.SEMail);
        j.Field("REMail", m.REMail);
        Contacts(j, "Contacts", m.Contacts);
    });
    j.Array("Templates", s.Templates, [&](const TTemplate& t) {
        j.Field("Name", t.Name);
        j.Field("Text", t.Text);
    });
    j.Array("Macroses", s.Macroses, [&](const TMacros& m) {
        j.Field("Name", m.Name);
        j.Field("Value", m.Value);
    });
    j.Array("SEmlMessages", s.SEmlMessages, [&](const TSMessage& m) {
        j.DateTime("Date", m.Date);
        j.Field("Text", m.Text);
        j.Field("Sign", m.Sign);
        j.Lines("Contacts", m.Contacts);
        j.Lines("TextInserts", m.TextInserts);
        j.Field("Status", m.Status);
        j.Field("SMSC", m.SMSC);
        j.Field("c1", m.c1);
    });
    j.Array("Tickets", s.Tickets, [&](const TTicket& t) {
        j.Field("ID", t.ID);
        j.DateTime("Date_in", t.Date_in);
        j.DateTime("Date_out", t.Date_out);
        j.Field("Text_in", t.Text_in);
        j.Field("Text_out", t.Text_out);
        j.Field("Status", t.Status);
        j.Field("Status_r", t.Status_r);
    });
    j.Array("Invoices", s.Invoices, [&](const TInvoice& i) {
        j.Field("No", i.No);
        j.DateTime("Date_in", i.Date_in);
        j.Field("Text", i.Text);
        j.Field("Status", i.Status);
        j.Field("Summ", i.Summ);
        j.Field("SmsCnt", i.SmsCnt);
        j.Field("SmsPrice", i.SmsPrice);
    });
    j.Array("SMSCs", s.SMSCs, [&](const TSMSCenter& c) {
        j.Field("ID", c.ID);
        j.Field("Name", c.Name);
        j.Field("Site", c.Site);
        j.Field("Login", c.Login);
        j.Field("Paswd", c.Paswd);
        j.Lines("Signs", c.Signs);
        j.Field("ShortName", c.ShortName);
    });
}

cli::Registrar r{{"dump", "dump FILE", [](const QStringList& a) {
                      if (a.size() != 1) return cli::Fail(QStringLiteral("usage: dump FILE"));
                      TSession session;
                      QStringList errors;
                      session.OnError = [&](const QString& e) { errors << e; };
                      const int result = session.LoadFromXML(a[0]);
                      Json j;
                      j.Begin(u'{');
                      j.Field("result", result);
                      j.Key("errors");
                      j.Begin(u'[');
                      for (const QString& e : errors) j.String(e);
                      j.End(u']');
                      j.Key("session");
                      j.Begin(u'{');
                      Session(j, session);
                      j.End(u'}');
                      j.End(u'}');
                      cli::Out(j.text + u'\n');
                      return 0;
                  }}};

}  // namespace
