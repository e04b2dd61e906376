/*
 * Creates or edits a message template. The constructor builds the name field and the text memo
 * with its macro buttons. It tags the form 0 when given T1 or -1 when not, and wires both fields
 * to recolour as required fields. FormActivate fills the fields for the mode. MacroButtonClick
 * rebuilds the whole text with messaging::InsertMacro and puts the caret where that call reports.
 * RzButton1Click checks the trimmed name, then stores name and text through
 * messaging::SaveTemplate and keeps the returned template in T1.
 */
#include "messaging/forms/TAddTemplateForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "contacts/EditForms.h"
#include "messaging/EditorCounter.h"
#include "messaging/MailingEdits.h"
#include "messaging/forms/SmsEditor.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Tag.h"

TAddTemplateForm::TAddTemplateForm(TSession& session, ui::Shell& shell, TTemplate* tmpl,
                                   QWidget* parent)
    : EditDialog(shell, parent), T1(tmpl), session_(session) {
    setObjectName(QStringLiteral("AddTemplateForm"));
    SetTag(tmpl ? 0 : -1);
    auto* layout = new QVBoxLayout(this);
    MakeHeading(RzLabel1, RzLabel2);

    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    QGroupBox* nameBox = FieldBox(QStringLiteral("RzGroupBox1"), QStringLiteral(" Имя шаблона*: "),
                                  RzEdit1, QStringLiteral("Имя шаблона"));

    RzMemo1 = new QPlainTextEdit(this);
    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    // Tab moves focus out of the memo instead of typing a tab character.
    RzMemo1->setTabChangesFocus(true);
    QGroupBox* textBox =
        FieldBox(QStringLiteral("RzGroupBox2"), QStringLiteral(" Текст шаблона*: "), RzMemo1,
                 QStringLiteral("Текст шаблона"));
    auto* macros = messagingforms::MakeMacroButtons(textBox, macroButtons_,
                                                    [this](int tag) { MacroButtonClick(tag); });
    textBox->layout()->addWidget(macros);

    layout->addWidget(RzLabel1);
    layout->addWidget(RzLabel2);
    layout->addWidget(nameBox);
    layout->addWidget(textBox, 1);
    layout->addWidget(MakeButtons());
    WatchKeys(RzEdit1);
    WatchKeys(RzMemo1);
    resize(460, 360);

    connect(RzEdit1, &QLineEdit::textChanged, this, [this] { RzEdit1Change(); });
    connect(RzMemo1, &QPlainTextEdit::textChanged, this, [this] { RzMemo1Change(); });
    // Called once directly, so both fields show their required colour before any typing.
    RzEdit1Change();
    RzMemo1Change();
}

QPushButton* TAddTemplateForm::MacroButton(int tag) const {
    // Tags outside 1..5 give null instead of reading past the five-element array.
    return tag >= 1 && tag <= 5 ? macroButtons_[tag - 1] : nullptr;
}

void TAddTemplateForm::FormActivate() {
    if (Tag() == -1) {
        SetCaption(QStringLiteral("Создание нового шаблона"));
        RzLabel1->setText(QStringLiteral("Создание шаблона"));
        RzLabel2->setText(QStringLiteral("Введите имя и описание шаблона для отправки сообщений."));
        // The default name counts the existing templates: with 3 templates it is "Новый шаблон 3".
        RzEdit1->setText(QStringLiteral("Новый шаблон ") +
                         QString::number(session_.Templates.size()));
    } else {
        SetCaption(QStringLiteral("Редактирование шаблона"));
        RzLabel1->setText(QStringLiteral("Редактирование шаблона"));
        RzLabel2->setText(
            QStringLiteral("Измените имя или описание шаблона для отправки сообщений."));
        if (T1) {
            RzEdit1->setText(T1->Name);
            RzMemo1->setPlainText(T1->Text);
        }
    }
    RzEdit1->setFocus();
}

void TAddTemplateForm::MacroButtonClick(int tag) {
    int caret = 0;
    // The caret's character position, so a text of several lines gets the macro at the caret.
    const QString text = messaging::InsertMacro(RzMemo1->toPlainText(), 0,
                                                RzMemo1->textCursor().position(), tag, &caret);
    // setPlainText replaces the whole document, which moves the caret and clears the undo history,
    // so the caret is placed again below.
    RzMemo1->setPlainText(text);
    QTextCursor placed = RzMemo1->textCursor();
    // Clamps the reported caret to the text length so setPosition always gets a valid position.
    placed.setPosition(std::min<int>(caret, static_cast<int>(text.size())));
    RzMemo1->setTextCursor(placed);
    RzMemo1->setFocus();
}

void TAddTemplateForm::RzButton1Click() {
    const QString name = text::Trim(RzEdit1->text());
    if (name.isEmpty()) {
        Warn(QStringLiteral("0=Необходимо задать имя шаблона"), 0);
        RzEdit1->setFocus();
        return;
    }
    // In edit mode without a template nothing is saved and the dialog stays open.
    if (Tag() != -1 && !T1) return;
    T1 =
        messaging::SaveTemplate(session_, Tag() == -1 ? nullptr : T1, name, RzMemo1->toPlainText());
    accept();
}

void TAddTemplateForm::RzEdit1Change() {
    // Whitespace alone counts as empty, matching the trimmed-name check in RzButton1Click.
    ColourFilled(RzEdit1, !text::Trim(RzEdit1->text()).isEmpty(), contacts::kColorRequired);
}

void TAddTemplateForm::RzMemo1Change() {
    ColourFilled(RzMemo1, !text::Trim(RzMemo1->toPlainText()).isEmpty(), contacts::kColorRequired);
}
