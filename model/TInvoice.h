/*
 * Invoice record kept in the session file: number, date, text, status and three values held as
 * text, saved through SessionXmlWriter and read from an XmlElement.
 */
#pragma once
#include <QString>

#include "model/DateTime.h"

class SessionXmlWriter;
class XmlElement;

class TInvoice {
public:
    QString No;
    TDateTime Date_in = 0;
    QString Text;
    int Status = 0;  // 2 for a newly ordered invoice
    QString Summ;
    QString SmsCnt;
    QString SmsPrice;

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
