/*
 * The contact dialog. It has a phone row with a fixed prefix and a live length indicator, name and
 * e-mail fields, and a collapsible part holding the date and a description. Create and Edit set
 * the owner (A1, G1), the list and the tag, then run it modally. FormActivate fills the fields by
 * tag. The change handlers filter and colour each field as it is typed. RzButton1Click saves
 * through the session helpers and updates the report list in place.
 */
#include "contacts/forms/TACForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "contacts/EditForms.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/Clickable.h"
#include "ui/DelphiColor.h"
#include "ui/ReportList.h"
#include "ui/Shell.h"
#include "ui/forms/ListPresentation.h"

namespace {

// Dialog heights with the date and description hidden and shown. RzLabel1Click switches between
// them.
constexpr int kShortHeight = 315;
constexpr int kTallHeight = 430;

QLineEdit* LineEdit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

// Setting the buddy makes the label's mnemonic focus the field. The same text becomes the field's
// accessible name.
QLabel* Caption(const QString& text, QWidget* buddy, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    buddy->setAccessibleName(text);
    return l;
}

}  // namespace

TACForm::TACForm(TSession& session, ui::Shell& shell, QWidget* parent)
    : EditDialog(shell, parent), session_(session) {
    setObjectName(QStringLiteral("ACForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);

    RzGroupBox1 = new QGroupBox(QStringLiteral(" Контакт: "), this);
    RzGroupBox1->setObjectName(QStringLiteral("RzGroupBox1"));
    auto* grid = new QGridLayout(RzGroupBox1);

    // The prefix field is disabled and always shows "7", so only the 11 digits typed into RzEdit1
    // are editable.
    RzEdit2 = LineEdit("RzEdit2", RzGroupBox1);
    RzEdit2->setText(QStringLiteral("7"));
    RzEdit2->setEnabled(false);
    RzEdit2->setFixedWidth(28);
    RzEdit2->setAccessibleName(QStringLiteral("Префикс"));
    RzEdit1 = LineEdit("RzEdit1", RzGroupBox1);
    RzEdit1->setMaxLength(11);
    RzLabel9 = new QLabel(RzGroupBox1);
    RzLabel9->setObjectName(QStringLiteral("RzLabel9"));
    RzLabel9->setMinimumWidth(24);
    // A screen reader reads the length itself (the label's text, announced as it changes);
    // what the number means is its description.
    RzLabel9->setAccessibleDescription(QStringLiteral("Длина номера"));
    auto* phoneRow = new QHBoxLayout;
    phoneRow->addWidget(RzEdit2);
    phoneRow->addWidget(RzEdit1, 1);
    phoneRow->addWidget(RzLabel9);
    grid->addWidget(Caption(QStringLiteral("Телефон*:"), RzEdit1, RzGroupBox1), 0, 0);
    grid->addLayout(phoneRow, 0, 1);

    RzEdit4 = LineEdit("RzEdit4", RzGroupBox1);
    RzEdit5 = LineEdit("RzEdit5", RzGroupBox1);
    RzEdit6 = LineEdit("RzEdit6", RzGroupBox1);
    RzEdit3 = LineEdit("RzEdit3", RzGroupBox1);
    // Row 0 is the phone. The loop fills rows 1 to 4 with caption and field, leaving row at 5 for
    // the hint and example, which span both columns.
    int row = 1;
    for (auto [text, edit] : {std::pair{"Имя:", RzEdit4}, std::pair{"Отчество:", RzEdit5},
                              std::pair{"Фамилия:", RzEdit6}, std::pair{"E-Mail:", RzEdit3}}) {
        grid->addWidget(Caption(QString::fromUtf8(text), edit, RzGroupBox1), row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    // The \r in the text is turned into a Qt line break, splitting the hint over two lines.
    auto* hint = new QLabel(
        QStringLiteral("Телефон должен представлять собой \r11 значный федеральный номер, "
                       "начинающийся с 7")
            .replace(u'\r', u'\n'),
        RzGroupBox1);
    hint->setObjectName(QStringLiteral("RzLabel7"));
    hint->setWordWrap(true);
    auto* example = new QLabel(QStringLiteral("Например: 79161234567"), RzGroupBox1);
    example->setObjectName(QStringLiteral("RzLabel8"));
    example->setStyleSheet(QStringLiteral("color: gray;"));
    grid->addWidget(hint, row++, 0, 1, 2);
    grid->addWidget(example, row++, 0, 1, 2);
    layout->addWidget(RzGroupBox1);

    RzLabel1 = new QLabel(QStringLiteral("Другие поля: показать +"), this);
    RzLabel1->setObjectName(QStringLiteral("RzLabel1"));
    RzLabel1->setCursor(Qt::PointingHandCursor);
    RzLabel1->setStyleSheet(QStringLiteral("color: #000080;"));
    ui::OnClick(RzLabel1, [this] { RzLabel1Click(); });
    layout->addWidget(RzLabel1);

    dateRow_ = new QWidget(this);
    auto* dateLayout = new QHBoxLayout(dateRow_);
    dateLayout->setContentsMargins(0, 0, 0, 0);
    RzDateTimeEdit1 = new QDateEdit(dateRow_);
    RzDateTimeEdit1->setObjectName(QStringLiteral("RzDateTimeEdit1"));
    RzDateTimeEdit1->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    RzDateTimeEdit1->setCalendarPopup(true);
    dateLayout->addWidget(Caption(QStringLiteral("Дата:"), RzDateTimeEdit1, dateRow_));
    dateLayout->addWidget(RzDateTimeEdit1);
    dateLayout->addStretch(1);
    layout->addWidget(dateRow_);

    RzGroupBox2 = new QGroupBox(QStringLiteral(" Описание: "), this);
    RzGroupBox2->setObjectName(QStringLiteral("RzGroupBox2"));
    auto* memoLayout = new QVBoxLayout(RzGroupBox2);
    RzMemo2 = new QPlainTextEdit(RzGroupBox2);
    RzMemo2->setObjectName(QStringLiteral("RzMemo2"));
    RzMemo2->setAccessibleName(QStringLiteral("Описание:"));
    RzMemo2->setTabChangesFocus(true);
    RzMemo2->setMinimumHeight(40);
    memoLayout->addWidget(RzMemo2);
    layout->addWidget(RzGroupBox2, 1);
    // Date and description start hidden, matching otherFields_ being false and the short height.
    dateRow_->hide();
    RzGroupBox2->hide();

    layout->addStretch(0);
    layout->addWidget(MakeButtons());

    // WatchKeys lets Enter and Esc act as the buttons in every editable field, including the date
    // and memo.
    for (QWidget* w : std::initializer_list<QWidget*>{RzEdit1, RzEdit4, RzEdit5, RzEdit6, RzEdit3,
                                                      RzDateTimeEdit1, RzMemo2})
        WatchKeys(w);
    connect(RzEdit1, &QLineEdit::textChanged, this, [this] { RzEdit1Change(); });
    // The prefix is watched too, so a change there also reruns the phone check.
    connect(RzEdit2, &QLineEdit::textChanged, this, [this] { RzEdit1Change(); });
    for (QLineEdit* e : {RzEdit4, RzEdit5, RzEdit6})
        connect(e, &QLineEdit::textChanged, this, [this, e] { NameChange(e); });
    connect(RzEdit3, &QLineEdit::textChanged, this, [this] { RzEdit3Change(); });
    connect(RzMemo2, &QPlainTextEdit::textChanged, this, [this] { RzMemo2Change(); });
    // The handlers run once here, so empty fields are coloured before FormActivate fills anything.
    RzEdit1Change();
    for (QLineEdit* e : {RzEdit4, RzEdit5, RzEdit6}) NameChange(e);
    RzEdit3Change();
    resize(400, kShortHeight);
}

int TACForm::Create(TSession& session, ui::Shell& shell, TABook* book, TGroup* group,
                    ui::ReportList* list, QWidget* parent) {
    TACForm f(session, shell, parent);
    f.A1 = book;
    f.G1 = group;
    f.List = list;
    f.SetTag(-1);
    return f.exec();
}

int TACForm::Edit(TSession& session, ui::Shell& shell, TABook* book, TGroup* group,
                  TContact& contact, ui::ReportList* list, QWidget* parent) {
    TACForm f(session, shell, parent);
    f.A1 = book;
    f.G1 = group;
    f.List = list;
    int tag = 0;
    // C1 takes a share of the list's own pointer, so edits go to the stored contact. tag is its
    // index in that list.
    if (ContactList* owner = contacts::OwnerList(book, group))
        for (std::size_t i = 0; i < owner->size(); ++i)
            if ((*owner)[i].get() == &contact) {
                tag = static_cast<int>(i);
                f.C1 = (*owner)[i];
            }
    // A contact not found in its owner list is never shown, and the call returns Rejected.
    if (!f.C1) return QDialog::Rejected;
    f.SetTag(tag);
    return f.exec();
}

void TACForm::FormActivate() {
    if (Tag() == -1) {
        // In create mode the contact is new and not yet in any list. The date field starts at
        // today.
        C1 = std::make_shared<TContact>();
        SetCaption(QStringLiteral("Создание нового контакта"));
        RzDateTimeEdit1->setDate(QDate::currentDate());
    } else {
        SetCaption(QStringLiteral("Редактирование контакта"));
        if (C1) {
            RzEdit1->setText(contacts::NumberFieldOf(C1->Phon));
            RzEdit4->setText(C1->FName);
            RzEdit5->setText(C1->MName);
            RzEdit6->setText(C1->LName);
            int y = 1899, m = 12, d = 30;
            // The stored BDate is split into year, month and day through DecodeDate, then shown as
            // a QDate.
            datetime::DecodeDate(C1->BDate, &y, &m, &d);
            RzDateTimeEdit1->setDate(QDate(y, m, d));
            RzMemo2->setPlainText(C1->Info);
            RzEdit3->setText(C1->EMail);
        }
    }
    RzEdit1->setFocus();
}

void TACForm::RzEdit1Change() {
    const QString digits = contacts::PhoneDigits(RzEdit1->text());
    // Writing the filtered text fires textChanged again. On that second pass the text already
    // equals the digits, so the recursion stops after one round.
    if (RzEdit1->text() != digits) RzEdit1->setText(digits);  // runs this again, unchanged
    RzLabel9->setText(QString::number(contacts::PhoneIndicator(digits)));
    // The colour chosen from the phone's state is applied to the field and, through a stylesheet,
    // to the length label, so both always agree.
    const int colour = contacts::PhoneColor(contacts::PhoneLookOf(digits));
    Colour(RzEdit1, colour);
    RzLabel9->setStyleSheet(QStringLiteral("color: %1;").arg(ui::FromTColor(colour).name()));
}

void TACForm::NameChange(QLineEdit* edit) {
    const QString clean = contacts::WithoutPercent(edit->text());
    // As with the phone, setText reruns this handler once, and the second pass changes nothing.
    if (clean != edit->text()) edit->setText(clean);
    ColourFilled(edit, !edit->text().isEmpty(), contacts::kColorEmpty);
}

void TACForm::RzEdit3Change() {
    const QString clean = contacts::EmailCharacters(RzEdit3->text());
    if (clean != RzEdit3->text()) RzEdit3->setText(clean);
    ColourFilled(RzEdit3, !RzEdit3->text().isEmpty(), contacts::kColorEmpty);
}

void TACForm::RzMemo2Change() {
    const QString text = RzMemo2->toPlainText();
    // Only text containing % is rewritten. setPlainText moves the cursor to the start and fires
    // textChanged again, which returns here with no % left.
    if (text.contains(u'%')) {
        const int pos = RzMemo2->textCursor().position();
        const QString clean = contacts::WithoutPercent(text);
        RzMemo2->setPlainText(clean);
        QTextCursor cursor = RzMemo2->textCursor();
        // The old position is clamped to the shorter text, e.g. typing % at the end of "abc" gives
        // position 4, the clean text has length 3, so the cursor lands at 3.
        cursor.setPosition(std::min<int>(pos, static_cast<int>(clean.size())));
        RzMemo2->setTextCursor(cursor);
    }
}

void TACForm::RzLabel1Click() {
    otherFields_ = !otherFields_;
    dateRow_->setVisible(otherFields_);
    RzGroupBox2->setVisible(otherFields_);
    RzLabel1->setText(otherFields_ ? QStringLiteral("Другие поля: скрыть -")
                                   : QStringLiteral("Другие поля: показать +"));
    // Activating the layout first updates the minimum height for the rows now shown. Qt bounds
    // resize by that minimum.
    layout()->activate();  // the minimum height follows the rows shown before resizing
    resize(width(), otherFields_ ? kTallHeight : kShortHeight);
}

void TACForm::RzButton1Click() {
    ContactList* owner = contacts::OwnerList(A1, G1);
    // Without an owner list or a contact there is nothing to save, so the click does nothing.
    if (!owner || !C1) return;
    contacts::ContactFields f;
    // Only the number is trimmed. The other fields are saved exactly as typed.
    f.number = text::Trim(RzEdit1->text());
    f.fname = RzEdit4->text();
    f.mname = RzEdit5->text();
    f.lname = RzEdit6->text();
    f.email = RzEdit3->text();
    f.info = RzMemo2->toPlainText();
    const QDate d = RzDateTimeEdit1->date();
    f.bdate = datetime::EncodeDate(d.year(), d.month(), d.day());
    const bool create = Tag() == -1;
    const contacts::SaveOutcome r = create ? contacts::CreateContact(session_, *owner, C1, f)
                                           : contacts::EditContact(session_, *owner, Tag(), *C1, f);
    // On refusal the dialog stays open with the warning, and the phone field gets focus when the
    // outcome asks for it.
    if (!r.saved) {
        Warn(r.message, r.picture);
        if (r.focusName) RzEdit1->setFocus();
        return;
    }
    if (create) {
        // A new contact is appended to the list and becomes the selected row.
        if (List) List->SetItemIndex(presentation::AddToList(*C1, List, 2));
    } else {
        if (List) {
            // An edited contact is found in the list by its data pointer. If no row holds it, the
            // list is left alone.
            const int i = List->Items().IndexOfData(C1.get());
            if (i >= 0) presentation::UpdateInList(*C1, List, i);
        }
        // Only edits notify mailings here. A new contact is reported by the caller through the
        // Accepted result.
        emit shell_.Events().mailingsChanged();
    }
    accept();
}
