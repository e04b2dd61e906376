/*
 * Edits a mailing's name and kind, or creates a new mailing. The constructor builds the heading,
 * the name field and two kind buttons, and tags the form 0 when given a mailing or -1 when not.
 * FormActivate either makes a fresh TMailing held in created_ and points M1 at it, or loads M1's
 * name and locks the kind buttons to M1's current kind. RzButton1Click hands M1, the ownership in
 * created_, the typed name and the e-mail choice to messaging::SaveMailing. In create mode M1
 * stays null until FormActivate has run, and until then the click does nothing.
 */
#include "messaging/forms/TAMForm.h"

#include <QGroupBox>
#include <QVBoxLayout>

#include "messaging/MailingEdits.h"
#include "model/DateTime.h"
#include "model/TSession.h"

TAMForm::TAMForm(TSession& session, ui::Shell& shell, TMailing* mailing, QWidget* parent)
    : EditDialog(shell, parent), M1(mailing), session_(session) {
    setObjectName(QStringLiteral("AMForm"));
    // The tag is the mode flag that FormActivate reads: -1 means create.
    SetTag(mailing ? 0 : -1);
    auto* layout = new QVBoxLayout(this);
    MakeHeading(RzLabel1, RzLabel2);

    RzEdit1 = new QLineEdit(this);
    RzEdit1->setObjectName(QStringLiteral("RzEdit1"));
    QGroupBox* nameBox = FieldBox(QStringLiteral("RzGroupBox1"), QStringLiteral(" Название*: "),
                                  RzEdit1, QStringLiteral("Название"));

    auto* kindBox = new QGroupBox(QStringLiteral(" Вид рассылки: "), this);
    kindBox->setObjectName(QStringLiteral("RzGroupBox2"));
    auto* kindLayout = new QVBoxLayout(kindBox);
    RzRadioButton1 = new QRadioButton(QStringLiteral("СМС рассылка"), kindBox);
    RzRadioButton1->setObjectName(QStringLiteral("RzRadioButton1"));
    RzRadioButton2 = new QRadioButton(QStringLiteral("E-Mail рассылка"), kindBox);
    RzRadioButton2->setObjectName(QStringLiteral("RzRadioButton2"));
    // SMS is the starting choice, and FormActivate resets both buttons for its mode.
    RzRadioButton1->setChecked(true);
    kindLayout->addWidget(RzRadioButton1);
    kindLayout->addWidget(RzRadioButton2);

    layout->addWidget(RzLabel1);
    layout->addWidget(RzLabel2);
    layout->addWidget(nameBox);
    layout->addWidget(kindBox);
    layout->addStretch(1);
    layout->addWidget(MakeButtons());
    WatchKeys(RzEdit1);
    resize(400, 280);
}

TAMForm::~TAMForm() = default;

void TAMForm::FormActivate() {
    if (Tag() == -1) {
        // The form owns the fresh mailing through created_. M1 only borrows it until the save
        // takes created_.
        created_ = std::make_unique<TMailing>();
        created_->Init();
        created_->Date = datetime::Now();
        created_->Name = QStringLiteral("Рассылка ") + datetime::DateTimeToText(created_->Date);
        M1 = created_.get();
        SetCaption(QStringLiteral("Создание новой рассылки"));
        RzLabel1->setText(QStringLiteral("Создание рассылки"));
        RzLabel2->setText(QStringLiteral("Введите имя новой рассылки."));
        RzRadioButton1->setEnabled(true);
        // The e-mail kind is offered only when the session has a non-empty EMail.
        RzRadioButton2->setEnabled(!session_.EMail.isEmpty());
        RzRadioButton1->setChecked(true);
    } else {
        SetCaption(QStringLiteral("Редактирование рассылки"));
        RzLabel1->setText(QStringLiteral("Редактирование рассылки"));
        RzLabel2->setText(QStringLiteral("Измените имя рассылки."));
        RzRadioButton1->setEnabled(false);
        RzRadioButton2->setEnabled(false);
        // An existing mailing counts as e-mail when its SEMail is set. A null M1 shows as SMS.
        const bool email = M1 && !M1->SEMail.isEmpty();
        RzRadioButton2->setChecked(email);
        RzRadioButton1->setChecked(!email);
    }
    if (M1) RzEdit1->setText(M1->Name);
    RzEdit1->setFocus();
    RzEdit1->selectAll();
}

void TAMForm::RzButton1Click() {
    if (!M1) return;
    // In edit mode both buttons are disabled, so the flag passed is false there. In create mode it
    // is true only when the e-mail button is offered and chosen. created_ is empty when editing.
    messaging::SaveMailing(session_, *M1, std::move(created_), RzEdit1->text(),
                           RzRadioButton2->isChecked() && RzRadioButton2->isEnabled());
    accept();
}
