// The drop shadow that a compositing window manager draws around a window without a frame. The
// pages and the club selector lie over the main window as part of it; a shadow would lift them
// off it like sheets of paper. No hint turns the shadow off everywhere, so the window says two
// things, each read by some of them, neither of which changes where the window goes, how it is
// stacked or whether it takes the keyboard:
// - it draws its own frame, of no width (_GTK_FRAME_EXTENTS 0, 0, 0, 0): GNOME's mutter and
//   Cinnamon's muffin draw no shadow around such a window, taking it to draw its own; picom's
//   sample settings leave it out of their shadows too;
// - its shape is its rectangle (an X Shape bounding region the size of the window): xfwm4 draws
//   no shadow around a shaped window without a frame, and mutter takes a single rectangle the
//   size of the window for no shape.
// KWin draws none around a window without a frame in any case.
#include <QEvent>
#include <QWidget>

#include "platform/window_manager.h"
#include "platform/window_manager/x11.h"

using namespace x11;

namespace {

// The shape follows the window's size: a shape smaller than the window would cut the window
// off, and one larger would make xfwm4 take the window to cover more of the screen than it does.
class TShapeKeeper : public QObject {
 public:
  explicit TShapeKeeper(QWidget* window) : QObject(window) {
    setObjectName(kName);
    window->installEventFilter(this);
  }

  static constexpr const char* kName = "ShapeKeeper";

  static void Keep(QWidget* window) {
    // Qt says the mask to the X server in the window's own pixels, at any scale, and again
    // whenever it makes the window's native window anew.
    const QRegion shape(window->rect());
    if (window->mask() != shape) window->setMask(shape);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize) Keep(static_cast<QWidget*>(watched));
    return false;
  }
};

}  // namespace

void KeepShadowOff(QWidget* window) {
  xcb_connection_t* c = Connection();
  if (!c) return;
  SetValues(c, WindowOf(window), Atom(c, "_GTK_FRAME_EXTENTS"), XCB_ATOM_CARDINAL, {0, 0, 0, 0});
  if (!window->findChild<QObject*>(TShapeKeeper::kName, Qt::FindDirectChildrenOnly)) {
    new TShapeKeeper(window);
  }
  TShapeKeeper::Keep(window);
}
