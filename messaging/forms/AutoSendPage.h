#pragma once
// The automatic-sending section of the main window (page TabSheet9), reached through the menu
// command "Автоматическая отправка". Its header is not one of the headers that the option
// "Скрыть информационный блок" hides.
#include "ui/SectionPage.h"

class TSession;

class AutoSendPage : public ui::SectionPage {
public:
    explicit AutoSendPage(TSession& session, QWidget* parent = nullptr);

private:
    TSession& session_;
};
