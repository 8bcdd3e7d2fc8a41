#include "windows/ahead.h"

#include "platform/idle_work.h"
#include "windows/Unit1.h"
#include "windows/forms.h"

void PrepareWindowsAhead() {
  std::deque<std::function<void()>> steps;
  for (TForm* window : AllWindows()) {
    if (window == Form1) continue;
    steps.push_back([window] {
      window->EnsureControls();
      DrawWindowUnseen(window);
    });
  }
  for (int text = 1; text <= kInfoTextCount; ++text) {
    steps.push_back([text] { DrawUnseen(Form1->InfoView(text)); });
  }
  new TIdleWork(Form1, std::move(steps));
}
