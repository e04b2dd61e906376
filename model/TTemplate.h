#pragma once
#include <QString>

namespace pugi {
class xml_node;
}

class TTemplate {
public:
    QString Name;
    QString Text;

    pugi::xml_node SaveAsXML(pugi::xml_node RN) const;
    int LoadFromXMLNode(const pugi::xml_node& N);
};
