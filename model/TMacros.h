/*
 * Name and value pair stored with the session file through the XML writer and reader.
 */
#pragma once
#include <QString>

class SessionXmlWriter;
class XmlElement;

class TMacros {
public:
    QString Name;
    QString Value;

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
