#include "windows/together.h"

#include <QApplication>
#include <QPointer>
#include <QWindow>

#include "platform/window_manager.h"
#include "windows/Unit1.h"
#include "windows/desk.h"
#include "windows/forms.h"

namespace {

// The window of the program that last had the keyboard.
QPointer<QWidget> lastActive;

// A page or the club selector that the desktop minimizes by itself (kwin's Meta+PgDown acts on
// the window with the keyboard) minimizes the program: it has no taskbar entry of its own to
// come back by.
class TMinimizedWithMainWindow : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::WindowStateChange &&
        static_cast<QWidget*>(watched)->isMinimized() && !Form1->isMinimized()) {
      Form1->showMinimized();
    }
    return false;
  }
};

}  // namespace

void KeepWindowsTogether() {
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, Form1, [](QWindow* focused) {
    for (TForm* window : AllWindows()) {
      if (focused && window->windowHandle() == focused) lastActive = window;
    }
  });
  auto* minimized = new TMinimizedWithMainWindow(Form1);
  for (TForm* window : AllWindows()) {
    if (window != Form1) window->installEventFilter(minimized);
  }
  FollowMainWindowsWorkspace(Form1, [] {
    std::vector<QWidget*> others;
    for (TForm* window : AllWindows()) {
      if (window != Form1) others.push_back(window);
    }
    return others;
  });
}

void FollowMainWindowsState(bool wasMinimized) {
  if (Form1->isMinimized()) {
    SyncWindows();
    return;
  }
  if (!wasMinimized) return;
  const QPointer<QWidget> hadKeyboard = lastActive;
  SyncWindows();
  QWidget* heir = PageWindow(AppState().ActivePage);
  if (!heir) heir = hadKeyboard && hadKeyboard->isVisible() ? hadKeyboard.data() : Form1;
  heir->activateWindow();
}
