#pragma once
#include <QString>

#include <memory>
#include <vector>

#include "model/DateTime.h"

class SessionXmlWriter;
class XmlElement;

// One person: the key is Phon; the same person in a book and its groups is a separate
// TContact per list, kept in step by UpdateContactsByCascade. Mailing recipients share the
// object (std::shared_ptr) with the book or group they were picked from.
class TContact {
public:
    QString Phon;
    QString FName;
    QString MName;
    QString LName;
    TDateTime BDate = 0;  // 0 (30.12.1899) when unknown
    QString EMail;
    QString F1;
    QString F2;
    TDateTime F3 = 0;
    QString Info;
    int Status = 0;   // -1 when the latest delivery report for this number failed
    int Status1 = 0;  // 1 = blacklisted
    int MCnt = 0;
    bool Field_1 = false;  // checked in the contact lists; not stored

    // Copies every field of SC, the check mark included. Returns 0.
    int CopyDataFrom(const TContact& SC);

    // The normalised phone: "+7" and ten digits, eleven digits not starting with 7 or 8, or
    // the empty text for anything that is not a phone number.
    static QString ClearPhon(const QString& p);

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};

using ContactPtr = std::shared_ptr<TContact>;
using ContactList = std::vector<ContactPtr>;
