#include "windows/desk.h"

#include <QCloseEvent>
#include <memory>

#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/text.h"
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
  const int boxesBefore = boxesShown;
  bool ranThrough = false;
  RunHandler([&] {
    action();
    ranThrough = true;
  });
  SyncWindows();
  return ranThrough && boxesShown == boxesBefore;
}

void SyncWindows() {
  for (TForm* window : AllWindows()) window->Sync();
  // Hide first, so the page that is shown comes in front of everything.
  for (TPage page : kWindowPages) {
    if (page != state->ActivePage) PageWindow(page)->SetShown(false);
  }
  if (TForm* page = PageWindow(state->ActivePage)) page->SetShown(true);
  Form12->SetShown(state->SelectorShown);
}

void CloseThrough(QCloseEvent* event, void (*action)(TAppState&)) {
  if (!Form1->isVisible()) return event->accept();
  event->ignore();
  Act([action] { action(AppState()); });
}
