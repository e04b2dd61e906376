// The import window at 100 000 rows: the preview filled and shown (target: under 0.5 s),
// then "Готово" into a book that already holds 100 000 contacts, half of the rows updates
// (records on the worker, merge on the main thread; target: under 2 s). Run:
// QT_QPA_PLATFORM=offscreen build/bench/bench_import_window [rows]
#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>

#include "contacts/forms/TExcelImportForm.h"
#include "model/TSession.h"
#include "tests/support/TestShell.h"
#include "ui/MessageBox.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int rows = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;

    TSession session;
    session.ABooks.push_back(std::make_unique<TABook>());
    TABook& book = *session.ABooks.back();
    book.Name = QStringLiteral("Клиенты");
    for (int i = 0; i < rows; ++i) {
        auto c = std::make_shared<TContact>();
        c->Phon = QStringLiteral("+79%1").arg(i * 2, 9, 10, QLatin1Char('0'));  // even numbers
        book.Contacts.push_back(std::move(c));
    }
    // Every row a phone, a full name and a date; every other phone is one the book holds.
    QByteArray text = "Телефон;ФИО;Дата\r\n";
    for (int i = 0; i < rows; ++i)
        text += QStringLiteral("89%1;\"Иванов%2 Пётр Сергеевич\";01.02.1980\r\n")
                    .arg(i, 9, 10, QLatin1Char('0'))
                    .arg(i % 97)
                    .toUtf8();

    testsupport::TestShell shell{session, {.silentMessages = true, .windowless = true}};
    ui::MessageBox::setAutoAnswer(0);
    QElapsedTimer t;
    t.start();
    csvimport::CsvTable table = csvimport::ReadCsvBytes(text);
    const qint64 read = t.elapsed();
    TExcelImportForm form(session, shell, std::move(table), TExcelImportForm::kImport);
    form.resize(900, 700);
    form.show();
    QApplication::processEvents();
    const qint64 preview = t.elapsed() - read;
    std::printf("read %d rows: %lld ms; preview shown: %lld ms (%d rows)\n", rows,
                static_cast<long long>(read), static_cast<long long>(preview),
                form.RzListView1->Items().Count());

    form.RzComboBox1->setCurrentIndex(1);
    form.RzCheckBox1->setChecked(true);
    form.RzComboBox3->setCurrentIndex(2);
    form.RzComboBox5->setCurrentIndex(3);
    form.RzNumericEdit1->setText(QStringLiteral("1"));
    t.restart();
    form.RzButton1->click();
    while (form.isVisible()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    std::printf("import: %lld ms (added %d, updated %d; the book holds %zu)\n",
                static_cast<long long>(t.elapsed()), form.Result().added, form.Result().updated,
                book.Contacts.size());
    return 0;
}
