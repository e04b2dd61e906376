#pragma once
// The screenshot run (scripts/screenshot): with $VESTREL_SCREENSHOTS set to a folder, the
// program, once its main window is up, writes a PNG of the first-start window (when shown),
// one per section and one of the message box into that folder, then closes as the user would.
class TForm1;

namespace app::ScreenshotTour {

void StartIfRequested(TForm1& window);

}  // namespace app::ScreenshotTour
