#pragma once
// The screenshot run (scripts/screenshot): with $VESTREL_SCREENSHOTS set to a folder, the
// program writes a PNG of the loader once the session is loaded, then, once its main window is
// up, one of the first-start window (when shown), one per section (the contacts section with
// its first address book open), one of each dialog of the contacts section (the contact dialog
// with and without its other fields, the import window over a sample file) and of the
// blacklist window, and one of the message box
// into that folder, then closes as the user would.
class TForm1;
class TForm3;

namespace app::ScreenshotTour {

void StartIfRequested(TForm1& window, TForm3* loader = nullptr);

}  // namespace app::ScreenshotTour
