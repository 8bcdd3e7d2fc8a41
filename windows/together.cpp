#include "windows/together.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWindow>
#include <utility>

#include "platform/menu_bar_key.h"
#include "platform/window_manager.h"
#include "windows/Unit1.h"
#include "windows/Unit12.h"
#include "windows/desk.h"
#include "windows/forms.h"

namespace {

// The window of the program that last had the keyboard.
QPointer<QWidget> lastActive;
// Whether a window of the program has the keyboard; not while another program has it.
bool programActive = false;
// The user brought the main window in front of the page shown: a press on it (its title bar,
// its menu bar, what the page leaves uncovered) or F10 on the page. It stays in front until a
// page is shown anew.
bool mainWindowInFront = false;
// The window a press has just come on: the activation that follows it is the user's.
QPointer<QWidget> pressedWindow;
// The box waiting for its answer once it has had the keyboard: only then is it the user's.
QPointer<QWidget> boxTaken;
// The window the window manager gave the keyboard to unasked and the one the program passed it
// on to, until the keyboard goes elsewhere. The press that asked for the first may come after
// all: under KWin 6.7 in Plasma's Wayland session a press reaches X programs through the
// compositor, which has activated the window pressed by then.
QPointer<QWidget> passedOnFrom;
QPointer<QWidget> passedOnTo;
// That window, where the press came before it had the keyboard: its word that it has it is late.
QPointer<QWidget> lateKeyboard;

TForm* ShownPage() {
  TForm* page = PageWindow(AppState().ActivePage);
  return page && page->isVisible() ? page : nullptr;
}

// The main window comes in front of the page shown, as the user asked by pressing on it: most
// window managers raise a window pressed on, not all of them one pressed in its client area.
void BringMainWindowInFront() {
  if (!mainWindowInFront && ShownPage()) Form1->raise();
  mainWindowInFront = true;
}

// A press on a window after the program passed the keyboard on from it: the activation was the
// press's, and the keyboard goes back to the window pressed.
void PressedLate(QWidget* window) {
  if (!passedOnTo || window != passedOnFrom) return;
  if (QGuiApplication::focusWindow() != passedOnTo->windowHandle()) lateKeyboard = passedOnTo;
  passedOnTo = nullptr;
  lastActive = window;
  pressedWindow = window;
  window->activateWindow();
}

void PressedOn(QWidget* window) {
  PressedLate(window);
  if (window == Form1) BringMainWindowInFront();
  pressedWindow = window;
}

TForm* FormOf(const QWindow* window) {
  for (TForm* form : AllWindows()) {
    if (window && form->windowHandle() == window) return form;
  }
  return nullptr;
}

// A box waits for its answer, and the program is all the user comes back to: the box comes
// back in front of it, with the keyboard, even from where the desktop minimized it. (Qt itself
// passes the keyboard on to a box that is on the screen when a window it blocks is given it.)
void BringBoxBack(QWidget* box) {
  if (box->isMinimized()) Unminimize(box);
  box->setWindowState(box->windowState() & ~Qt::WindowMinimized);
  box->raise();
  box->activateWindow();
}

// The window manager gave the keyboard to one of the program's windows, and no press on that
// window asked for it. Only the main window has an entry in the taskbar and the window
// switchers, so a user who comes back to the program by them, or whose workspace the window
// manager brings back, comes back to the main window, or to whichever window the window manager
// picks; the program comes back as it was left: the page in front of the main window, unless a
// press brought the main window in front of it, and the keyboard where it was. Nor is the
// keyboard left in the main window while a page lies over it.
// Returns the window that is to have the keyboard, where that is another.
QWidget* ActivatedUnasked(QWidget* window, bool cameBack, QWidget* hadKeyboard) {
  if (Form1->isMinimized()) return nullptr;
  TForm* page = ShownPage();
  const bool pageInFront = page && !mainWindowInFront && window == Form1;
  if (pageInFront) page->raise();
  // The program itself never moves the keyboard from the page to the club selector: where it
  // goes there unasked, the window manager chose it (mutter, bringing back a workspace).
  const bool fromThePage = page && hadKeyboard == page && window == Form12;
  QWidget* keyboard = nullptr;
  if ((cameBack || fromThePage) && hadKeyboard && hadKeyboard != window &&
      hadKeyboard->isVisible()) {
    keyboard = hadKeyboard;
  } else if (pageInFront) {
    keyboard = page;
  }
  // Not to a window the window manager has just moved to another workspace with the main window,
  // the keyboard passing on as it went: asked for, it would be brought back. It takes the
  // keyboard again where the user follows it.
  if (keyboard && OnCurrentWorkspace(keyboard)) {
    keyboard->activateWindow();
    passedOnFrom = window;
    passedOnTo = keyboard;
  }
  return keyboard;
}

void FocusWindowChanged(QWindow* focused) {
  const bool cameBack = !programActive;
  programActive = focused != nullptr;
  if (focused && lateKeyboard && focused == lateKeyboard->windowHandle()) {
    lateKeyboard = nullptr;
    return;  // the main window has been asked for again
  }
  lateKeyboard = nullptr;
  if (!focused || !passedOnTo || focused != passedOnTo->windowHandle()) passedOnTo = nullptr;
  const QPointer<QWidget> pressed = std::exchange(pressedWindow, nullptr);
  if (!focused) return;
  if (QWidget* box = QApplication::activeModalWidget()) {
    if (box->windowHandle() != focused) return BringBoxBack(box);
    boxTaken = box;
  }
  TForm* window = FormOf(focused);
  if (!window) return;  // a box or a menu
  const QPointer<QWidget> hadKeyboard = std::exchange(lastActive, window);
  if (pressed != window) {
    if (QWidget* keyboard = ActivatedUnasked(window, cameBack, hadKeyboard)) lastActive = keyboard;
  }
  // A page that takes the keyboard is where the user is: it is not left under the main window.
  if (window == ShownPage() && mainWindowInFront) {
    mainWindowInFront = false;
    window->raise();
  }
}

// The window manager gave the keyboard unasked to one of the program's windows while the one
// that was to have it stood on another workspace (or while the window manager had not yet said
// which workspace the user is on): once the user is there, that window takes it.
void WorkspaceChanged() {
  QWindow* focused = QGuiApplication::focusWindow();
  if (!focused || QApplication::activeModalWidget() || Form1->isMinimized()) return;
  QWidget* keyboard = lastActive;
  if (keyboard && keyboard->isVisible() && keyboard->windowHandle() != focused && FormOf(focused) &&
      OnCurrentWorkspace(keyboard)) {
    keyboard->activateWindow();
  }
}

// A press on the main window, as Qt delivers it where the window system tells no presses of its
// own (on X11 the press on a window the window manager activates comes after the activation).
// A page shown anew comes in front of the main window.
class TWindowsWatch : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::NonClientAreaMouseButtonPress:
        if (auto* widget = qobject_cast<QWidget*>(watched)) {
          if (TForm* window = FormOf(widget->window()->windowHandle())) {
            PressedLate(window);
            if (window == Form1) BringMainWindowInFront();
            // What the window system has already made active was not asked by this press.
            if (QGuiApplication::focusWindow() != window->windowHandle()) pressedWindow = window;
          }
        }
        break;
      case QEvent::Show:
        // A page shown anew comes in front, whatever press came before it: the window
        // manager's word of that press may come later.
        if (watched != Form1 && watched == ShownPage()) {
          mainWindowInFront = false;
          pressedWindow = nullptr;
        }
        break;
      case QEvent::WindowStateChange:
        // A page, the club selector or a box waiting for its answer that the desktop minimizes
        // by itself (kwin's Meta+PgDown acts on the window with the keyboard) minimizes the
        // program: it has no taskbar entry of its own to come back by. A box counts once it has
        // had the keyboard: mutter 48 maps a box minimized, and shows it a moment later.
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget && widget != Form1 && widget->isWindow() && widget->isVisible() &&
            widget->isMinimized() && !Form1->isMinimized() &&
            (FormOf(widget->windowHandle()) ||
             (widget == QApplication::activeModalWidget() && widget == boxTaken))) {
          Form1->showMinimized();
        }
        break;
      default:
        break;
    }
    return false;
  }
};

}  // namespace

void KeepWindowsTogether() {
  programActive = QGuiApplication::focusWindow() != nullptr;
  mainWindowInFront = false;
  pressedWindow = nullptr;
  lastActive = nullptr;
  passedOnTo = nullptr;
  lateKeyboard = nullptr;
  QObject::connect(qApp, &QGuiApplication::focusWindowChanged, Form1, &FocusWindowChanged);
  qApp->installEventFilter(new TWindowsWatch(Form1));
  WatchPresses(
      [] {
        const auto windows = AllWindows();
        return std::vector<QWidget*>(windows.begin(), windows.end());
      },
      &PressedOn);
  WatchCurrentWorkspace(&WorkspaceChanged);
  WatchMenuBarCalls([](QWidget* menuBarWindow) { PressedOn(menuBarWindow); });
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
  if (QWidget* box = QApplication::activeModalWidget()) return BringBoxBack(box);
  QWidget* heir = PageWindow(AppState().ActivePage);
  if (!heir) heir = hadKeyboard && hadKeyboard->isVisible() ? hadKeyboard.data() : Form1;
  heir->activateWindow();
}
