#include "windows/ahead.h"

#include "platform/app_icon.h"
#include "platform/idle_work.h"
#include "windows/Unit1.h"
#include "windows/forms.h"

namespace {
// A band's drawing, a quarter of a page, is one step: an input arriving meanwhile waits a few
// milliseconds at most.
constexpr int kBandHeight = 160;
}  // namespace

void PrepareWindowsAhead() {
  // The icon first, as soon as the first frame is drawn: until then title bars and taskbars show
  // a stand-in. Read before it, the icon cost the start-up 0.4 MiB of its peak memory.
  std::deque<std::function<void()>> steps = {UseProgramIcon};
  for (TForm* window : AllWindows()) {
    if (window == Form1) continue;
    steps.push_back([window] { window->EnsureControls(); });
    for (int top = 0; top < window->height(); top += kBandHeight) {
      steps.push_back([window, top] { DrawWindowBandUnseen(window, top, kBandHeight); });
    }
  }
  for (int text = 1; text <= kInfoTextCount; ++text) {
    steps.push_back([text] { DrawUnseen(Form1->InfoView(text)); });
  }
  new TIdleWork(Form1, std::move(steps));
}
