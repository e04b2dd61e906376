#include "app/ScreenshotTour.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QPushButton>
#include <QTimer>

#include <functional>

#include "account/forms/SettingsPage.h"
#include "account/workbook/Workbook.h"
#include "app/TForm1.h"
#include "app/TForm3.h"
#include "contacts/forms/ContactsPage.h"
#include "contacts/forms/TACForm.h"
#include "messaging/forms/AutoSendPage.h"
#include "model/ProgramFolder.h"
#include "ui/FileChoice.h"
#include "ui/MessageBox.h"
#include "ui/TMsgBoxForm.h"

namespace app::ScreenshotTour {

namespace {

constexpr int kSettleMs = 400;  // lets layouts and pictures settle before a grab

const char* const kSectionFiles[] = {"01-mailings", "02-contacts", "03-reports",  "04-settings",
                                     "05-support",  "06-invoices", "07-auto-send"};

bool Save(QWidget* w, const QString& folder, const QString& name) {
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    const bool ok = w->grab().save(path);
    qInfo("vestrel: screenshot %s %s", qUtf8Printable(path), ok ? "written" : "FAILED");
    return ok;
}

void Sections(TForm1* window, const QString& folder, int index);

// Grabs the modal dialog the caller is about to open once it has settled, then cancels it.
// With `otherName`, the contact dialog is shot a second time with "Другие поля" shown.
void ShootModal(QWidget* context, const QString& folder, const QString& name,
                const QString& otherName = {}) {
    QTimer::singleShot(kSettleMs, context, [folder, name, otherName] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            qWarning("vestrel: screenshot %s: no dialog opened", qUtf8Printable(name));
            return;
        }
        Save(dialog, folder, name);
        auto* contact = qobject_cast<TACForm*>(dialog);
        if (otherName.isEmpty() || !contact) {
            dialog->reject();
            return;
        }
        contact->RzLabel1Click();
        QTimer::singleShot(kSettleMs, dialog, [dialog, folder, otherName] {
            Save(dialog, folder, otherName);
            dialog->reject();
        });
    });
}

// Runs a command that reads its file on a worker before its window opens, and grabs that
// window as ShootModal does.
void ShootAfterRead(QWidget* context, const QString& folder, const QString& name,
                    const std::function<void()>& command) {
    ShootModal(context, folder, name);
    command();
    QEventLoop wait;  // the window opens a moment later
    QTimer::singleShot(kSettleMs * 2, &wait, &QEventLoop::quit);
    wait.exec();
}

// The contacts page showing the first address book, expanded, with its contacts listed.
void ShowFirstBook(TForm1* window) {
    auto* page = window->findChild<ContactsPage*>();
    if (!page || !page->RzTreeView2()->Item(1)) return;
    ui::TreeNode* book = page->RzTreeView2()->Item(1);
    book->setExpanded(true);
    page->RzTreeView2()->SetSelected(book);
    page->RzTreeView2()->Click();
    page->RzTreeView2()->scrollToTop();  // the root line stays in the picture
}

// The book, group and contact dialogs of the contacts page and the blacklist window of the
// settings page, each opened as a person would and cancelled.
void Dialogs(TForm1* window, const QString& folder) {
    auto* page = window->findChild<ContactsPage*>();
    if (page) {
        window->OpenSection(1);
        ShowFirstBook(window);
        ShootModal(window, folder, QStringLiteral("02a-book-form"));
        page->RzButton3Click();
        ShootModal(window, folder, QStringLiteral("02b-group-form"));
        page->N34Click();
        page->RzListView1()->SetItemIndex(0);
        ShootModal(window, folder, QStringLiteral("02c-contact-form"),
                   QStringLiteral("02d-contact-form-other-fields"));
        page->RzButton1Click();
        // The import window over a small sample file, opened through its command.
        const QString sample = paths::DataFolder() + QStringLiteral("/sample.csv");
        QFile file(sample);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("Фамилия Имя Отчество;Телефон;Дата рождения\r\n"
                                      "Иванов Иван Иванович;89001112233;12.04.1980\r\n"
                                      "Петрова Анна Сергеевна;+7 (900) 222-33-44;01.09.1975\r\n"
                                      "Сидоров Пётр;9003334455;\r\n")
                           .toUtf8());
            file.close();
            ui::MessageBox::setNextAnswer(0);
            ui::FileChoice::setNextAnswer(sample);
            ShootAfterRead(window, folder, QStringLiteral("02f-import-window"),
                           [page] { page->N13Click(); });
        }
    }
    // The new auto-send task window over a small sample workbook, opened through its command.
    if (auto* autoSend = window->findChild<AutoSendPage*>()) {
        const QString sample = paths::DataFolder() + QStringLiteral("/sample.xlsx");
        workbook::Workbook book(sample);
        workbook::Sheet* sheet = book.AddSheet(QStringLiteral("Май"));
        const char* const rows[][3] = {{"+79001112233", "Добрый день! Ваш заказ готов", "10:00"},
                                       {"+79002223344", "Напоминаем о записи на завтра", "11:30"}};
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 3; ++c) sheet->WriteText(r, c, QString::fromUtf8(rows[r][c]));
        QString error;
        if (book.Save(&error)) {
            window->OpenSection(6);
            ui::FileChoice::setNextAnswer(sample);
            ShootAfterRead(window, folder, QStringLiteral("07a-auto-send-task"),
                           [autoSend] { autoSend->RzButton44Click(); });
        }
    }
    if (SettingsPage* settings = window->Settings()) {
        window->OpenSection(3);
        ShootModal(window, folder, QStringLiteral("02e-blacklist"));
        settings->RzButton35Click();
        ShootModal(window, folder, QStringLiteral("02g-smtp-settings"));
        settings->SmtpSettingsButton()->click();
    }
}

void MessageBoxShot(TForm1* window, const QString& folder) {
    Dialogs(window, folder);
    QTimer::singleShot(kSettleMs, window, [folder] {
        TMsgBoxForm* box = ui::MessageBox::Form();
        Save(box, folder, QStringLiteral("08-message-box"));
        box->RzButton1->click();
    });
    window->MMessageBox(1, 1,
                        QStringLiteral("0=Отправить сообщение 1 адресату?\n"
                                       "$000E9A0E=%I, поздравляем с установкой очередной копии "
                                       "программы!\n"
                                       "0=Количество СМС: 1\n"
                                       "255=Проверьте текст сообщения перед отправкой"));
    window->close();
}

void Sections(TForm1* window, const QString& folder, int index) {
    if (index >= static_cast<int>(std::size(kSectionFiles))) {
        MessageBoxShot(window, folder);
        return;
    }
    window->OpenSection(index);
    if (index == 1) ShowFirstBook(window);
    QTimer::singleShot(kSettleMs, window, [window, folder, index] {
        Save(window, folder, QString::fromLatin1(kSectionFiles[index]));
        Sections(window, folder, index + 1);
    });
}

}  // namespace

void StartIfRequested(TForm1& window, TForm3* loader) {
    const QString folder = qEnvironmentVariable("VESTREL_SCREENSHOTS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    if (loader) {
        // The loader while it shows "Данные загружены" (it fades out a second later).
        auto* watch = new QTimer(loader);
        watch->setInterval(50);
        QObject::connect(watch, &QTimer::timeout, loader, [loader, watch, folder] {
            if (loader->RzLabel1()->text() != QStringLiteral("Данные загружены")) return;
            watch->stop();
            Save(loader, folder, QStringLiteral("00-loader"));
        });
        watch->start();
    }
    TForm1* w = &window;
    QObject::connect(w, &TForm1::firstActivationFinished, w, [w, folder] {
        QTimer::singleShot(kSettleMs * 2, w, [w, folder] {
            // The first-start window is modal over the main window when this is a first run.
            if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != w) {
                Save(modal, folder, QStringLiteral("00-first-start"));
                // The title the window system shows (the window's own title, nothing added).
                qInfo("vestrel: first-start title \"%s\"", qUtf8Printable(modal->windowTitle()));
                if (auto* close = modal->findChild<QPushButton*>(QStringLiteral("RzButton1")))
                    close->click();
            }
            QTimer::singleShot(kSettleMs, w, [w, folder] { Sections(w, folder, 0); });
        });
    });
}

}  // namespace app::ScreenshotTour
