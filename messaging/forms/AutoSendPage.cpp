/*
 * Builds and drives the automatic-sending page. The constructor lays out the task list, the task
 * and module buttons and a 3-second timer, and offers the N35 menu action. Showing the page
 * reloads the list from the task file and starts the timer that refreshes the module line; hiding
 * the page stops the timer. "Создать новую" reads the workbook through read_, whose done callback
 * PreviewRead either reports an error or opens TASForm. After an accepted dialog the list is read
 * again. The start and stop buttons call the module functions and refresh the state line.
 */
#include "messaging/forms/AutoSendPage.h"

#include <QFileInfo>
#include <QHBoxLayout>

#include "messaging/autosend/AutoSendModule.h"
#include "messaging/autosend/AutoSendTasks.h"
#include "messaging/forms/TASForm.h"
#include "model/ProgramFolder.h"
#include "ui/Clickable.h"
#include "ui/FileChoice.h"
#include "ui/Hint.h"
#include "ui/MenuItems.h"

namespace {

// The period of the module-state poll while the page shows. Each tick scans /proc through
// RunningProcesses.
constexpr int kModuleWatchMs = 3000;

// A button that never becomes a default button. Its text takes hoverColour while the pointer is
// over it and drops back to the style sheet's colour when the pointer leaves.
QPushButton* Button(const char* name, const QString& caption, const QString& hoverColour,
                    QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    ui::OnHover(b, [b, hoverColour](bool inside) {
        b->setStyleSheet(inside ? QStringLiteral("color: %1;").arg(hoverColour) : QString());
    });
    return b;
}

}  // namespace

AutoSendPage::AutoSendPage(TSession& session, ui::Shell& shell, QWidget* parent)
    : ui::SectionPage(QStringLiteral("TabSheet9"), QStringLiteral("RzPanel74"),
                      QStringLiteral("Bevel12"),
                      QStringLiteral("Автоматическая отправка сообщений"),
                      QStringLiteral("Задания для модуля автоматической отправки сообщений по "
                                     "расписанию"),
                      parent),
      session_(session),
      shell_(shell) {
    BuildControls();
    Offer(ui::MakeAction(this, "N35", QStringLiteral("Автоматическая отправка"),
                         [this] { N35Click(); }));
}

void AutoSendPage::BuildControls() {
    const QString green = QStringLiteral("#008000");
    const QString red = QStringLiteral("#FF0000");
    list_ = new ui::ReportList(this);
    list_->setObjectName(QStringLiteral("RzListView9"));
    list_->setAccessibleName(QStringLiteral("Задачи автоматической отправки"));
    list_->AddColumn(QStringLiteral("Статус"), 70);
    list_->AddColumn(QStringLiteral("Время"), 150);
    list_->AddColumn(QStringLiteral("Файл"), 500);
    Body()->addWidget(list_, 1);

    auto* tasks = new QHBoxLayout;
    newTask_ = Button("RzButton44", QStringLiteral("Создать новую"), green, this);
    delete_ = Button("DeleteTask", QStringLiteral("Удалить"), red, this);
    ui::SetHint(delete_, QStringLiteral("Удалить задачу"));
    delete_->setAccessibleName(delete_->text());
    // The task file belongs to the module as well: the program adds tasks and never removes one.
    delete_->setEnabled(false);
    tasks->addWidget(newTask_);
    tasks->addWidget(delete_);
    tasks->addStretch(1);
    Body()->addLayout(tasks);

    auto* module = new QHBoxLayout;
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("ModuleState"));
    start_ = Button("StartModule", QStringLiteral("Запустить модуль"), green, this);
    stop_ = Button("StopModule", QStringLiteral("Остановить модуль"), red, this);
    module->addWidget(state_);
    module->addStretch(1);
    module->addWidget(start_);
    module->addWidget(stop_);
    Body()->addLayout(module);

    // The timer is only created here: showEvent starts it and hideEvent stops it, so a hidden page
    // does no polling.
    watch_ = new QTimer(this);
    watch_->setObjectName(QStringLiteral("ModuleWatch"));
    watch_->setInterval(kModuleWatchMs);
    connect(watch_, &QTimer::timeout, this, [this] { ShowModuleState(); });
    connect(newTask_, &QPushButton::clicked, this, [this] { RzButton44Click(); });
    connect(start_, &QPushButton::clicked, this, [this] { StartModuleClick(); });
    connect(stop_, &QPushButton::clicked, this, [this] { StopModuleClick(); });
}

void AutoSendPage::showEvent(QShowEvent* e) {
    ui::SectionPage::showEvent(e);
    // The list is reloaded on every show, so changes the module made to the task file while the
    // page was hidden appear.
    TabSheet9Show();
    // The state is shown at once instead of waiting for the first tick.
    ShowModuleState();
    watch_->start();
}

void AutoSendPage::hideEvent(QHideEvent* e) {
    // The timer is stopped before the base handler, so no tick runs for a hidden page.
    watch_->stop();
    ui::SectionPage::hideEvent(e);
}

void AutoSendPage::TabSheet9Show() {
    std::vector<TASM> tasks;
    QString error;
    // A failed read still clears and redraws the list, and the message box comes only after that.
    // The page therefore never keeps showing old tasks.
    const bool read = autosend::ReadTasks(autosend::TaskFilePath(), &tasks, &error);
    auto& items = list_->Items();
    items.BeginUpdate();
    items.Clear();
    for (const TASM& task : tasks) {
        const QStringList row = autosend::TaskRow(task);
        items.Add(row.value(0), row.mid(1));
    }
    items.EndUpdate();
    // Row 0 is selected only when the list has rows.
    if (items.Count() > 0) list_->SetItemIndex(0);
    if (!read) shell_.MMessageBox(2, 0, error);
}

void AutoSendPage::RzButton44Click() {
    // A click while a workbook is still being read is ignored, so only one preview read and one
    // dialog run at a time.
    if (read_.Running()) return;
    const QString path =
        ui::FileChoice::Open(shell_.Window(), autosend::kOpenDialogTitle, autosend::kFileFilter,
                             paths::FilesFolder());
    if (path.isEmpty()) return;
    ui::Watch watch;
    watch.caption = QStringLiteral("Загрузка данных ...");
    watch.panelAtOnce = true;  // the hourglass and a still window while the workbook is read
    // The path is made absolute before the worker gets it, so the preview's path does not depend
    // on the current directory.
    read_.Start(watch, QFileInfo(path).absoluteFilePath(),
                [](const QString& file) {
                    Preview r;
                    if (!autosend::LoadPreview(file, &r.preview, &r.error) && r.error.isEmpty())
                        r.error = QStringLiteral("255=") + file;
                    return r;
                },
                {.done = [this](Preview r) { PreviewRead(std::move(r)); }});
}

void AutoSendPage::PreviewRead(Preview read) {
    if (!read.error.isEmpty()) {
        shell_.MMessageBox(2, 0, read.error);
        return;
    }
    if (read.preview.columns.empty()) {
        // Nothing could be chosen in the window: say so instead of opening it.
        shell_.MMessageBox(1, 0,
                           QStringLiteral("255=В книге \"%1\" нет заполненных столбцов:\n0=задача "
                                          "берёт адресатов и текст из столбцов A-K, строки 1-10 "
                                          "которых не пусты.")
                               .arg(read.preview.path));
        return;
    }
    // The preview is moved into the form. A rejected dialog leaves the list as it was; an accepted
    // one re-reads the task file so the new task shows.
    TASForm form(shell_, std::move(read.preview), shell_.Window());
    if (form.exec() == QDialog::Accepted) TabSheet9Show();
}

void AutoSendPage::N35Click() {
    // The section is opened first, so the start's message and the state line come up with the page
    // in view.
    shell_.OpenSection(ui::kAutoSend);
    StartModuleClick();
}

void AutoSendPage::StartModuleClick() {
    const autosend::StartResult r = autosend::StartModule();
    // The state line is refreshed whatever the outcome. AlreadyRunning is shown with level 0,
    // while Missing and Failed are shown with level 2; Started carries no message.
    ShowModuleState();
    if (!r.message.isEmpty())
        shell_.MMessageBox(r.outcome == autosend::StartOutcome::AlreadyRunning ? 0 : 2, 0,
                           r.message);
}

void AutoSendPage::StopModuleClick() {
    QString message;
    // The count of processes asked is not used; the message alone tells whether any process was
    // asked.
    autosend::StopModule(autosend::kModuleName, &message);
    // This refresh may still show the module running, because SIGTERM only asks the process to
    // end.
    ShowModuleState();
    // A module asked to end takes a moment to go.
    QTimer::singleShot(500, this, [this] { ShowModuleState(); });
    shell_.MMessageBox(0, 0, message);
}

void AutoSendPage::ShowModuleState() {
    // Any match counts as running. A forked child that still looks like the module is already left
    // out by RunningProcesses.
    const bool running = !autosend::RunningProcesses().empty();
    state_->setText(running ? QStringLiteral("Модуль автоматической отправки запущен")
                            : QStringLiteral("Модуль автоматической отправки не запущен"));
}
