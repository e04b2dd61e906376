#pragma once
#include <QString>

#include "model/LineList.h"

class SessionXmlWriter;
class XmlElement;

// An SMS gateway. Name, Login, Paswd and ShortName are short texts (cp1251::ShortText).
class TSMSCenter {
public:
    int ID = 0;
    QString Name;
    QString Login;
    QString Paswd;
    LineList Signs;
    QString Site;
    QString ShortName;

    void Init() {}

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
