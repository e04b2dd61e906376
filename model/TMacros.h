#pragma once
#include <QString>

namespace pugi {
class xml_node;
}

class TMacros {
public:
    QString Name;
    QString Value;

    pugi::xml_node SaveAsXML(pugi::xml_node RN) const;
    int LoadFromXMLNode(const pugi::xml_node& N);
};
