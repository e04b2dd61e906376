#pragma once
// A page of the main window's page control: a header panel (bold title over one line of
// description), a bevel under it, then the section's own content in Body().
// Header-only so every */forms library can derive from it without another link dependency.
#include <QFrame>
#include <QLabel>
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
    // The section's content goes here; it takes the rest of the page.
    QVBoxLayout* Body() const { return body_; }

private:
    QFrame* header_ = nullptr;
    QFrame* bevel_ = nullptr;
    QVBoxLayout* body_ = nullptr;
};

}  // namespace ui
