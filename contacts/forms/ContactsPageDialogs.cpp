// The editing dialogs the contacts section opens. Each dialog writes the session itself and
// brings the tree (and, for contacts, the list) up to date; the section then tells the other
// pages.
#include "contacts/forms/ContactsPage.h"
#include "contacts/forms/TAABForm.h"
#include "contacts/forms/TACForm.h"
#include "contacts/forms/TAGForm.h"
#include "contacts/forms/TExcelImportForm.h"
#include "model/TSession.h"

void ContactsPage::ShowBookForm(TABook* book) {
    const int result = book ? TAABForm::Edit(session_, shell_, *book, tree_, window())
                            : TAABForm::Create(session_, shell_, tree_, window());
    if (result == QDialog::Accepted) ContactsChanged();
}

void ContactsPage::ShowGroupForm(int tag, TABook* A1, TGroup* G1, TGroup* G2) {
    Q_UNUSED(tag);  // the dialog finds the group's position itself
    const int result = G2 ? TAGForm::Edit(session_, shell_, *G2, tree_, window())
                          : TAGForm::Create(session_, shell_, A1, G1, tree_, window());
    if (result == QDialog::Accepted) ContactsChanged();
}

void ContactsPage::ShowContactForm(int tag, TABook* A1, TGroup* G1, TContact* C1) {
    Q_UNUSED(tag);  // the dialog finds the contact's position itself
    const int result = C1 ? TACForm::Edit(session_, shell_, A1, G1, *C1, list_, window())
                          : TACForm::Create(session_, shell_, A1, G1, list_, window());
    if (result == QDialog::Accepted) ContactsChanged();
}

void ContactsPage::N13Click() {
    if (!import_) import_ = new contacts::ImportCommand(session_, shell_, this);
    import_->Run(QStringLiteral("контактах"),
                 [this](csvimport::CsvTable table) { ShowImportForm(std::move(table)); });
}

void ContactsPage::ShowImportForm(csvimport::CsvTable table) {
    TExcelImportForm form(session_, shell_, std::move(table), TExcelImportForm::kImport, window());
    if (const contacts::BookOrGroup selected = Selected())
        form.SetSelected(selected.book, selected.group);
    form.exec();
    // Rebuilt whatever the outcome, as after every import.
    FillContactsTree();
    ContactsChanged();
    // The merge carries names to mailing recipients too, also when the destination's own
    // contacts did not change.
    if (form.Imported()) MailingsChanged();
}
