#pragma once
#include <QString>

namespace pugi {
class xml_node;
}
class SessionXmlWriter;

class TTemplate {
public:
    QString Name;
    QString Text;

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(const pugi::xml_node& N);
};
