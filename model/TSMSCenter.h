#pragma once
#include <QString>

#include "model/LineList.h"

namespace pugi {
class xml_node;
}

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

    pugi::xml_node SaveAsXML(pugi::xml_node RN) const;
    int LoadFromXMLNode(const pugi::xml_node& N);
};
