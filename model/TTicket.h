/*
 * Holds incoming and outgoing texts with their TDateTime stamps and two status codes, saved to and
 * loaded from session XML.
 */
#pragma once
#include <QString>

#include "model/DateTime.h"

class SessionXmlWriter;
class XmlElement;

// A support request or a sender-signature request.
class TTicket {
public:
    QString ID;
    TDateTime Date_in = 0;
    TDateTime Date_out = 0;
    QString Text_in;
    QString Text_out;
    int Status = 0;
    int Status_r = 0;

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
