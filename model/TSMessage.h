#pragma once
#include <QString>

#include "model/DateTime.h"
#include "model/LineList.h"

class SessionXmlWriter;
class XmlElement;

// A record of a sent or scheduled message.
class TSMessage {
public:
    TDateTime Date = 0;
    QString Text;
    QString Text1;
    QString Sign;
    int SMSC = 0;
    LineList Contacts;     // one line a recipient (number=state)
    LineList TextInserts;  // per-recipient insert records
    int Status = 0;
    QString c1;

    void Init() {
        Status = 0;
        SMSC = 0;
    }

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
