// The "Рассылки" section: creating, renaming and deleting mailings, the send button, the SMS
// editor's counter, clean-up, macro buttons, templates and signature box, the recipient list,
// and the template list of the settings page kept in step with the editor's "Шаблон" button.
#include <QAccessible>
#include <QApplication>
#include <QtTest>

#include "account/forms/SettingsPage.h"
#include "app/SectionWindows.h"
#include "messaging/EditorCounter.h"
#include "messaging/VendorConfig.h"
#include "messaging/forms/MailingsPage.h"
#include "messaging/forms/TAConForMForm.h"
#include "messaging/forms/TAMForm.h"
#include "messaging/forms/TAddTemplateForm.h"
#include "model/TSession.h"
#include "tests/support/AccessibleNames.h"
#include "tests/support/ModelBuilders.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"
#include "ui/Tag.h"

namespace {

using testsupport::Contact;

// Appends a mailing owned by the session's list and returns a plain pointer to it. The pointer
// stays valid when later push_backs move the unique_ptrs, because the mailing object itself does
// not move, and it lasts until the session drops that mailing.
TMailing* AddMailing(TSession& s, const QString& name) {
    s.Mailings.push_back(std::make_unique<TMailing>());
    s.Mailings.back()->Name = name;
    return s.Mailings.back().get();
}

// Runs `fill` on the dialog of type D once it is shown modally.
template <class D>
void WhenShown(std::function<void(D&)> fill) {
    // A zero-delay post runs the lambda only when an event loop next turns, which is inside the
    // modal loop of the call that follows, so WhenShown must come before the action that opens the
    // dialog. If no modal D is active, QVERIFY fails and returns from the lambda alone, leaving
    // fill unrun and the test marked failed.
    QTimer::singleShot(0, [fill] {
        auto* d = qobject_cast<D*>(QApplication::activeModalWidget());
        QVERIFY(d);
        fill(*d);
    });
}

using testsupport::Nameless;

// Builds a session logged in with two signatures, SHOP then INFO, so "the first signature" in
// these tests is SHOP. The page is made only by Open, which lets each test add mailings, templates
// or contacts to the session beforehand.
struct Fixture {
    TSession session;
    // Messages through the program's message box (answered by the test hooks); no main
    // window, so no progress panels.
    testsupport::TestShell shell{session, {.windowless = true}};
    // Declared after session and shell, so it is destroyed first and never outlives the objects
    // the page was built with.
    std::unique_ptr<MailingsPage> page;

    Fixture() {
        session.Login = "user";
        session.Pswd = "secret";
        session.Balance = "1000";
        session.Signs.Add("SHOP");
        session.Signs.Add("INFO");
    }
    // The page is shown and then the three change signals are emitted, so it loads signatures,
    // templates and mailings from the session as the shell would announce them; a test that
    // changes the session after Open must emit the matching signal itself.
    void Open() {
        page = std::make_unique<MailingsPage>(session, shell);
        page->resize(1000, 650);
        page->show();
        emit shell.events.signaturesChanged();
        emit shell.events.templatesChanged();
        emit shell.events.mailingsChanged();
    }
    // Index 0 of the tree is the "Рассылки" root and 1 onward are the mailings in session order,
    // as the tests read them; the selection is set and then clicked, which is how the tests switch
    // the editor to that mailing.
    void Select(int absolute) {
        page->RzTreeView3()->SetSelected(page->RzTreeView3()->Item(absolute));
        page->RzTreeView3()->Click();
    }
    // RzMemo1 of the SMS page is the text editor every SMS test types into and reads back.
    QPlainTextEdit* Editor() const { return page->SmsPage()->RzMemo1; }
    // As pasted at the caret (key clicks carry Latin-1 only).
    void Type(const QString& text) { Editor()->textCursor().insertText(text); }
};

}  // namespace

// Each test builds its own Fixture, so no page or session passes between tests; only the message
// box hooks are shared, and init resets them.
class MailingsPageTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test: it clears queued answers and recorded questions and sets the default
    // answer to 0, which the tests treat as "Да", so any question with no queued answer is
    // accepted.
    void init() {
        ui::MessageBox::clearAnswers();
        ui::MessageBox::setAutoAnswer(0);
        ui::MessageBox::ClearHistory();
    }

    // The root keeps its count, and once nothing is selected the send button, RzButton9,
    // RzButton4, RzPanel41 and the recipient list all show that no mailing is open.
    void deletingTheLastMailingLeavesTheRootAndNoSending() {
        Fixture f;
        TMailing* m = AddMailing(f.session, "Акция");
        m->Sign = "SHOP";
        m->Text = "Hello";
        m->Contacts.push_back(Contact("+79001112233"));
        f.Open();
        QCOMPARE(f.page->RzTreeView3()->Item(1)->Text(), QString("Акция (1)"));
        QVERIFY(f.page->RzButton7()->isEnabled());
        QCOMPARE(f.page->RzButton7()->text(), QString("Отправить сообщение"));

        ui::MessageBox::setNextAnswer(1);  // "Нет" keeps it
        QTest::keyClick(f.page->RzTreeView3(), Qt::Key_Delete);
        QCOMPARE(f.session.Mailings.size(), std::size_t(1));

        // No answer is queued now, so the default 0 confirms the deletion, and the selection falls
        // back to the root, which reads "Рассылки (0)".
        QTest::keyClick(f.page->RzTreeView3(), Qt::Key_Delete);
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Удалить рассылку: Акция?"));
        QVERIFY(f.session.Mailings.empty());
        ui::TreeNode* root = f.page->RzTreeView3()->Selected();
        QVERIFY(root && root == f.page->RzTreeView3()->Item(0));
        QCOMPARE(root->Text(), QString("Рассылки (0)"));
        QVERIFY(!f.page->RzButton7()->isEnabled());
        QVERIFY(!f.page->RzButton9()->isEnabled());
        QVERIFY(!f.page->RzButton4()->isEnabled());
        QVERIFY(f.page->RzPanel41()->isHidden());
        QCOMPARE(f.page->RecipientsBox()->title(), QString(" Контакты (адресаты) рассылки:"));
        QCOMPARE(f.page->RzListView3()->Items().Count(), 0);
    }

    // The send button and a double click on a recipient go to the send, which asks first.
    void sendingAsksBeforeStarting() {
        Fixture f;
        TMailing* m = AddMailing(f.session, "Акция");
        m->Sign = "SHOP";
        m->Text = "Hello";
        m->Contacts.push_back(Contact("+79001112233"));
        f.Open();
        ui::MessageBox::setAutoAnswer(1);  // "Нет" to every question
        f.page->RzButton7()->click();
        QVERIFY(!ui::MessageBox::History().isEmpty());
        QCOMPARE(ui::MessageBox::History().last().BT, 1);
        QVERIFY(ui::MessageBox::History().last().Txt.contains("Hello"));
        ui::MessageBox::ClearHistory();
        // A double click on recipient 0 asks exactly one question, and it names that recipient's
        // number.
        f.page->RzListView3DblClick(0);
        QCOMPARE(ui::MessageBox::History().size(), 1);
        QVERIFY(ui::MessageBox::History().last().Txt.contains("79001112233"));
        // With every answer "Нет" nothing starts: the sending object is idle and the session's
        // SMessages list stays empty.
        QVERIFY(!f.page->Sending()->Busy());
        QVERIFY(f.session.SMessages.empty());
    }

    void newEmailMailingWithABlankSessionAddress() {
        Fixture f;
        // A blank but present address still enables the e-mail kind, yet the mailing stores "не
        // задан" as its sender and the e-mail send button RzButton38 stays disabled with a notice
        // saying so.
        f.session.EMail = " ";  // present but blank
        f.Open();
        WhenShown<TAMForm>([](TAMForm& d) {
            QCOMPARE(d.windowTitle(), QString("Создание новой рассылки"));
            QVERIFY(d.RzEdit1->text().startsWith("Рассылка "));
            QVERIFY(d.RzRadioButton2->isEnabled());
            d.RzEdit1->setText("  Письмо  ");
            d.RzRadioButton2->setChecked(true);
            d.RzButton1->click();
        });
        f.page->RzButton8Click();
        QCOMPARE(f.session.Mailings.size(), std::size_t(1));
        TMailing* m = f.session.Mailings[0].get();
        // The name typed as "  Письмо  " is stored trimmed.
        QCOMPARE(m->Name, QString("Письмо"));
        QCOMPARE(m->SEMail, QString("не задан"));
        // The new mailing is selected and shown in the e-mail editor.
        QCOMPARE(f.page->SelectedMailing(), m);
        // Page 1 of RzPageControl3 and image 63 on the tree node mark the e-mail editor and the
        // e-mail kind.
        QCOMPARE(f.page->RzPageControl3()->currentIndex(), 1);
        QCOMPARE(f.page->RzTreeView3()->Selected()->ImageIndex(), 63);

        m->Contacts.push_back(Contact("+79001112233"));
        f.page->RzEdit8()->setText("Тема");
        // RzEdit8Change is called by hand after setText, while the memo writes m->Text through
        // setPlainText alone, as the next compare shows.
        f.page->RzEdit8Change();
        f.page->RzMemo4()->setPlainText("Текст письма");
        QCOMPARE(m->Text, QString("Текст письма"));
        QCOMPARE(f.page->RzButton38()->text(), QString("Адрес отправителя не задан"));
        QVERIFY(!f.page->RzButton38()->isEnabled());
    }

    void emailKindNeedsASessionAddressAndRenamingKeepsTheKind() {
        Fixture f;
        TMailing* m = AddMailing(f.session, "Старое");
        f.Open();
        WhenShown<TAMForm>([](TAMForm& d) {
            QCOMPARE(d.windowTitle(), QString("Редактирование рассылки"));
            QCOMPARE(d.RzLabel2->text(), QString("Измените имя рассылки."));
            // For an existing mailing both kind buttons are disabled, so renaming cannot change
            // the kind; Return accepts, " Новое " is stored trimmed, and the node text follows
            // with its recipient count, "Новое (0)".
            QVERIFY(!d.RzRadioButton1->isEnabled() && !d.RzRadioButton2->isEnabled());
            QVERIFY(d.RzRadioButton1->isChecked());
            d.RzEdit1->setText(" Новое ");
            QTest::keyClick(d.RzEdit1, Qt::Key_Return);
        });
        f.page->RzTreeView3DblClick();
        QCOMPARE(m->Name, QString("Новое"));
        QCOMPARE(f.page->RzTreeView3()->Item(1)->Text(), QString("Новое (0)"));

        WhenShown<TAMForm>([](TAMForm& d) {
            // No session e-mail is set in this fixture, so the e-mail kind is disabled for a new
            // mailing too; Escape cancels the dialog opened by Insert, and the count stays 1.
            QVERIFY(!d.RzRadioButton2->isEnabled());  // no session e-mail
            QTest::keyClick(d.RzEdit1, Qt::Key_Escape);
        });
        QTest::keyClick(f.page->RzTreeView3(), Qt::Key_Insert);
        QCOMPARE(f.session.Mailings.size(), std::size_t(1));
    }

    // The caption reads "(length/remaining симв. N СМС)". The rows show 160 characters per segment
    // for Latin text and 70 for Cyrillic: "Hello" is 5 with 155 left, "Привет" is 6 with 64 left.
    // "count" is the SMS count held in the editor's tag, and "green" is whether the editor is
    // coloured green and sending is enabled.
    void editorCaptionHintAndColours_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("green");
        QTest::newRow("latin") << "Hello"
                               << "Hello"
                               << " Текст сообщения (5/155 симв. 1 СМС): " << 1 << true;
        QTest::newRow("cyrillic") << "Привет"
                                  << "Привет"
                                  << " Текст сообщения (6/64 симв. 1 СМС): " << 1 << true;
        // The longest first name of the recipients (4 letters) stands for "%I", in Cyrillic.
        QTest::newRow("insert") << "Hi %I"
                                << "Hi %I"
                                << " Текст сообщения (7/63 симв. 1 СМС): " << 1 << true;
        // The stored text drops double quotes, turns line breaks and runs of blanks into one
        // space, and trims the ends. So "a\"b\n  c    d " becomes "ab c d": 6 Latin characters
        // with 154 left.
        QTest::newRow("quotes, breaks, blanks")
            << "a\"b\n  c    d "
            << "ab c d"
            << " Текст сообщения (6/154 симв. 1 СМС): " << 1 << true;
        // Blanks alone store an empty text: zero characters, zero SMS and a red colour, and the
        // send button reads "Текст сообщения пуст" instead of sending.
        QTest::newRow("blank") << "   "
                               << ""
                               << " Текст сообщения (0/0 симв. 0 СМС): " << 0 << false;
    }
    void editorCaptionHintAndColours() {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QFETCH(int, count);
        QFETCH(bool, green);
        Fixture f;
        TMailing* m = AddMailing(f.session, "Акция");
        m->Sign = "SHOP";
        // Анна (4 letters) against Ян (2) makes Анна the longest first name, which gives the
        // "insert" row its figures.
        m->Contacts.push_back(Contact("+79001112233", {.FName = "Анна"}));
        m->Contacts.push_back(Contact("+79001112234", {.FName = "Ян"}));
        f.Open();
        f.Type(typed);
        QCOMPARE(m->Text, stored);
        QCOMPARE(f.page->SmsPage()->RzGroupBox6->title(), caption);
        QCOMPARE(ui::Tag(f.Editor()), count);
        // The tooltip repeats the editor text and ends with how many characters remain in the
        // current segment.
        QVERIFY(f.Editor()->toolTip().startsWith(f.Editor()->toPlainText() + " ( длина:"));
        QVERIFY(f.Editor()->toolTip().endsWith(" симв. до конца сегмента)"));
        QVERIFY(f.Editor()->styleSheet().contains(green ? "#008000" : "#ff0000"));
        QCOMPARE(f.page->RzButton7()->isEnabled(), green);
        if (!green) QCOMPARE(f.page->RzButton7()->text(), QString("Текст сообщения пуст"));
    }

    // The editor measures against stand-ins of the widest recipients: the same figures as
    // measuring the mailing itself, also after the widest recipient left.
    void counterMatchesTheWholeMailing() {
        Fixture f;
        TMailing* m = AddMailing(f.session, "Акция");
        m->Contacts.push_back(Contact(
            "+79001112233", {.LName = "Константинопольский", .FName = "Ян", .MName = "Ли"}));
        m->Contacts.push_back(Contact("+79001112234", {.LName = "Ли", .FName = "Александра"}));
        m->Contacts.push_back(
            Contact("+79001112235", {.LName = "Орлов", .MName = "Александрович", .BDate = 1}));
        m->Contacts.push_back(Contact("+79001112236", {.FName = "Мо", .BDate = 40000}));
        f.Open();
        const QStringList texts = {
            "Hi %F", "Hi %I", "Hi %O", "Hi %FIO", "%D", "%F %FIO %I %O %D", "no inserts"};
        // Each round compares the editor caption with MeasureEditorText on the whole mailing for
        // texts using every insert. Delete then removes list item 0 with the default "Да", so the
        // second round checks the figures after a recipient has left; two of the four remain at
        // the end.
        for (int round = 0; round < 2; ++round) {
            for (const QString& text : texts) {
                f.Editor()->setPlainText(text);
                QCOMPARE(f.page->SmsPage()->RzGroupBox6->title(),
                         messaging::MeasureEditorText(text, m).Caption);
            }
            f.page->RzListView3()->SetItemIndex(0);
            QTest::keyClick(f.page->RzListView3(), Qt::Key_Delete);
        }
        QCOMPARE(m->Contacts.size(), std::size_t(2));
    }

    // A large mailing's send button follows the editor once typing pauses.
    void largeMailingChecksAfterAPause() {
        Fixture f;
        f.session.Balance = "100000";
        TMailing* m = AddMailing(f.session, "Большая");
        m->Sign = "SHOP";
        // 10000 recipients make the check wait. Each number is "+7900" plus i padded to seven
        // digits, so i = 42 gives "+79000000042".
        for (int i = 0; i < 10000; ++i)
            m->Contacts.push_back(Contact(QString("+7900%1").arg(i, 7, 10, QChar('0'))));
        f.Open();
        QCOMPARE(f.page->RzButton7()->text(), QString("Текст сообщения пуст"));
        f.Type("Hello");
        QCOMPARE(m->Text, QString("Hello"));
        // The text is stored at once, but the send button stays disabled until the deferred check
        // runs; QTRY_VERIFY polls until it enables.
        QVERIFY(!f.page->RzButton7()->isEnabled());
        QTRY_VERIFY(f.page->RzButton7()->isEnabled());
        QCOMPARE(f.page->RzButton7()->text(), QString("Отправить сообщение"));
    }

    void editorCleansAndKeepsTheCaret() {
        Fixture f;
        AddMailing(f.session, "Акция");
        f.Open();
        f.Editor()->setPlainText("ab");
        QTextCursor c = f.Editor()->textCursor();
        c.setPosition(1);
        f.Editor()->setTextCursor(c);
        // At caret 1 of "ab" the quote is dropped and "x" is inserted, giving "axb" with the caret
        // after x at 2, so the clean-up does not move the caret to the end.
        QTest::keyClicks(f.Editor(), "\"x");
        QCOMPARE(f.Editor()->toPlainText(), QString("axb"));
        QCOMPARE(f.Editor()->textCursor().position(), 2);
        // A double click in the viewport then selects the whole "axb".
        QTest::mouseDClick(f.Editor()->viewport(), Qt::LeftButton);
        QCOMPARE(f.Editor()->textCursor().selectedText(), QString("axb"));
    }

    // The rows show the rule: a space goes before the macro, another follows only when the next
    // character is not already a space, and the caret lands right after the macro. "Добрый день"
    // at 6 gets " %F", caret 6+3=9; "Привет," at 7 gets " %FIO ", caret 12; at 0, " %D " leaves
    // the caret at 3.
    void macroButtonsInsertAtTheCaret_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("tag");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("Ф in the middle") << "Добрый день" << 6 << 1 << "Добрый %F день" << 9;
        QTest::newRow("ФИО at the end") << "Привет," << 7 << 4 << "Привет, %FIO " << 12;
        QTest::newRow("Д at the start") << "до встречи" << 0 << 5 << " %D до встречи" << 3;
    }
    void macroButtonsInsertAtTheCaret() {
        QFETCH(QString, text);
        QFETCH(int, caret);
        QFETCH(int, tag);
        QFETCH(QString, result);
        QFETCH(int, caretAfter);
        Fixture f;
        TMailing* m = AddMailing(f.session, "Акция");
        f.Open();
        SmsEditor* sms = f.page->SmsPage();
        // The macro panels start hidden; RzBitBtn12 shows both RzPanel33 and RzPanel64.
        QVERIFY(sms->RzPanel33->isHidden());
        sms->RzBitBtn12->click();
        QVERIFY(sms->RzPanel33->isVisible() && sms->RzPanel64->isVisible());
        f.Editor()->setPlainText(text);
        QTextCursor c = f.Editor()->textCursor();
        c.setPosition(caret);
        f.Editor()->setTextCursor(c);
        // Each macro button carries its own tag, and tags 1, 4 and 5 insert %F, %FIO and %D.
        QCOMPARE(ui::Tag(sms->MacroButton(tag)), tag);
        sms->MacroButton(tag)->click();
        QCOMPARE(f.Editor()->toPlainText(), result);
        QCOMPARE(f.Editor()->textCursor().position(), caretAfter);
        // The mailing stores the editor text trimmed, so the edge spaces a button adds are not
        // kept.
        QCOMPARE(m->Text, result.trimmed());
    }

    void templatesAndTransliterationReplaceTheText() {
        Fixture f;
        f.session.Templates.push_back(std::make_unique<TTemplate>());
        f.session.Templates.back()->Name = "Скидка";
        f.session.Templates.back()->Text = "Skidka 10%";
        TMailing* m = AddMailing(f.session, "Акция");
        f.Open();
        SmsEditor* sms = f.page->SmsPage();
        f.Editor()->setPlainText("Privet!");
        // The template menu lists templates by name. Triggering one appends its text after a
        // space, so "Privet!" becomes "Privet! Skidka 10%". ENGRU1 and RUENG1 then transliterate
        // the whole text each way, and this text returns unchanged after the round trip.
        QAction* item = sms->PopupMenu3->actions().at(0);
        QCOMPARE(item->text(), QString("Скидка"));
        item->trigger();
        QCOMPARE(m->Text, QString("Privet! Skidka 10%"));
        sms->ENGRU1->trigger();
        QCOMPARE(m->Text, QString("Привет! Скидка 10%"));
        sms->RUENG1->trigger();
        QCOMPARE(m->Text, QString("Privet! Skidka 10%"));
    }

    // "shown" is what the combo shows and what the mailing then holds. In these rows a sign the
    // account lacks becomes the first, SHOP. The VESTREL sign disables the editor and macro panels
    // except under kVendorOwnLogin, and only the kDesignatedSender sign gives "Гарантированный
    // канал".
    void signatureBox_data() {
        QTest::addColumn<QString>("login");
        QTest::addColumn<QString>("sign");  // the mailing's Sign
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("editorEnabled");
        QTest::addColumn<QString>("channel");
        QTest::newRow("unknown becomes the first") << "user"
                                                   << "OLD"
                                                   << "SHOP" << true << "Негарантированный канал";
        QTest::newRow("maker's sign, other login")
            << "user"
            << "VESTREL"
            << "VESTREL" << false << "Негарантированный канал";
        QTest::newRow("maker's sign, maker's login")
            << QString::fromUtf16(messaging::kVendorOwnLogin) << "VESTREL"
            << "VESTREL" << true << "Негарантированный канал";
        QTest::newRow("designated sender")
            << "user" << QString::fromUtf16(messaging::kDesignatedSender)
            << QString::fromUtf16(messaging::kDesignatedSender) << true << "Гарантированный канал";
    }
    void signatureBox() {
        QFETCH(QString, login);
        QFETCH(QString, sign);
        QFETCH(QString, shown);
        QFETCH(bool, editorEnabled);
        QFETCH(QString, channel);
        Fixture f;
        f.session.Login = login;
        // Both special signatures are added after SHOP and INFO, so SHOP stays first.
        f.session.Signs.Add("VESTREL");
        f.session.Signs.Add(QString::fromUtf16(messaging::kDesignatedSender));
        TMailing* m = AddMailing(f.session, "Акция");
        m->Sign = sign;
        m->Text = "Скидки";
        f.Open();
        SmsEditor* sms = f.page->SmsPage();
        QCOMPARE(sms->RzComboBox1->currentText(), shown);
        QCOMPARE(m->Sign, shown);
        QCOMPARE(sms->RzMemo1->isEnabled(), editorEnabled);
        QCOMPARE(sms->RzPanel33->isEnabled(), editorEnabled);
        QCOMPARE(sms->RzPanel64->isEnabled(), editorEnabled);
        // The vendor's test text is shown in the editor; the mailing keeps its own.
        QCOMPARE(sms->RzMemo1->toPlainText(), editorEnabled
                                                  ? QString("Скидки")
                                                  : QString::fromUtf16(messaging::kVendorTestText));
        QCOMPARE(m->Text, QString("Скидки"));
        QCOMPARE(sms->RzPanel93->text(), channel);
    }

    // Before the account's signatures arrive a mailing keeps its own; then an unknown one gives
    // way to the first.
    void signatureWaitsForTheAccount() {
        Fixture f;
        // With the signature list cleared, the mailing's "OLD" is shown and kept. It is replaced
        // only after SHOP arrives and signaturesChanged is emitted, and then the combo turns
        // green.
        f.session.Signs.Clear();
        TMailing* m = AddMailing(f.session, "Акция");
        m->Sign = "OLD";
        f.Open();
        QCOMPARE(f.page->SmsPage()->RzComboBox1->currentText(), QString("OLD"));
        QCOMPARE(m->Sign, QString("OLD"));
        f.session.Signs.Add("SHOP");
        emit f.shell.events.signaturesChanged();
        QCOMPARE(m->Sign, QString("SHOP"));
        QVERIFY(f.page->SmsPage()->RzComboBox1->styleSheet().contains("#008000"));
    }

    // Selecting a mailing signed with the vendor's signature shows the test text, which is
    // what the send carries, and never stores it: switching mailings or the signature brings
    // the mailing's own text back.
    void vendorTestTextIsShownNotStored() {
        Fixture f;
        f.session.Signs.Add("VESTREL");
        TMailing* vendor = AddMailing(f.session, "Рассылка 1");
        vendor->Sign = "VESTREL";
        vendor->Text = "%I, скидка 20%";
        vendor->Contacts.push_back(Contact("+79001112233", {.FName = "Анна"}));
        TMailing* other = AddMailing(f.session, "Рассылка 2");
        other->Sign = "SHOP";
        other->Text = "Hello";
        f.Open();
        SmsEditor* sms = f.page->SmsPage();
        const QString test = QString::fromUtf16(messaging::kVendorTestText);
        QCOMPARE(f.Editor()->toPlainText(), test);
        QCOMPARE(sms->RzGroupBox6->title(), messaging::MeasureEditorText(test, vendor).Caption);
        // The vendor mailing has a recipient and a shown text, so sending is enabled.
        QVERIFY(f.page->RzButton7()->isEnabled());
        ui::MessageBox::setAutoAnswer(1);  // "Нет"
        f.page->RzButton7()->click();
        // The send question carries the shown test text, not the mailing's stored "%I, скидка
        // 20%".
        QVERIFY(ui::MessageBox::History().last().Txt.contains("$000E9A0E=" + test + "\n"));

        // Selecting the other mailing shows its own text in an enabled editor; going back shows
        // the test text again, and neither stored text has changed.
        f.Select(2);
        QCOMPARE(f.Editor()->toPlainText(), QString("Hello"));
        QVERIFY(f.Editor()->isEnabled());
        f.Select(1);
        QCOMPARE(f.Editor()->toPlainText(), test);
        QCOMPARE(vendor->Text, QString("%I, скидка 20%"));
        QCOMPARE(other->Text, QString("Hello"));

        // The maker's own account sends the mailing's own text, and the editor shows it.
        f.session.Login = QString::fromUtf16(messaging::kVendorOwnLogin);
        // The page re-reads the login on accountDataChanged, in both directions; under any other
        // login the editor is disabled again and shows the test text.
        emit f.shell.events.accountDataChanged();
        QVERIFY(f.Editor()->isEnabled());
        QCOMPARE(f.Editor()->toPlainText(), QString("%I, скидка 20%"));
        f.session.Login = "user";
        emit f.shell.events.accountDataChanged();
        QVERIFY(!f.Editor()->isEnabled());
        QCOMPARE(f.Editor()->toPlainText(), test);

        sms->RzComboBox1->setCurrentIndex(sms->RzComboBox1->findText("SHOP"));
        // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
        // test emits it to mimic picking SHOP. The sign changes, and the mailing's own text
        // returns to an enabled editor without being overwritten.
        emit sms->RzComboBox1->activated(sms->RzComboBox1->currentIndex());
        QCOMPARE(vendor->Sign, QString("SHOP"));
        QVERIFY(f.Editor()->isEnabled());
        QCOMPARE(f.Editor()->toPlainText(), QString("%I, скидка 20%"));
        QCOMPARE(vendor->Text, QString("%I, скидка 20%"));
    }

    // Recipients removed with the Delete key or changed in "Задать адресаты" are measured at
    // once: the caption, the SMS count and the send question follow them.
    void smsCountFollowsTheRecipients() {
        Fixture f;
        TABook* book = testsupport::AddBook(f.session, "Клиенты");
        book->Contacts.push_back(Contact("+79001112233", {.FName = "Ян"}));
        book->Contacts.push_back(Contact("+79001112234", {.FName = "Александра"}));
        TMailing* m = AddMailing(f.session, "Акция");
        m->Sign = "SHOP";
        // With "Александра" (10 letters) the text is 60+1+10 = 71 characters, over the 70 of a
        // Cyrillic segment, so it takes 2 SMS; with "Ян" it is 63, so 1.
        m->Text = QString(60, QChar(u'а')) + " %I";  // 2 SMS with a ten-letter name, else 1
        m->Contacts = book->Contacts;
        f.Open();
        SmsEditor* sms = f.page->SmsPage();
        // Checks that the editor tag holds the per-recipient SMS count and that the caption
        // matches measuring the whole mailing. It also checks that the send question, answered
        // "Нет", ends with length, recipients and their product, for example 2 SMS × 2 recipients
        // = 4.
        auto checkCount = [&](int count, int recipients) {
            QCOMPARE(ui::Tag(f.Editor()), count);
            QCOMPARE(sms->RzGroupBox6->title(), messaging::MeasureEditorText(m->Text, m).Caption);
            ui::MessageBox::setAutoAnswer(1);  // "Нет"
            f.page->RzButton7()->click();
            QVERIFY(ui::MessageBox::History().last().Txt.endsWith(
                QString("0=Длина текста в СМС: %1\n0=Количество адресатов: %2\n"
                        "255=Количество СМС: %3")
                    .arg(count)
                    .arg(recipients)
                    .arg(count * recipients)));
        };
        checkCount(2, 2);

        ui::MessageBox::setAutoAnswer(0);  // "Да"
        f.page->RzListView3()->SetItemIndex(1);
        // The default "Да" removes item 1; the count of 1 afterwards shows that Александра was the
        // one removed, leaving Ян.
        QTest::keyClick(f.page->RzListView3(), Qt::Key_Delete);
        QCOMPARE(m->Contacts.size(), std::size_t(1));
        checkCount(1, 1);

        WhenShown<TAConForMForm>([](TAConForMForm& d) {
            // In the dialog opened by RzButton4, tree item 1 is the book; RzButton3Click checks
            // all of its contacts and RzButton1 accepts, which restores both recipients.
            d.RzCheckTree1->SetSelected(d.RzCheckTree1->Item(1));  // the book
            d.RzCheckTree1->Click();
            d.RzButton3Click();  // "Выделить все"
            d.RzButton1->click();
        });
        f.page->RzButton4()->click();
        QCOMPARE(m->Contacts.size(), std::size_t(2));
        checkCount(2, 2);

        // A recipient that leaves with his contact, in the contacts section.
        m->Contacts.pop_back();
        // Changing the mailing's contacts directly needs contactsChanged before the page measures
        // again.
        emit f.shell.events.contactsChanged();
        checkCount(1, 1);
    }

    // A mailing without a signature takes the account's first, not the one shown before.
    void newMailingStartsFromTheFirstSignature() {
        Fixture f;
        TMailing* a = AddMailing(f.session, "А");
        a->Sign = "INFO";
        TMailing* b = AddMailing(f.session, "Б");
        f.Open();
        QCOMPARE(f.page->SmsPage()->RzComboBox1->currentText(), QString("INFO"));
        f.Select(2);
        // Mailing Б has no sign, so it takes SHOP, the account's first, and stores it, rather than
        // the INFO shown for А a moment before.
        QCOMPARE(f.page->SmsPage()->RzComboBox1->currentText(), QString("SHOP"));
        QCOMPARE(b->Sign, QString("SHOP"));
        QCOMPARE(a->Sign, QString("INFO"));
    }

    void recipientDeleteKeyAsksAndUpdatesCaptions() {
        Fixture f;
        TMailing* m = AddMailing(f.session, "Акция");
        m->Contacts.push_back(Contact("+79001112233", "Борисов"));
        m->Contacts.push_back(Contact("+74951112233", "Антонов"));
        f.Open();
        ui::ReportList* list = f.page->RzListView3();
        QCOMPARE(f.page->RecipientsBox()->title(), QString(" Контакты (адресаты) рассылки [2]: "));
        // The +7900 number gets image 40 and the +7495 number image 49.
        QCOMPARE(list->Items()[0].ImageIndex(), 40);  // mobile
        QCOMPARE(list->Items()[1].ImageIndex(), 49);
        // Sorting by column 1 puts item 0 at +74951112233. The list is focused before the key, the
        // default "Да" removes that contact, and both the tree node and the box title drop to 1.
        f.page->RzListView3ColumnClick(1);  // by name: Антонов first
        QCOMPARE(list->Items()[0].Caption(), QString("+74951112233"));
        list->SetItemIndex(0);
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(ui::MessageBox::History().last().Txt,
                 QString("0=Вы действительно желаете удалить контакт (адресат) : +74951112233 из "
                         "рассылки ?"));
        QCOMPARE(m->Contacts.size(), std::size_t(1));
        QCOMPARE(m->Contacts[0]->Phon, QString("+79001112233"));
        QCOMPARE(f.page->RzTreeView3()->Item(1)->Text(), QString("Акция (1)"));
        QCOMPARE(f.page->RecipientsBox()->title(), QString(" Контакты (адресаты) рассылки [1]: "));
    }

    void deletingTheOnlyTemplateDisablesTheTemplateButton() {
        Fixture f;
        f.session.Templates.push_back(std::make_unique<TTemplate>());
        f.session.Templates.back()->Name = "Привет";
        f.session.Templates.back()->Text = "Добрый день";
        AddMailing(f.session, "Акция");
        f.Open();
        // The settings page shares the session and shell; templatesChanged is emitted again once
        // it exists so that it fills its list. RzLabel69 shows the selected template's text, and
        // RzButton48 is enabled while a template is selected.
        SettingsPage settings(f.session, f.shell);
        settings.SetWindows(SettingsWindows(f.session, f.shell));
        emit f.shell.events.templatesChanged();
        QPushButton* templateButton = f.page->SmsPage()->RzMenuButton3;
        QVERIFY(templateButton->isEnabled());
        QCOMPARE(settings.RzLabel69()->text(), QString("Добрый день"));
        QVERIFY(settings.RzButton48()->isEnabled());

        // Deleting on the settings page, confirmed by the default answer, empties the session list
        // and reaches the mailings page too: the template button disables and its menu keeps only
        // "Новый".
        QTest::keyClick(settings.RzListView13(), Qt::Key_Delete);
        QCOMPARE(ui::MessageBox::History().last().Txt, QString("0=Удалить шаблон: Привет?"));
        QVERIFY(f.session.Templates.empty());
        QCOMPARE(settings.RzListView13()->count(), 0);
        QCOMPARE(settings.RzLabel69()->text(), QString("сведений нет"));
        QVERIFY(!settings.RzButton48()->isEnabled());
        QVERIFY(!templateButton->isEnabled());
        QCOMPARE(f.page->PopupMenu3()->actions().size(), 1);  // "Новый" alone
    }

    void templateDialogCreatesAndEdits() {
        Fixture f;
        f.session.Templates.push_back(std::make_unique<TTemplate>());
        f.session.Templates.back()->Name = "Первый";
        f.Open();
        SettingsPage settings(f.session, f.shell);
        settings.SetWindows(SettingsWindows(f.session, f.shell));
        emit f.shell.events.templatesChanged();

        WhenShown<TAddTemplateForm>([](TAddTemplateForm& d) {
            QCOMPARE(d.windowTitle(), QString("Создание нового шаблона"));
            QCOMPARE(d.RzEdit1->text(), QString("Новый шаблон 1"));
            d.RzEdit1->setText("  ");
            d.RzButton1->click();  // refused: the name is blank
            QCOMPARE(ui::MessageBox::History().last().Txt,
                     QString("0=Необходимо задать имя шаблона"));
            d.RzEdit1->setText(" Второй ");
            d.RzMemo1->setPlainText("Здравствуйте,");
            d.RzMemo1->moveCursor(QTextCursor::End);
            d.MacroButton(2)->click();
            QTest::keyClick(d.RzMemo1, Qt::Key_Return);
        });
        settings.RzButton49()->click();
        // The new template goes last with its name and text trimmed, is selected on the settings
        // page, and appears in the editor's menu before "Новый".
        QCOMPARE(f.session.Templates.size(), std::size_t(2));
        QCOMPARE(f.session.Templates[1]->Name, QString("Второй"));
        QCOMPARE(f.session.Templates[1]->Text, QString("Здравствуйте, %I"));
        QCOMPARE(settings.RzListView13()->currentRow(), 1);
        QStringList menu;
        for (QAction* a : f.page->PopupMenu3()->actions()) menu << a->text();
        QCOMPARE(menu, QStringList({"Первый", "Второй", "Новый"}));

        WhenShown<TAddTemplateForm>([](TAddTemplateForm& d) {
            QCOMPARE(d.windowTitle(), QString("Редактирование шаблона"));
            QCOMPARE(d.RzMemo1->toPlainText(), QString("Здравствуйте, %I"));
            d.RzEdit1->setText("Иной");
            d.RzButton1->click();
        });
        // A double click edits the selected template at index 1; the new name reaches both the
        // settings list and menu item 1.
        settings.RzListView13DblClick();
        QCOMPARE(f.session.Templates[1]->Name, QString("Иной"));
        QCOMPARE(settings.RzListView13()->item(1)->text(), QString("Иной"));
        QCOMPARE(f.page->PopupMenu3()->actions().at(1)->text(), QString("Иной"));
    }

    void everyReachableControlHasAName() {
        Fixture f;
        AddMailing(f.session, "Акция")->Contacts.push_back(Contact("+79001112233"));
        f.Open();
        // RzBitBtn12 shows the hidden macro panels first so that their buttons are checked too;
        // the page and both dialogs must yield an empty list from Nameless, and each dialog's
        // accessible name must equal its title.
        f.page->SmsPage()->RzBitBtn12->click();
        QCOMPARE(Nameless(*f.page), QStringList());
        TAMForm mailing(f.session, f.shell, nullptr);
        mailing.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mailing));
        QCOMPARE(mailing.accessibleName(), mailing.windowTitle());
        QCOMPARE(Nameless(mailing), QStringList());
        TAddTemplateForm tmpl(f.session, f.shell, nullptr);
        tmpl.show();
        QVERIFY(QTest::qWaitForWindowExposed(&tmpl));
        QCOMPARE(tmpl.accessibleName(), tmpl.windowTitle());
        QCOMPARE(Nameless(tmpl), QStringList());
    }

    void noticeWithoutContactsAndTheNewMailingLabel() {
        Fixture f;
        AddMailing(f.session, "Акция");
        f.Open();
        // With no address books, the notice RzPanel38 shows and RzButton4 is hidden; RzButton36
        // asks the shell to open the contacts section, which shell.opened records.
        QVERIFY(f.page->RzPanel38()->isVisible());
        QVERIFY(f.page->RzButton4()->isHidden());
        QCOMPARE(f.page->RzButton36()->text(), QString("Ввести контакты"));
        QCOMPARE(Nameless(*f.page), QStringList());
        f.page->RzButton36()->click();
        QCOMPARE(f.shell.opened, QList<int>{ui::kContacts});
        f.shell.opened.clear();
        testsupport::AddBook(f.session, "Клиенты")->Contacts.push_back(Contact("+79001112233"));
        // A book with one contact plus contactsChanged hides the notice and shows RzButton4 again.
        emit f.shell.events.contactsChanged();
        QVERIFY(f.page->RzPanel38()->isHidden());
        QVERIFY(f.page->RzButton4()->isVisible());

        // The dialog opened by RzLabel15Click is closed with RzButton2, after which the shell is
        // asked to open the mailings section.
        WhenShown<TAMForm>([](TAMForm& d) { d.RzButton2->click(); });
        f.page->RzLabel15Click();
        QCOMPARE(f.shell.opened, QList<int>{ui::kMailings});
    }
};

// QTEST_MAIN creates the application and runs each private slot as a test, with init before each;
// the moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(MailingsPageTest)
#include "MailingsPageTest.moc"
