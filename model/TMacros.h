#pragma once
#include <QString>

namespace pugi {
class xml_node;
}
class SessionXmlWriter;

class TMacros {
public:
    QString Name;
    QString Value;

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(const pugi::xml_node& N);
};
