#pragma once
// The main window: the frame every section is placed in. It places the section pages (one
// class per section, each owning its controls, handlers, popup menus and watch timers) in the
// page control RzPageControl1 (tabs hidden), builds the header with the information line
// RzPanel37 and the balance block, the navigation panel with six section labels, the status
// bar, the main menu (merging the commands the pages offer) and the tray icon, and offers the
// pages the shell (ui::Shell): message box, progress panel, status pane, opening a section, the
// balance refresh and the events object. Its own timers are the notices (Timer4) and the
// periodic save (Timer10). Shown by the loader after a successful load; its close saves the
// session and ends the program (closed()).
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>

#include "model/LineList.h"
#include "ui/Shell.h"

class AutoSendPage;
class BalanceBlock;
class ContactsPage;
class FirstActivation;
class InvoicesPage;
class MailingsPage;
class TTranslit;
class ReportsPage;
class SessionSaver;
class SettingsPage;
class SupportPage;
class TSession;

namespace ui {
class SectionPage;
}

class TForm1 : public QMainWindow, public ui::Shell {
    Q_OBJECT
public:
    explicit TForm1(TSession& session, QWidget* parent = nullptr);
    ~TForm1() override;

    TSession& Session() const { return session_; }
    SessionSaver& Saver() const { return *saver_; }

    // --- the shell offered to the pages ---
    int MMessageBox(int T, int BT, const QString& Txt) override;
    ui::ProgressPanel* CreateProgressPanel(const QString& s) override;
    void FreeProgressPanel(ui::ProgressPanel* panel = nullptr) override;
    void SetStatusText(const QString& s) override;
    // Opens a section by page index 0..6 (6, the auto-send page, has no label).
    void OpenSection(int index) override;
    // Image19Click of the balance block.
    void RefreshBalance() override;
    ui::ShellEvents& Events() override { return *events_; }
    QWidget* Window() override { return this; }

    // The one navigation operation: highlights the sender's icon, moves the highlight behind
    // it and shows its page. Sender is one of the six section labels.
    void RzLabel17Click(QWidget* sender);
    int CurrentSection() const;

    // Called by the loader: the session file was read, saving may begin.
    void SessionLoaded();
    // Called by the loader when it hands over.
    void ShowFromLoader();
    // Whether the in-process demo service is in use (set before the window is shown).
    void SetDemoMode(bool demo) { demo_ = demo; }
    // The program's one transliteration object (the loader's), used by the mailing editor.
    void SetTranslit(const TTranslit* translit);
    bool FirstActivationDone() const;

    // The save of the close: start password rebuilt from the settings row, progress panel
    // "Сохранение данных ...", the session written as last.vsx. Also used when the desktop
    // session ends and on SIGTERM/SIGINT. 0 or -1.
    int SaveLikeClosing();

    // Notices: shows line `index` of the notices list in RzPanel37 with its colour.
    void ShowNotice(int index);
    void Timer4Timer();

    QTabWidget* RzPageControl1() const { return pages_; }
    QLabel* RzPanel37() const { return infoLine_; }
    QLabel* Image4() const { return highlight_; }
    QLabel* RzLabel45() const { return serviceLabel_; }
    QLabel* RzStatusPane1() const { return statusPane_; }
    SettingsPage* Settings() const { return settings_; }
    BalanceBlock* Balance() const { return balance_; }
    QTimer* Timer4() const { return timer4_; }
    QTimer* Timer10() const { return timer10_; }
    // The name=top and name=icon tables of the section labels.
    const LineList& PositionTable() const { return positions_; }
    const LineList& IconTable() const { return iconNames_; }

signals:
    void closed();
    void firstActivationFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void BuildHeader(QWidget* parent, class QVBoxLayout* layout);
    QWidget* BuildNavigation(QWidget* parent);
    void BuildPages();
    void BuildStatusBar();
    void BuildMainMenu();
    void BuildTimers();
    void BuildTray();
    // The main-menu command `name` a page offers; a disabled stand-in when none does.
    QAction* OfferedCommand(const char* name, const QString& caption);
    void FormActivate();
    void ApplyInterfaceOptions();
    void ShowServiceLabel();
    void N15Click();
    void N16Click();
    void N22Click();
    void Image1Click();
    void RzLabel45Click();
    void RzLabel73Click();
    void StartPeriodicSave();

    TSession& session_;
    SessionSaver* saver_ = nullptr;
    ui::ShellEvents* events_ = nullptr;
    FirstActivation* firstActivation_ = nullptr;
    bool demo_ = false;
    bool closing_ = false;

    QTabWidget* pages_ = nullptr;
    MailingsPage* mailings_ = nullptr;
    ContactsPage* contacts_ = nullptr;
    ReportsPage* reports_ = nullptr;
    SettingsPage* settings_ = nullptr;
    SupportPage* support_ = nullptr;
    InvoicesPage* invoices_ = nullptr;
    AutoSendPage* autoSend_ = nullptr;
    QList<ui::SectionPage*> sectionPages_;

    QLabel* infoLine_ = nullptr;
    int infoLineTag_ = 0;
    BalanceBlock* balance_ = nullptr;
    QLabel* highlight_ = nullptr;
    QLabel* serviceLabel_ = nullptr;
    QList<QLabel*> sectionLabels_;
    LineList positions_;
    LineList iconNames_;

    QLabel* statusPane_ = nullptr;
    QProgressBar* progressStatus_ = nullptr;
    QLabel* fieldStatus_ = nullptr;
    QLabel* glyphStatus_ = nullptr;
    QTimer* timer4_ = nullptr;
    QTimer* timer10_ = nullptr;
    QSystemTrayIcon* tray_ = nullptr;
};
