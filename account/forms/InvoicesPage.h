#pragma once
// The "Счета" section of the main window (page TabSheet7, header "Оплата и счета").
#include "ui/SectionPage.h"

class TSession;

class InvoicesPage : public ui::SectionPage {
public:
    explicit InvoicesPage(TSession& session, QWidget* parent = nullptr);

private:
    TSession& session_;
};
