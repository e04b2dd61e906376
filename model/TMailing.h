#pragma once
#include <QString>

#include "model/LineList.h"
#include "model/TContact.h"

// A prepared mailing. A non-empty SEMail makes it an e-mail mailing.
class TMailing {
public:
    QString Name;
    QString Sign;
    TDateTime Date = 0;
    QString Text;
    QString Text1;  // subject of an e-mail mailing
    ContactList Contacts;  // recipients, shared with the books they were picked from
    int Status = 0;
    LineList Filters;  // name=value send conditions; not stored
    QString SEMail;
    QString REMail;

    void Init() {}

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
