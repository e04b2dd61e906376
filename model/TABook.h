#pragma once
#include <QString>

#include "model/TGroup.h"

// An address book: owns its contacts and groups.
class TABook {
public:
    QString Name;
    QString Info;
    int Status = 0;
    ContactList Contacts;
    GroupList Groups;

    void Init() {}

    // Kinds: 2 = Groups by Name, 3 = own Contacts by Phon; other kinds find nothing.
    int IndexOfName(const QString& N, int T) const;
    TContact* GetContactBy(const QString& N) const;
    int getContactsCount() const;
    int getField_1Count(int& c) const;
    QString getContactList(const QString& s) const;
    int UpdateContactsByCascade(const TContact& C);

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
