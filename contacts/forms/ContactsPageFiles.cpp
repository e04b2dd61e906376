// The contacts section's commands over files and the vendor service: vCard export and import,
// the Drobnik database import and the backup of all books. The commands read and write on
// workers; here the section picks what they act on and brings its tree and list up to date
// once the session has changed.
#include <algorithm>

#include "contacts/ImportApply.h"
#include "contacts/forms/BackupCommand.h"
#include "contacts/forms/ContactsPage.h"
#include "contacts/forms/LegacyImportCommand.h"
#include "ui/forms/InfoPresentation.h"
#include "contacts/forms/VCardCommand.h"
#include "model/TSession.h"

namespace {

const QString kChooseBookOrGroup = QStringLiteral("0=Необходимо выбрать адресную книгу или группу");
const QString kNothingToExport = QStringLiteral("255=Нет данных для экспорта");

std::vector<TContact> Copies(const std::vector<TContact*>& contacts) {
    std::vector<TContact> copies;
    copies.reserve(contacts.size());
    for (const TContact* c : contacts) copies.push_back(*c);
    return copies;
}

}  // namespace

contacts::VCardCommand& ContactsPage::VCard() {
    if (!vcard_) vcard_ = new contacts::VCardCommand(session_, shell_, this);
    return *vcard_;
}

void ContactsPage::vCardExport() {
    if (!Selected()) {
        shell_.MMessageBox(0, 0, kChooseBookOrGroup);
        return;
    }
    const std::vector<TContact*> rows = SelectedContacts();
    if (rows.empty()) {
        shell_.MMessageBox(2, 0, kNothingToExport);
        return;
    }
    VCard().Export(Copies(rows));
}

void ContactsPage::vCardExport1() {
    const contacts::BookOrGroup selected = Selected();
    if (!selected) {
        shell_.MMessageBox(0, 0, kChooseBookOrGroup);
        return;
    }
    std::vector<TContact*> own;
    for (const auto& c : *selected.Contacts()) own.push_back(c.get());
    if (own.empty()) {
        shell_.MMessageBox(2, 0, kNothingToExport);
        return;
    }
    VCard().Export(Copies(own));
}

void ContactsPage::vCardImport() {
    const contacts::BookOrGroup target = Selected();
    if (!target) {
        shell_.MMessageBox(0, 0, kChooseBookOrGroup);
        return;
    }
    VCard().Import([this, target](const std::vector<TContact>& cards) {
        // The panel kept the section still while the file was read; should the object be
        // gone all the same, nothing is added anywhere else.
        const contacts::BookOrGroup now = Selected();
        if (now.book != target.book || now.group != target.group) return 0;
        const int added = contacts::AddVCardContacts(session_, *target.Contacts(), cards);
        ReloadList();
        target.Visit([this](auto& x) { presentation::UpdateInfo(x, panel_, 0, nullptr); });
        RefreshNodeTexts();
        SetListCaption();
        if (added > 0) ContactsChanged();
        return added;
    });
}

void ContactsPage::N8Click() {
    if (!legacy_) legacy_ = new contacts::LegacyImportCommand(session_, shell_, this);
    // The database's groups go into the selected address book; with anything else selected
    // they get a book of their own.
    TABook* target = Selected().book;
    legacy_->Run([this, target](const legacydb::LegacyImport& imported) {
        const bool held = std::any_of(session_.ABooks.begin(), session_.ABooks.end(),
                                      [target](const auto& b) { return b.get() == target; });
        const contacts::LegacyApplied applied =
            contacts::ApplyLegacyImport(session_, held ? target : nullptr, imported);
        FillContactsTree();
        ContactsChanged();
        if (applied.blacklisted > 0) {
            emit shell_.Events().blacklistChanged();
            MailingsChanged();
        }
        return applied.added;
    });
}

contacts::BackupCommand& ContactsPage::Backup() {
    if (!backup_) {
        backup_ = new contacts::BackupCommand(session_, shell_, this);
        if (post_) backup_->SetTransport(post_);
    }
    return *backup_;
}

void ContactsPage::SetTransport(service::Post post) {
    post_ = std::move(post);
    if (backup_) backup_->SetTransport(post_);
}

void ContactsPage::N30Click() { Backup().Save(); }

void ContactsPage::N31Click() {
    Backup().Restore([this] {
        FillContactsTree();
        ContactsChanged();
    });
}
