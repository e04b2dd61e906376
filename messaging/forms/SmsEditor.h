#pragma once
// The SMS editor of the mailings section (page TabSheet10 of RzPageControl3): the text editor
// RzMemo1 in the box RzGroupBox6, the signature box RzComboBox1 with the channel label
// RzPanel93, the send conditions row, the "Дополнительные настройки" toggle RzBitBtn12 with
// the macro buttons (RzPanel33) and the "Шаблон" / "Транслитерация" buttons (RzPanel64), the
// hidden numeric field RzNumericEdit1 and the send button RzButton7.
//
// Every change of the text cleans it (no quotes, no line breaks, no runs of blanks), measures
// it for the shown mailing (caption, hint, tag = SMS count), stores the trimmed text in the
// mailing and colours the editor; then textStored() lets the page re-evaluate the send button.
// Owns the template menu PopupMenu3 (one item per template, its tag the template's position,
// then "Новый") and the transliteration menu PopupMenu4. Main thread only.
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>
#include <memory>

#include "messaging/EditorCounter.h"

class TMailing;
class TSession;
class TTranslit;

namespace ui {
class Shell;
}

namespace messagingforms {

// The five macro buttons in a row: "Ф" RzButton24, "И" RzButton23, "О" RzButton11, "ФИО"
// RzButton10, "Д" RzButton6, tags 1..5, each calling `click` with its tag. `buttons` gets them
// in tag order.
QWidget* MakeMacroButtons(QWidget* parent, QPushButton* (&buttons)[5],
                          std::function<void(int tag)> click);

}  // namespace messagingforms

class SmsEditor : public QWidget {
    Q_OBJECT
public:
    SmsEditor(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);
    ~SmsEditor() override;

    // The transliteration tables (the program's one object); without one, tables of our own.
    void SetTranslit(const TTranslit* translit) { translit_ = translit; }

    // The mailing the editor writes to (null: none); nothing is shown or run.
    void SetMailing(TMailing* mailing);
    TMailing* Mailing() const { return mailing_; }
    // Shows the mailing: its text, its signature when it has one (the box otherwise keeps its
    // text), then runs the signature handler.
    void ShowMailing(TMailing* mailing);
    // The shown mailing's recipients (or their names) changed: the counter measures the text
    // again against all of them (caption, hint and tag; nothing is stored).
    void RecipientsChanged();

    // The signatures of the session as the box's entries; then the signature handler runs for
    // the shown mailing.
    void FillSignatures();
    // PopupMenu3 in step with the templates; "Шаблон" enabled only when there is one.
    void FillTemplateMenu();

    // The place of the send conditions row (the page puts its box here).
    QVBoxLayout* ConditionsRow() const { return conditionsRow_; }

    QGroupBox* RzGroupBox6 = nullptr;
    QPlainTextEdit* RzMemo1 = nullptr;
    QComboBox* RzComboBox1 = nullptr;
    QLabel* RzPanel93 = nullptr;
    QSpinBox* RzNumericEdit1 = nullptr;
    QPushButton* RzButton7 = nullptr;
    QPushButton* RzBitBtn12 = nullptr;
    QFrame* RzPanel33 = nullptr;
    QFrame* RzPanel64 = nullptr;
    QPushButton* RzMenuButton3 = nullptr;  // "Шаблон"
    QPushButton* RzMenuButton4 = nullptr;  // "Транслитерация"
    QMenu* PopupMenu3 = nullptr;
    QMenu* PopupMenu4 = nullptr;
    QAction* N45 = nullptr;  // "Новый" of PopupMenu3
    QAction* RUENG1 = nullptr;
    QAction* ENGRU1 = nullptr;
    QPushButton* MacroButton(int tag) const;

    // --- handlers ---
    void RzMemo1Change();
    void RzMemo1DblClick();
    void RzComboBox1Change();
    // The macro buttons (tag 1..5): the macro goes in at the caret.
    void RzButton24Click(int tag);
    // A template item of PopupMenu3: its text goes to the end after a blank.
    void MenuItemClick(QAction* item);
    void RUENG1Click();
    void ENGRU1Click();
    // The toggle shows or hides the macro, template and transliteration buttons.
    void RzBitBtn12Click();

signals:
    // RzMemo1Change stored the text in the mailing (also with no mailing shown).
    void textStored();
    // "Новый" of the template menu.
    void newTemplateRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    const TTranslit& Translit() const;
    // Caption, hint and tag (the SMS count) for the text as shown.
    messaging::EditorCounter Count();
    // The vendor's test text in place of the mailing's (editor and its tools disabled), or,
    // when it was shown, the mailing's own text back.
    void ShowTestText(bool shown);
    void ReplaceText(const QString& text);
    void ColourEditor(bool filled);
    void ColourSignBox(bool filled);

    TSession& session_;
    ui::Shell& shell_;
    TMailing* mailing_ = nullptr;
    // Stand-in recipients whose fields are exactly as wide as the widest of the shown mailing,
    // so the counter measures a keystroke in constant time instead of walking every recipient
    // once per insert; null when the real mailing is measured.
    std::unique_ptr<TMailing> widths_;
    const TTranslit* translit_ = nullptr;
    QVBoxLayout* conditionsRow_ = nullptr;
    QPushButton* macroButtons_[5] = {};
    int editorFilled_ = -1;  // the colour last given: -1 none yet, 0 red, 1 green
    int signFilled_ = -1;
    bool cleaning_ = false;
    bool testTextShown_ = false;
};
