#include "messaging/forms/SmsEditor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "messaging/EditorCounter.h"
#include "messaging/Segments.h"
#include "messaging/TTranslit.h"
#include "messaging/VendorConfig.h"
#include "model/DateTime.h"
#include "model/TSession.h"
#include "model/TextRules.h"
#include "ui/DelphiColor.h"
#include "ui/Hint.h"
#include "ui/MenuItems.h"
#include "ui/Tag.h"

namespace {

// What the signature box shows for a mailing without a signature.
const QString kNoSign = QStringLiteral("нет");

// Colours as TColor values, blue in the high byte, read through ui::FromTColor: 0x0000FF is red
// and 0x008000 is green.
constexpr int kGreen = 0x008000;
constexpr int kRed = 0x0000FF;

// Recipients that give the same insert widths as all of M's (GetInsertWidth): one per field
// carrying that field's widest length alone (no first name, so it adds no full name), one
// whose full name is the widest, each dated as the widest date. Null when M has no
// recipients or the stand-ins would not measure the same.
std::unique_ptr<TMailing> WidthStandIns(const TMailing* M) {
    if (!M || M->Contacts.empty()) return nullptr;
    // Indexed by insert kind 1 to 5; entry 0 stays unused.
    int w[6] = {};
    for (int kind = 1; kind <= 5; ++kind)
        w[kind] = static_cast<int>(messaging::GetInsertWidth(kind, M).size());
    // The birth date of the first recipient whose date text is as wide as the widest, or 0 when no
    // recipient matches.
    TDateTime widestDate = 0;
    for (const auto& c : M->Contacts) {
        if (c && datetime::DateToText(c->BDate).size() == w[5]) {
            widestDate = c->BDate;
            break;
        }
    }
    auto out = std::make_unique<TMailing>();
    auto add = [&](int lname, int fname, int mname) {
        auto c = std::make_shared<TContact>();
        const QChar x(u'x');
        c->LName = QString(lname, x);
        c->FName = QString(fname, x);
        c->MName = QString(mname, x);
        c->BDate = widestDate;
        out->Contacts.push_back(std::move(c));
    };
    add(w[1], 0, 0);
    add(0, 0, w[3]);
    if (w[2] > 0) add(0, w[2], 0);
    if (w[4] > 0) {
        // FName + " " + MName + " " + LName as long as the widest full name, no part longer
        // than the widest of its field.
        int rest = w[4] - 2;
        const int fname = std::min(w[2], rest);
        rest -= fname;
        const int mname = std::min(w[3], rest);
        add(rest - mname, fname, mname);
    }
    // Every width is checked again. A mismatch gives null, and Count then measures against the
    // mailing itself.
    for (int kind = 1; kind <= 5; ++kind)
        if (messaging::GetInsertWidth(kind, out.get()).size() != w[kind]) return nullptr;
    return out;
}

QString ColourName(int tcolor) { return ui::FromTColor(tcolor).name(); }

// A menu caption that shows `name` as it is ("&" is not a mnemonic).
QString MenuCaption(const QString& name) {
    QString s = name;
    // Example: "A&B" becomes "A&&B".
    return s.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

namespace messagingforms {

// Builds the five insert buttons in a row. Each carries its tag 1 to 5 (surname, first name,
// patronymic, full name, date), hands that tag to click, and is written into buttons in the same
// order.
QWidget* MakeMacroButtons(QWidget* parent, QPushButton* (&buttons)[5],
                          std::function<void(int tag)> click) {
    static const struct {
        const char* name;
        const char* caption;
        const char* hint;
    } kButtons[] = {
        {"RzButton24", "Ф", "Вставить фамилию"},
        {"RzButton23", "И", "Вставить имя"},
        {"RzButton11", "О", "Вставить отчество"},
        {"RzButton10", "ФИО", "Вставить фамилию, имя и отчество"},
        {"RzButton6", "Д", "Вставить дату"},
    };
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (int i = 0; i < 5; ++i) {
        auto* b = new QPushButton(QString::fromUtf8(kButtons[i].caption), row);
        b->setObjectName(QString::fromLatin1(kButtons[i].name));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);  // the caret stays in the text
        ui::SetTag(b, i + 1);
        ui::SetHint(b, QString::fromUtf8(kButtons[i].hint));
        b->setAccessibleName(QString::fromUtf8(kButtons[i].hint));
        // The lambda copies click and the tag, so the buttons keep working after this call
        // returns.
        QObject::connect(b, &QPushButton::clicked, row, [click, tag = i + 1] { click(tag); });
        buttons[i] = b;
        layout->addWidget(b);
    }
    layout->addStretch(1);
    return row;
}

}  // namespace messagingforms

// Builds page TabSheet10 and connects its handlers. The template menu is filled last, after N45
// exists, because template items are inserted before N45.
SmsEditor::SmsEditor(TSession& session, ui::Shell& shell, QWidget* parent)
    : QWidget(parent), session_(session), shell_(shell) {
    setObjectName(QStringLiteral("TabSheet10"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    RzGroupBox6 = new QGroupBox(QString::fromUtf16(messaging::kEditorIdleCaption), this);
    RzGroupBox6->setObjectName(QStringLiteral("RzGroupBox6"));
    auto* textLayout = new QVBoxLayout(RzGroupBox6);
    RzMemo1 = new QPlainTextEdit(RzGroupBox6);
    RzMemo1->setObjectName(QStringLiteral("RzMemo1"));
    RzMemo1->setAccessibleName(QStringLiteral("Текст сообщения"));
    RzMemo1->setTabChangesFocus(true);
    // Double clicks reach the viewport of a plain text editor rather than the editor itself, so
    // the filter sits on the viewport.
    RzMemo1->viewport()->installEventFilter(this);
    textLayout->addWidget(RzMemo1);
    layout->addWidget(RzGroupBox6, 1);

    auto* signRow = new QHBoxLayout;
    auto* signCaption = new QLabel(QStringLiteral("Подпись:"), this);
    RzComboBox1 = new QComboBox(this);
    RzComboBox1->setObjectName(QStringLiteral("RzComboBox1"));
    RzComboBox1->setEditable(true);
    // Typed signatures are not added to the list, so the list holds only what FillSignatures puts
    // there.
    RzComboBox1->setInsertPolicy(QComboBox::NoInsert);
    RzComboBox1->setMinimumWidth(130);
    RzComboBox1->setEditText(kNoSign);
    signCaption->setBuddy(RzComboBox1);
    RzComboBox1->lineEdit()->setAccessibleName(QStringLiteral("Подпись"));
    RzPanel93 = new QLabel(this);
    RzPanel93->setObjectName(QStringLiteral("RzPanel93"));
    // On a narrow window the channel text takes two lines rather than covering the box.
    RzPanel93->setWordWrap(true);
    RzPanel93->setMinimumWidth(90);
    RzNumericEdit1 = new QSpinBox(this);
    RzNumericEdit1->setObjectName(QStringLiteral("RzNumericEdit1"));
    RzNumericEdit1->setRange(0, 999999999);
    RzNumericEdit1->hide();
    signRow->addWidget(signCaption);
    signRow->addWidget(RzComboBox1);
    signRow->addWidget(RzPanel93);
    signRow->addWidget(RzNumericEdit1);
    signRow->addStretch(1);
    layout->addLayout(signRow);

    conditionsRow_ = new QVBoxLayout;
    conditionsRow_->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(conditionsRow_);

    auto* toolsRow = new QHBoxLayout;
    RzBitBtn12 = new QPushButton(QStringLiteral("Дополнительные настройки"), this);
    RzBitBtn12->setObjectName(QStringLiteral("RzBitBtn12"));
    // The checked state shows or hides the insert and menu panels through RzBitBtn12Click.
    RzBitBtn12->setCheckable(true);
    RzBitBtn12->setAutoDefault(false);
    RzPanel33 = new QFrame(this);
    RzPanel33->setObjectName(QStringLiteral("RzPanel33"));
    auto* macroLayout = new QHBoxLayout(RzPanel33);
    macroLayout->setContentsMargins(0, 0, 0, 0);
    macroLayout->addWidget(messagingforms::MakeMacroButtons(
        RzPanel33, macroButtons_, [this](int tag) { RzButton24Click(tag); }));
    RzPanel64 = new QFrame(this);
    RzPanel64->setObjectName(QStringLiteral("RzPanel64"));
    auto* menuLayout = new QHBoxLayout(RzPanel64);
    menuLayout->setContentsMargins(0, 0, 0, 0);
    RzMenuButton3 = new QPushButton(QStringLiteral("Шаблон"), RzPanel64);
    RzMenuButton3->setObjectName(QStringLiteral("RzMenuButton3"));
    RzMenuButton4 = new QPushButton(QStringLiteral("Транслитерация"), RzPanel64);
    RzMenuButton4->setObjectName(QStringLiteral("RzMenuButton4"));
    for (QPushButton* b : {RzMenuButton3, RzMenuButton4}) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        menuLayout->addWidget(b);
    }
    RzPanel33->hide();
    RzPanel64->hide();
    toolsRow->addWidget(RzBitBtn12);
    toolsRow->addWidget(RzPanel33);
    toolsRow->addWidget(RzPanel64);
    toolsRow->addStretch(1);
    layout->addLayout(toolsRow);

    RzButton7 = new QPushButton(QStringLiteral("Отправить сообщение"), this);
    RzButton7->setObjectName(QStringLiteral("RzButton7"));
    RzButton7->setAutoDefault(false);
    RzButton7->setMinimumHeight(32);
    RzButton7->setEnabled(false);
    layout->addWidget(RzButton7);

    PopupMenu3 = ui::MakePopupMenu(this, "PopupMenu3");
    N45 = ui::AddItem(PopupMenu3, "N45", QStringLiteral("Новый"),
                      [this] { emit newTemplateRequested(); });
    PopupMenu4 = ui::MakePopupMenu(this, "PopupMenu4");
    RUENG1 =
        ui::AddItem(PopupMenu4, "RUENG1", QStringLiteral("RU -> ENG"), [this] { RUENG1Click(); });
    ENGRU1 =
        ui::AddItem(PopupMenu4, "ENGRU1", QStringLiteral("ENG -> RU"), [this] { ENGRU1Click(); });
    RzMenuButton3->setMenu(PopupMenu3);
    RzMenuButton4->setMenu(PopupMenu4);
    // N45 runs its own callback; every other item is a template.
    connect(PopupMenu3, &QMenu::triggered, this, [this](QAction* a) {
        if (a != N45) MenuItemClick(a);
    });

    connect(RzMemo1, &QPlainTextEdit::textChanged, this, [this] { RzMemo1Change(); });
    connect(RzComboBox1, &QComboBox::activated, this, [this] { RzComboBox1Change(); });
    // A typed signature is checked when editing ends, a chosen one on activation.
    connect(RzComboBox1->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { RzComboBox1Change(); });
    connect(RzBitBtn12, &QPushButton::clicked, this, [this] { RzBitBtn12Click(); });
    FillTemplateMenu();
}

// Null for any tag outside 1 to 5.
QPushButton* SmsEditor::MacroButton(int tag) const {
    return tag >= 1 && tag <= 5 ? macroButtons_[tag - 1] : nullptr;
}

// A default translit, built once, stands in until SetTranslit gives one.
const TTranslit& SmsEditor::Translit() const {
    static const TTranslit own;
    return translit_ ? *translit_ : own;
}

SmsEditor::~SmsEditor() = default;

void SmsEditor::SetMailing(TMailing* mailing) {
    mailing_ = mailing;
    widths_.reset();
    ShowTestText(false);
}

void SmsEditor::RecipientsChanged() {
    widths_ = WidthStandIns(mailing_);
    Count();
}

void SmsEditor::ShowMailing(TMailing* mailing) {
    mailing_ = mailing;
    widths_ = WidthStandIns(mailing_);
    testTextShown_ = false;  // the signature handler below shows it again when it applies
    if (!mailing) return;
    RzMemo1->setPlainText(mailing->Text);
    // A mailing without a signature starts from the account's first one (through the
    // handler), not from whatever the previous mailing had.
    RzComboBox1->setEditText(mailing->Sign.isEmpty() ? kNoSign : mailing->Sign);
    RzComboBox1Change();
}

// Keeps the shown text across the refill, with signals blocked, then lets the handler judge that
// text against the new list.
void SmsEditor::FillSignatures() {
    const QString shown = RzComboBox1->currentText();
    const QSignalBlocker block(RzComboBox1);
    RzComboBox1->clear();
    RzComboBox1->addItems(session_.Signs.Lines());
    RzComboBox1->setEditText(shown);
    RzComboBox1Change();  // a text the account does not have gives way to its first signature
}

// Deletes every item but N45 and inserts one item per template before it. Each is tagged with its
// index into session_.Templates for MenuItemClick. With no templates the menu button is disabled.
void SmsEditor::FillTemplateMenu() {
    for (QAction* a : PopupMenu3->actions())
        if (a != N45) delete a;
    for (std::size_t i = 0; i < session_.Templates.size(); ++i) {
        auto* item = new QAction(MenuCaption(session_.Templates[i]->Name), PopupMenu3);
        ui::SetTag(item, static_cast<int>(i));
        PopupMenu3->insertAction(N45, item);
    }
    RzMenuButton3->setEnabled(!session_.Templates.empty());
}

// setPlainText of the cleaned text fires this handler again, and cleaning_ turns that call away.
// The caret is mapped through the cleaning and clamped to the cleaned length. textStored is
// emitted even when nothing was stored.
void SmsEditor::RzMemo1Change() {
    if (cleaning_) return;
    QTextCursor cursor = RzMemo1->textCursor();
    int caret = cursor.position();
    const QString raw = RzMemo1->toPlainText();
    const QString cleaned = messaging::CleanEditorText(raw, &caret);
    if (cleaned != raw) {
        cleaning_ = true;
        RzMemo1->setPlainText(cleaned);
        cursor = RzMemo1->textCursor();
        cursor.setPosition(std::clamp(caret, 0, static_cast<int>(cleaned.size())));
        RzMemo1->setTextCursor(cursor);
        cleaning_ = false;
    }
    const messaging::EditorCounter m = Count();
    // The vendor's test text is shown, never stored: the mailing keeps its own text.
    if (mailing_ && !testTextShown_) mailing_->Text = m.StoredText;
    emit textStored();
    ColourEditor(m.Filled);
}

messaging::EditorCounter SmsEditor::Count() {
    const messaging::EditorCounter m =
        messaging::MeasureEditorText(RzMemo1->toPlainText(), widths_ ? widths_.get() : mailing_);
    RzGroupBox6->setTitle(m.Caption);
    ui::SetTag(RzMemo1, m.Count);
    RzMemo1->setToolTip(m.Hint);
    RzMemo1->setStatusTip(m.Hint);
    return m;
}

// testTextShown_ is set before the text changes, so the change handler fired by setPlainText does
// not store the test text into the mailing. The mailing's text comes back only when the test text
// was shown before.
void SmsEditor::ShowTestText(bool shown) {
    const bool wasShown = testTextShown_;
    testTextShown_ = shown;
    RzMemo1->setEnabled(!shown);
    // Inserts, templates and transliteration would change a text that is not the mailing's.
    RzPanel33->setEnabled(!shown);
    RzPanel64->setEnabled(!shown);
    if (shown) {
        const QString testText = QString::fromUtf16(messaging::kVendorTestText);
        if (RzMemo1->toPlainText() != testText) RzMemo1->setPlainText(testText);
    } else if (wasShown && mailing_) {
        RzMemo1->setPlainText(mailing_->Text);  // the mailing's own text comes back
    }
}

void SmsEditor::ColourEditor(bool filled) {
    // A style sheet costs a restyle of the editor: set it only when the colour changes.
    if (editorFilled_ == int(filled)) return;
    editorFilled_ = int(filled);
    RzMemo1->setStyleSheet(QStringLiteral("QPlainTextEdit { color: %1; border: 1px solid %1; }")
                               .arg(ColourName(filled ? kGreen : kRed)));
}

void SmsEditor::ColourSignBox(bool filled) {
    // As in ColourEditor, the style sheet is set only when the state changes.
    if (signFilled_ == int(filled)) return;
    signFilled_ = int(filled);
    RzComboBox1->setStyleSheet(QStringLiteral("QComboBox { color: %1; border: 1px solid %1; }")
                                   .arg(ColourName(filled ? kGreen : kRed)));
}

void SmsEditor::RzMemo1DblClick() { RzMemo1->selectAll(); }

// A double click in the text selects all of it and is consumed; every other event goes on.
bool SmsEditor::eventFilter(QObject* watched, QEvent* e) {
    if (watched == RzMemo1->viewport() && e->type() == QEvent::MouseButtonDblClick) {
        RzMemo1DblClick();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

// With no mailing nothing happens. While the account has signatures, any shown text not among them
// is replaced by the first one, with signals blocked, and then stored: "нет" becomes Signs[0]. The
// box colour follows the trimmed signature. The test text follows IsVendorTestSend for the
// signature and login. Only the designated sender's signature names the guaranteed channel, in
// green.
void SmsEditor::RzComboBox1Change() {
    if (!mailing_) return;
    const QString shown = RzComboBox1->currentText();
    if (!session_.Signs.IsEmpty()) {
        if (session_.Signs.IndexOf(shown) < 0) {
            const QSignalBlocker block(RzComboBox1);
            RzComboBox1->setEditText(session_.Signs[0]);
        }
        mailing_->Sign = RzComboBox1->currentText();
    }
    // Until the account's signatures are known (none yet) the mailing keeps its own.
    const QString sign = mailing_->Sign;
    ColourSignBox(!text::Trim(sign).isEmpty());

    ShowTestText(messaging::IsVendorTestSend(sign, session_.Login));

    const bool guaranteed = sign == QString::fromUtf16(messaging::kDesignatedSender);
    RzPanel93->setText(guaranteed ? QStringLiteral("Гарантированный канал")
                                  : QStringLiteral("Негарантированный канал"));
    RzPanel93->setStyleSheet(
        QStringLiteral("color: %1;").arg(ColourName(guaranteed ? kGreen : kRed)));
}

// The caret goes to the end of the new text.
void SmsEditor::ReplaceText(const QString& text) {
    // The change handler cleans, stores and recounts it.
    RzMemo1->setPlainText(text);
    QTextCursor c = RzMemo1->textCursor();
    c.movePosition(QTextCursor::End);
    RzMemo1->setTextCursor(c);
}

// InsertMacro returns the new text and the caret after the insert. The change handler may shrink
// blanks, so the same cleaning is run on the uncleaned text to map that caret into the cleaned
// one. The caret is then clamped to the cleaned length, and focus returns to the text.
void SmsEditor::RzButton24Click(int tag) {
    int caret = 0;
    // The text holds no line breaks: the caret's character position is its column.
    const QString text = messaging::InsertMacro(RzMemo1->toPlainText(), 0,
                                                RzMemo1->textCursor().position(), tag, &caret);
    RzMemo1->setPlainText(text);  // the change handler may shrink blanks before the caret
    const int wanted = caret;
    const QString cleaned = RzMemo1->toPlainText();
    int mapped = wanted;
    messaging::CleanEditorText(text, &mapped);
    QTextCursor c = RzMemo1->textCursor();
    c.setPosition(std::clamp(mapped, 0, static_cast<int>(cleaned.size())));
    RzMemo1->setTextCursor(c);
    RzMemo1->setFocus();
}

// The tag is the template's index; an index past the templates does nothing.
void SmsEditor::MenuItemClick(QAction* item) {
    const std::size_t index = static_cast<std::size_t>(ui::Tag(item));
    if (!item || index >= session_.Templates.size()) return;
    ReplaceText(messaging::AppendTemplate(RzMemo1->toPlainText(), session_.Templates[index]->Text));
}

// RU -> ENG uses the translit's FL table, and ENG -> RU below uses BL. ReplaceText leaves the
// cleaning and storing of the result to the change handler.
void SmsEditor::RUENG1Click() {
    ReplaceText(Translit().Trans(RzMemo1->toPlainText(), Translit().FL));
}

void SmsEditor::ENGRU1Click() {
    ReplaceText(Translit().Trans(RzMemo1->toPlainText(), Translit().BL));
}

// Both panels follow the button's checked state.
void SmsEditor::RzBitBtn12Click() {
    const bool down = RzBitBtn12->isChecked();
    RzPanel33->setVisible(down);
    RzPanel64->setVisible(down);
}
