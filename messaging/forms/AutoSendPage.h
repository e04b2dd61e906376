#pragma once
// The automatic-sending section of the main window (page TabSheet9), reached through the menu
// command "Автоматическая отправка" (N35, offered to the main menu), which also starts the
// outside auto-send module. Its header is not one of the headers that the option "Скрыть
// информационный блок" hides.
//
// The page lists the tasks of the task file Data/as.cfg (RzListView9: "Статус", "Время",
// "Файл"), read again whenever the page is shown and after a task is added. "Создать новую"
// (RzButton44) asks for a workbook, reads its preview on a worker under the panel "Загрузка
// данных ..." and opens the new-task window (TASForm) over it. "Запустить модуль" and
// "Остановить модуль" start and stop the module; the line under them says whether it runs,
// looked up again every few seconds while the page shows. "Удалить" has no task operation.
// Main thread only.
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "messaging/autosend/AutoSendPreview.h"
#include "ui/ReportList.h"
#include "ui/SectionPage.h"
#include "ui/Shell.h"
#include "ui/WatchedOperation.h"

class TSession;

class AutoSendPage : public ui::SectionPage {
    Q_OBJECT
public:
    AutoSendPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

    ui::ReportList* RzListView9() const { return list_; }
    QPushButton* RzButton44() const { return newTask_; }   // "Создать новую"
    QPushButton* DeleteButton() const { return delete_; }  // "Удалить" (no operation)
    QPushButton* StartButton() const { return start_; }    // "Запустить модуль"
    QPushButton* StopButton() const { return stop_; }      // "Остановить модуль"
    QLabel* ModuleState() const { return state_; }
    QTimer* ModuleWatch() const { return watch_; }

    // The task list from the task file; the first row selected.
    void TabSheet9Show();
    // "Создать новую": the workbook chosen, its preview read, the new-task window.
    void RzButton44Click();
    // "Автоматическая отправка": the page, then the module started (or why it is not).
    void N35Click();
    void StartModuleClick();
    void StopModuleClick();
    // The line that says whether the module runs.
    void ShowModuleState();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    struct Preview {
        autosend::WorkbookPreview preview;
        QString error;  // empty when the workbook was read
    };
    void BuildControls();
    void PreviewRead(Preview read);

    TSession& session_;
    ui::Shell& shell_;
    ui::ReportList* list_ = nullptr;
    QPushButton* newTask_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* start_ = nullptr;
    QPushButton* stop_ = nullptr;
    QLabel* state_ = nullptr;
    QTimer* watch_ = nullptr;
    ui::WatchedOperation<Preview> read_{this, session_, &shell_, "PreviewReadTimer"};
};
