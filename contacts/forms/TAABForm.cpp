/*
 * The address book dialog. Create and Edit set the tag and target and run it modally. FormActivate
 * fills the fields for the mode the tag selects, and RzButton1Click saves through the session
 * helpers, then rebuilds the tree. Everything depends on the tag: -1 means create, otherwise it is
 * the book's index in ABooks.
 */
#include "contacts/forms/TAABForm.h"

#include "contacts/EditForms.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/forms/TreePresentation.h"

TAABForm::TAABForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : NameDialog(shell, parent), session_(session) {
    setObjectName(QStringLiteral("AABForm"));
}

TAABForm::~TAABForm() = default;

int TAABForm::Create(TSession& session, ui::Shell& shell, ui::TreeView* tree, QWidget* parent) {
    TAABForm f(session, shell, parent);
    f.Tree = tree;
    f.SetTag(-1);
    return f.exec();
}

int TAABForm::Edit(TSession& session, ui::Shell& shell, TABook& book, ui::TreeView* tree,
                   QWidget* parent) {
    TAABForm f(session, shell, parent);
    f.Tree = tree;
    f.A1 = &book;
    int tag = 0;
    // The tag is the book's index in ABooks, e.g. the third book gets tag 2.
    for (std::size_t i = 0; i < session.ABooks.size(); ++i)
        if (session.ABooks[i].get() == &book) tag = static_cast<int>(i);
    f.SetTag(tag);
    return f.exec();
}

void TAABForm::FormActivate() {
    if (Tag() == -1) {
        // In create mode the new book is owned by created_ until CreateBook receives it. A1 points
        // at it so the save guard sees a target.
        created_ = std::make_unique<TABook>();
        A1 = created_.get();
        SetCaption(QStringLiteral("Создание новой адресной книги"));
        RzLabel1->setText(QStringLiteral("Создание адресной книги"));
        RzLabel2->setText(QStringLiteral("Введите имя и описание новой адресной книги."));
        // A new book starts with a proposed name rather than an empty field.
        RzEdit1->setText(contacts::ProposedBookName(session_));
    } else {
        SetCaption(QStringLiteral("Редактирование адресной книги"));
        RzLabel1->setText(QStringLiteral("Редактирование адресной книги"));
        RzLabel2->setText(QStringLiteral("Измените имя или описание адресной книги."));
        if (A1) {
            RzEdit1->setText(A1->Name);
            RzMemo2->setPlainText(A1->Info);
        }
    }
    RzEdit1->setFocus();
}

void TAABForm::RzButton1Click() {
    if (!A1) return;
    const contacts::SaveOutcome r =
        Tag() == -1
            ? contacts::CreateBook(session_, created_, RzEdit1->text(), RzMemo2->toPlainText())
            : contacts::EditBook(session_, *A1, Tag(), RzEdit1->text(), RzMemo2->toPlainText());
    // On refusal the dialog stays open with the warning, and the name field gets focus when the
    // outcome asks for it.
    if (!r.saved) {
        Warn(r.message, r.picture);
        if (r.focusName) RzEdit1->setFocus();
        return;
    }
    // The tree is rebuilt before accept(), so it already shows the change when exec returns
    // Accepted.
    if (Tree) presentation::AddToTreeView(session_, Tree, 1);
    accept();
}
