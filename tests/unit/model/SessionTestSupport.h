#pragma once
// Small helpers for the session file tests: session XML texts and files in a temporary folder.
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "model/SessionFileText.h"
#include "model/TSession.h"

namespace sessiontest {

// A session element whose fields all read well; `extra` goes inside <Session> after them and
// `replace` pairs change the defaults (e.g. {"<Set1>0</Set1>", ""} drops Set1).
inline QString SessionXml(const QString& extra = {}, const QStringList& replace = {}) {
    QString s =
        QStringLiteral(
            "<Structure><Session><Date>05.03.2014</Date><Login>user</Login><Pswd>pw</Pswd>"
            "<PrgPswd>0</PrgPswd><EMail/><Ver>1.07.7.3</Ver><Status>0</Status><Treaty/>"
            "<ActiveSMSC>0</ActiveSMSC><Proxy_Server/><Proxy_Port/><Proxy_User/><Proxy_Pass/>"
            "<Set1>0</Set1><Set2>0</Set2><b_cloud_date>01.01.1900</b_cloud_date>"
            "<b_local_date>01.01.1900</b_local_date><b_local_path/>%1</Session></Structure>")
            .arg(extra);
    for (int i = 0; i + 1 < replace.size(); i += 2) s.replace(replace[i], replace[i + 1]);
    return s;
}

// A contact element with the given phone; `replace` pairs as above.
inline QString ContactXml(const QString& phon, const QStringList& replace = {}) {
    QString s =
        QStringLiteral(
            "<Contact><Phon>%1</Phon><FName>Иван</FName><MName>Иванович</MName><LName>Иванов</"
            "LName>"
            "<BDate>12.05.1985</BDate><F1>f1</F1><F2>f2</F2><F3>30.12.1899</F3><Info>i</Info>"
            "<Status>0</Status><Status1>0</Status1><MCnt>2</MCnt><EMail>a@b.ru</EMail></Contact>")
            .arg(phon);
    for (int i = 0; i + 1 < replace.size(); i += 2) s.replace(replace[i], replace[i + 1]);
    return s;
}

class Folder {
public:
    QString Path(const QString& name) const { return dir_.filePath(name); }
    QString Root() const { return dir_.path() + u'/'; }

    QString WriteBytes(const QString& name, const QByteArray& bytes) const {
        QFile f(Path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return Path(name);
    }
    QString WritePlain(const QString& name, const QString& xml) const {
        return WriteBytes(name, xml.toUtf8().prepend("\xEF\xBB\xBF"));
    }
    QString WriteEncoded(const QString& name, const QString& xml) const {
        return WriteBytes(name, sessionfile::EncodeXmlText(xml));
    }

private:
    QTemporaryDir dir_;
};

// A fresh session that records the texts of its message windows and progress.
struct Loaded {
    std::unique_ptr<TSession> session = std::make_unique<TSession>();
    QStringList errors;
    QStringList progress;
    int ticks = 0;
    int result = 0;

    // Loads `path` with LoadFromXML when given.
    explicit Loaded(const QString& path = {}) {
        session->OnError = [this](const QString& e) { errors << e; };
        session->OnLoadProgress = [this](const QString& p) { progress << p; };
        session->OnLoadTick = [this] { ++ticks; };
        if (!path.isEmpty()) result = session->LoadFromXML(path);
    }
    Loaded(const Loaded&) = delete;
    Loaded& operator=(const Loaded&) = delete;
};

}  // namespace sessiontest
