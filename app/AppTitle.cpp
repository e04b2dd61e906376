/*
 * Forwards the application title and link opening from the app namespace to the functions in
 * ui/Desktop.
 */
#include "app/AppTitle.h"

#include "ui/Desktop.h"

namespace app {

QString Title() { return ui::ApplicationTitle(); }

void SetTitle(const QString& title) { ui::SetApplicationTitle(title); }

void OpenExternal(const QString& url) { ui::OpenExternal(url); }

}  // namespace app
