#pragma once
// "Импорт данных из Excel": a semicolon-separated file (read before the window opens) shown
// in a preview; the user says which column holds the phone, the first name, the surname (or
// the whole name in a chosen word order), the patronymic and the birth date, how many rows at
// the top to skip, and the address book or group the contacts go to. "Готово" reads the rows
// into records on a worker (under the main window's panel "Загрузка данных ..."), merges them
// into the destination on the main thread (contacts/import/ContactMerge.h: known phones are
// updated in the mapped fields only), reports the number added and closes.
//
// In batch-mailing mode (tag 1) the same window picks the phone and the text column of a
// batch mailing: "Продолжить" hands the rows and the choice to the batch opener the caller
// gives, which opens the batch window; with no usable pair the window warns and stays.
//
//   TExcelImportForm form(session, shell, std::move(table), TExcelImportForm::kImport, window);
//   form.SetSelected(book, group);   // the entry the contacts tree shows is chosen first
//   form.exec();                     // form.Result(): added and updated
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <vector>

#include "contacts/import/ContactMerge.h"
#include "contacts/import/CsvReader.h"
#include "contacts/import/ImportDestinations.h"
#include "ui/ReportList.h"
#include "ui/WatchedOperation.h"

class TSession;

class TExcelImportForm : public QDialog {
    Q_OBJECT
public:
    // The window's tag.
    enum Mode { kImport = 0, kBatch = 1 };

    // What "Продолжить" hands on in batch mode: columns counted from 1, rows skipped at the top.
    struct BatchChoice {
        int phoneColumn = 0;
        int textColumn = 0;
        int rowOffset = 0;
    };
    // Opens the batch window for the rows and the choice; false when the rows give no pair
    // (nothing opened: the import window warns and stays open).
    using BatchOpener = std::function<bool(const QList<QStringList>& rows, const BatchChoice&)>;

    TExcelImportForm(TSession& session, ui::Shell& shell, csvimport::CsvTable table, int mode,
                     QWidget* parent = nullptr);

    // The book or group the contacts tree shows: its entry is chosen instead of the first.
    void SetSelected(const TABook* book, const TGroup* group);
    void SetBatchOpener(BatchOpener opener) { batchOpener_ = std::move(opener); }

    int Mode() const { return mode_; }
    // What the import did (zero until "Готово" finished).
    const csvimport::MergeResult& Result() const { return result_; }
    // Whether "Готово" merged the file's rows (recipients may have changed even when the
    // destination did not).
    bool Imported() const { return imported_; }
    // The column choice, name mode and row offset as the controls show them.
    csvimport::ImportChoice Choice() const;

    QLabel* RzLabel1 = nullptr;          // heading
    QLabel* RzLabel2 = nullptr;          // hint line
    ui::ReportList* RzListView1 = nullptr;  // preview
    QGroupBox* RzGroupBox1 = nullptr;    // the column choosers
    QComboBox* RzComboBox1 = nullptr;    // phone
    QComboBox* RzComboBox2 = nullptr;    // first name
    QComboBox* RzComboBox3 = nullptr;    // surname, whole name, or the batch text
    QComboBox* RzComboBox4 = nullptr;    // patronymic
    QComboBox* RzComboBox5 = nullptr;    // birth date
    QLabel* PhoneLabel = nullptr;
    QLabel* FirstNameLabel = nullptr;
    QLabel* SurnameLabel = nullptr;
    QLabel* PatronymicLabel = nullptr;
    QLabel* DateLabel = nullptr;
    QCheckBox* RzCheckBox1 = nullptr;    // one column for the whole name
    QComboBox* RzComboBox7 = nullptr;    // its word order
    QLineEdit* RzNumericEdit1 = nullptr;  // rows to skip
    QGroupBox* RzGroupBox2 = nullptr;    // the destination
    QComboBox* RzComboBox6 = nullptr;    // destination entries
    QPushButton* RzButton1 = nullptr;    // "Готово" / "Продолжить"
    QPushButton* RzButton2 = nullptr;    // "Отмена"

    // The preview and the choosers (runs once, at the first showing).
    void FormActivate();
    void ColumnChange(QComboBox* chooser);
    void RzCheckBox1Click();
    void RzComboBox7Change();
    void RzComboBox6Change();
    void RzButton1Click();

    // Closing is refused while the import runs.
    void reject() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    void BuildControls();
    void ShowPreview();
    void FillChoosers(int columns);
    void Import();
    void ContinueBatch();
    void ImportDone(const std::vector<csvimport::ImportRecord>& records);

    TSession& session_;
    ui::Shell& shell_;
    csvimport::CsvTable table_;
    int mode_;
    std::vector<csvimport::ImportDestination> destinations_;
    BatchOpener batchOpener_;
    csvimport::MergeResult result_;
    bool activated_ = false;
    bool imported_ = false;
    ui::WatchedOperation<std::vector<csvimport::ImportRecord>> import_{this, session_, &shell_,
                                                                       "Timer1"};
};
