#pragma once
// A page of the main window's page control: a header panel (bold title over one line of
// description), a bevel under it, then the section's own content in Body().
// The page owns its controls, handlers, popup menus and result-watch timers; the commands it
// adds to the main window's menu are offered here (Offer) and placed by the window by name.
// Header-only so every */forms library can derive from it without another link dependency.
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

namespace ui {

class SectionPage : public QWidget {
public:
    // sheetName, panelName and bevelName become the objectNames of the page, its header panel
    // and the bevel ("TabSheet2", "RzPanel18", "Bevel3").
    SectionPage(const QString& sheetName, const QString& panelName, const QString& bevelName,
                const QString& title, const QString& description, QWidget* parent = nullptr)
        : QWidget(parent) {
        setObjectName(sheetName);
        // Screen readers and the end-to-end tests tell the pages apart by their titles.
        setAccessibleName(title);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(8, 8, 8, 8);
        layout->setSpacing(6);

        header_ = new QFrame(this);
        header_->setObjectName(panelName);
        header_->setAutoFillBackground(true);
        QPalette pal = header_->palette();
        pal.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xFF));
        header_->setPalette(pal);
        auto* headerLayout = new QVBoxLayout(header_);
        headerLayout->setContentsMargins(10, 6, 10, 6);
        headerLayout->setSpacing(2);
        auto* titleLabel = new QLabel(title, header_);
        titleLabel->setObjectName(panelName + QStringLiteral("Title"));
        QFont titleFont = titleLabel->font();
        titleFont.setBold(true);
        titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
        titleLabel->setFont(titleFont);
        titleLabel->setStyleSheet(QStringLiteral("color: #1F3A68;"));
        auto* descriptionLabel = new QLabel(description, header_);
        descriptionLabel->setObjectName(panelName + QStringLiteral("Text"));
        descriptionLabel->setWordWrap(true);
        descriptionLabel->setStyleSheet(QStringLiteral("color: #505050;"));
        headerLayout->addWidget(titleLabel);
        headerLayout->addWidget(descriptionLabel);
        layout->addWidget(header_);

        bevel_ = new QFrame(this);
        bevel_->setObjectName(bevelName);
        bevel_->setFrameShape(QFrame::HLine);
        bevel_->setFrameShadow(QFrame::Sunken);
        layout->addWidget(bevel_);

        body_ = new QVBoxLayout;
        body_->setSpacing(6);
        layout->addLayout(body_, 1);
    }

    QFrame* HeaderPanel() const { return header_; }
    QFrame* HeaderBevel() const { return bevel_; }
    // Shows or hides the header panel and its bevel ("Скрыть информационный блок").
    void SetHeaderShown(bool shown) {
        header_->setVisible(shown);
        bevel_->setVisible(shown);
    }
    // The section's content goes here; it takes the rest of the page.
    QVBoxLayout* Body() const { return body_; }

    // The page's commands of the main menu, found by their component name ("N26"); null when
    // the page offers no such command.
    QAction* Offered(const QString& name) const {
        for (QAction* a : offered_)
            if (a->objectName() == name) return a;
        return nullptr;
    }
    const QList<QAction*>& OfferedActions() const { return offered_; }

protected:
    // Offers `action` (owned by the page) to the main menu.
    QAction* Offer(QAction* action) {
        offered_ << action;
        return action;
    }
    // A stopped 100 ms result-watch timer owned by the page, named e.g. "Timer3".
    QTimer* AddWatchTimer(const char* name) {
        auto* timer = new QTimer(this);
        timer->setObjectName(QString::fromLatin1(name));
        timer->setInterval(100);
        return timer;
    }

private:
    QList<QAction*> offered_;
    QFrame* header_ = nullptr;
    QFrame* bevel_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

}  // namespace ui
