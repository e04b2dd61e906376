/*
 * Named text template that saves to and loads from session XML.
 */
#pragma once
#include <QString>

class SessionXmlWriter;
class XmlElement;

class TTemplate {
public:
    QString Name;
    QString Text;

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
