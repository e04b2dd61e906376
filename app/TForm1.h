#pragma once
// The main window: the frame every section is placed in. Header with the information line
// RzPanel37 and the balance block, navigation panel with six section labels, the page control
// RzPageControl1 (one page class per section, tabs hidden), status bar, main menu, context
// menus, tray icon and the window's timers. Shown by the loader after a successful load; its
// close saves the session and ends the program (closed()).
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QProgressBar>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTimer>

#include "model/LineList.h"

class AutoSendPage;
class ContactsPage;
class FirstActivation;
class InvoicesPage;
class MailingsPage;
class ReportsPage;
class SessionSaver;
class SettingsPage;
class SupportPage;
class TSession;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(TSession& session, QWidget* parent = nullptr);
    ~TForm1() override;

    TSession& Session() const { return session_; }
    SessionSaver& Saver() const { return *saver_; }

    // Shows the program's message box: lines "colour=text", icon T (0 information,
    // 1 question, 2 error), button set BT; returns the answer of the button pressed.
    int MMessageBox(int T, int BT, const QString& Txt);

    // The one navigation operation: highlights the sender's icon, moves the highlight behind
    // it and shows its page. Sender is one of the six section labels.
    void RzLabel17Click(QWidget* sender);
    // Opens a section by page index 0..6 (6, the auto-send page, has no label).
    void OpenSection(int index);
    // The click action of the group lines of the contact information panels: selects every
    // node of the contacts tree whose text equals `text`, in tree order, running the tree's
    // click action for each; the last one stays selected.
    void LabelClick(const QString& text);
    int CurrentSection() const;

    // Called by the loader: the session file was read, saving may begin.
    void SessionLoaded();
    // Called by the loader when it hands over.
    void ShowFromLoader();
    // Whether the in-process demo service is in use (set before the window is shown).
    void SetDemoMode(bool demo) { demo_ = demo; }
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
    QLabel* RzStatusPane1() const { return statusPane_; }
    SettingsPage* Settings() const { return settings_; }
    QMenu* PopupMenu(int n) const { return popups_.value(n); }
    QTimer* Timer(int n) const { return timers_.value(n); }
    // The name=top and name=icon tables of the section labels.
    const LineList& PositionTable() const { return positions_; }
    const LineList& IconTable() const { return iconNames_; }

signals:
    void closed();
    void firstActivationFinished();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildHeader(QWidget* parent, class QVBoxLayout* layout);
    QWidget* BuildNavigation(QWidget* parent);
    void BuildPages();
    void BuildStatusBar();
    void BuildMainMenu();
    void BuildPopupMenus();
    void BuildTimers();
    void BuildTray();
    void FormActivate();
    void RzCheckBox2Click();
    void RzCheckBox3Click();
    void N15Click();
    void N16Click();
    void N22Click();
    void Image20Click();
    void Image1Click();
    void RzLabel45Click();
    void StartPeriodicSave();

    TSession& session_;
    SessionSaver* saver_ = nullptr;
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

    QLabel* infoLine_ = nullptr;
    int infoLineTag_ = 0;
    QLabel* balance_ = nullptr;
    QLabel* highlight_ = nullptr;
    QLabel* serviceLabel_ = nullptr;
    QList<QLabel*> sectionLabels_;
    QMap<QString, QLabel*> sectionIcons_;
    LineList positions_;
    LineList iconNames_;

    QLabel* statusPane_ = nullptr;
    QProgressBar* progressStatus_ = nullptr;
    QLabel* fieldStatus_ = nullptr;
    QLabel* glyphStatus_ = nullptr;
    QMap<int, QMenu*> popups_;
    QMap<int, QTimer*> timers_;
    QSystemTrayIcon* tray_ = nullptr;
};
