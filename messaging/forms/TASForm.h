#pragma once
// "Просмотр файла Excel для автоматической отправки": the new auto-send task chosen from a
// workbook. One tab per sheet (TabControl) shows its block A1:J10 in the list (ListView); the
// three boxes choose the recipients, text and time columns among the listed columns ("Лист: s
// Столбец (колонка): c", or "столбец не указан"), each green when set and red when not; the
// number between " Отступить " and " строк с начала столбцов" is the rows to skip.
// "Готово" is enabled while the recipients and the text columns are chosen (the time column may
// stay unset); it adds the task to the task file (autosend::AddASTask) and closes, or shows why
// the task cannot be stored and stays open. "Отмена" closes.
//
// The workbook is read before the window opens (autosend::LoadPreview, on a worker):
//   TASForm form(shell, std::move(preview), window);
//   if (form.exec() == QDialog::Accepted) ...   // the task was added
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>

#include "messaging/autosend/AutoSendPreview.h"
#include "ui/ReportList.h"
#include "ui/Shell.h"

class TASForm : public QDialog {
    Q_OBJECT
public:
    TASForm(ui::Shell& shell, autosend::WorkbookPreview preview, QWidget* parent = nullptr);

    QTabBar* TabControl() const { return tabs_; }
    ui::ReportList* ListView() const { return list_; }
    QComboBox* RzComboBox1() const { return boxes_[0]; }  // "Адресаты:"
    QComboBox* RzComboBox2() const { return boxes_[1]; }  // "Текст:"
    QComboBox* RzComboBox3() const { return boxes_[2]; }  // "Время:"
    QSpinBox* RzNumericEdit1() const { return skip_; }
    QPushButton* RzButton1() const { return done_; }    // "Готово"
    QPushButton* RzButton2() const { return cancel_; }  // "Отмена"

    // The task file the task goes to (the program's Data/as.cfg unless set).
    void SetTaskFile(const QString& path) { taskFile_ = path; }

    // Shows the sheet of the current tab in the list.
    void TabControlClick();
    // A box changed: its colour and whether "Готово" can be pressed.
    void RzComboBox1Change(QComboBox* box);
    // "Готово": the task into the task file; the window closes when it is there.
    void RzButton1Click();

private:
    void BuildControls();

    ui::Shell& shell_;
    autosend::WorkbookPreview preview_;
    QString taskFile_;
    QTabBar* tabs_ = nullptr;
    ui::ReportList* list_ = nullptr;
    QComboBox* boxes_[3] = {};
    QSpinBox* skip_ = nullptr;
    QPushButton* done_ = nullptr;
    QPushButton* cancel_ = nullptr;
};
