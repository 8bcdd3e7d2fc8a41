#include "windows/desk.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <memory>

#include "platform/acted_in.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/text.h"
#include "platform/window_manager.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit12.h"
#include "windows/forms.h"

namespace {

std::unique_ptr<TAppState> state;
int boxesShown = 0;  // messages and questions put to the user during the run, errors apart

class TQtPlatform : public IPlatform {
 public:
  void ShowMessage(const std::string& text) override {
    ++boxesShown;
    ::ShowMessage(ToQString(text));
  }

  TAnswer AskYesNo(const std::string& text) override {
    ++boxesShown;
    switch (::AskYesNo(ToQString(text))) {
      case mrYes:
        return TAnswer::Yes;
      case mrNo:
        return TAnswer::No;
      default:
        return TAnswer::Dismissed;
    }
  }

  void EndProgram() override { Form1->close(); }

  std::vector<std::string> SummaryDisplayLines() override { return Form10->SummaryDisplayLines(); }
};

TQtPlatform platform;

// Whether the main window is minimized, and the program's other windows off the screen with it.
bool Away() {
  return Form1->isMinimized();
}

// The window that takes the keyboard when the one that has it goes: the page that stays, else
// the main window; nullptr when neither is on the screen.
QWidget* Heir() {
  TForm* heir = PageWindow(state->ActivePage);
  if (!heir || !heir->isVisible()) heir = Form1;
  return heir->isVisible() && !Away() ? heir : nullptr;
}

// Makes every window show what the state says: its controls, and whether it is shown. True if a
// window was opened, which takes the keyboard as it opens.
bool FollowState() {
  for (TForm* window : AllWindows()) window->Sync();
  bool opened = false;
  const bool away = Away();
  const auto show = [&opened, away](TForm* window, bool shown, bool activate = true) {
    shown = shown && !away;
    if (shown == window->isVisible()) return;
    opened = opened || shown;
    // A window that goes with the keyboard hands it on first: left to the window manager, it
    // would go to a window of its choice for a moment, which a screen reader speaks.
    if (QWidget* heir = Heir(); !shown && heir && window->isActiveWindow()) {
      HandKeyboardOver(heir);
    }
    window->SetShown(shown, activate);
  };
  // What is shown comes first, the page last, in front of everything and with the keyboard, even
  // where the club selector comes back with it; then what goes, once the page has the keyboard.
  TForm* page = PageWindow(state->ActivePage);
  const bool pageAppearing = page && !page->isVisible() && !away;
  if (state->SelectorShown) show(Form12, true, !pageAppearing);
  if (page) show(page, true);
  for (TPage other : kWindowPages) {
    if (other != state->ActivePage) show(PageWindow(other), false);
  }
  if (!state->SelectorShown) show(Form12, false);
  return opened;
}

// When the window the user acted in has gone, the keyboard goes to the page that stays, else to
// the main window, whose focus is where the user left it. Left to the window manager it could go
// to any window, or to none. Once the main window has closed the run is ending.
void KeepKeyboard(const QWidget* actedIn) {
  if (!actedIn || actedIn->isVisible() || !Form1->isVisible()) return;
  if (QWidget* heir = Heir()) heir->activateWindow();
}

}  // namespace

TAppState& AppState() {
  return *state;
}
void CreateAppState() {
  state = std::make_unique<TAppState>();
}
void DestroyAppState() {
  state.reset();
}

IPlatform& Platform() {
  return platform;
}

bool Act(const std::function<void()>& action) {
  // The window the user acted in; a box the action shows gives it the keyboard back as it closes.
  const QPointer<QWidget> actedIn = WindowActedIn();
  const int boxesBefore = boxesShown;
  bool ranThrough = false;
  RunHandler([&] {
    action();
    ranThrough = true;
  });
  if (!FollowState()) KeepKeyboard(actedIn);
  return ranThrough && boxesShown == boxesBefore;
}

void SyncWindows() {
  FollowState();
}

void CloseThrough(QCloseEvent* event, void (*action)(TAppState&)) {
  if (!Form1->isVisible()) return event->accept();
  event->ignore();
  Act([action] { action(AppState()); });
}
