#pragma once
// The automatic-sending section of the main window (page TabSheet9), reached through the menu
// command "Автоматическая отправка" (N35, offered to the main menu). Its header is not one of
// the headers that the option "Скрыть информационный блок" hides.
#include "ui/SectionPage.h"
#include "ui/Shell.h"

class TSession;

class AutoSendPage : public ui::SectionPage {
public:
    AutoSendPage(TSession& session, ui::Shell& shell, QWidget* parent = nullptr);

private:
    TSession& session_;
    ui::Shell& shell_;
};
