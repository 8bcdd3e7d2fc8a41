#include "tests/support/pointer.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

bool ClickMenuAction(QMenu* menu, QAction* action) {
  const QRect item = menu->actionGeometry(action);
  const QPoint at = item.center();
  constexpr int kMotions = 8;
  for (int step = 1; step <= kMotions; ++step) {
    QTest::mouseMove(menu, QPoint(item.left() + (at.x() - item.left()) * step / kMotions, at.y()));
  }
  QSignalSpy triggered(action, &QAction::triggered);
  QTest::mouseClick(menu, Qt::LeftButton, {}, at);
  return triggered.count() == 1;
}

void ClickInWindow(QWindow* window, Qt::MouseButton button, QPoint at) {
  // QTest takes the corner (0, 0) for "the window's centre"; a pixel to the right stands for it.
  if (at.isNull()) at.setX(1);
  // A window system tells the program where the pointer is before any press: it reports the
  // motion into the window, or the window appearing under a pointer at rest. Qt 6.11 relies on
  // it (6.8 did not): it hands a right press's context menu event to the control that it last
  // saw the pointer over, in whichever window that was. QTest's press reports no motion where
  // it lands on the spot of the previous event, as a page's field does after the same field on
  // another page, and the offscreen platform's own pointer, which QTest never moves, decides
  // which window is entered when another hides: Qt could take the pointer for over the main
  // window while the press landed on a page. So the pointer arrives from the next pixel, inside
  // this window.
  const QPoint from = at + QPoint(at.x() + 1 < window->width() ? 1 : -1, 0);
  QTest::mouseMove(window, from);
  QTest::mouseClick(window, button, {}, at);
}
