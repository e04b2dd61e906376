#pragma once
// The "Отчеты" section of the main window (page TabSheet3).
#include "ui/SectionPage.h"

class TSession;

class ReportsPage : public ui::SectionPage {
public:
    explicit ReportsPage(TSession& session, QWidget* parent = nullptr);

private:
    TSession& session_;
};
