#include "tests/support/pointer.h"

#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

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
