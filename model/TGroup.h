#pragma once
#include <QString>

#include <memory>
#include <vector>

#include "model/TContact.h"

class TGroup;
using GroupList = std::vector<std::unique_ptr<TGroup>>;

// A group or a subgroup (any depth): owns its contacts and subgroups.
class TGroup {
public:
    QString Name;
    QString Info;
    ContactList Contacts;
    GroupList SubGroups;

    void Init() {}

    // Kinds: 2 = SubGroups by Name, 3 = own Contacts by Phon, 4 = own Contacts by EMail.
    int IndexOfName(const QString& N, int T) const;
    TContact* GetContactBy(const QString& N) const;
    bool ExistContacts() const;
    int getContactsCount() const;
    int getField_1Count(int& c) const;
    QString getContactList(const QString& s) const;
    int UpdateContactsByCascade(const TContact& C);

    void SaveAsXML(SessionXmlWriter& RN) const;
    int LoadFromXMLNode(XmlElement& N);
};
