/*
 * Turns a control or menu caption into a point in its top-level window and sends the input to that
 * window's native handle, leaving Qt to find the receiving widget.
 */
#include "bench/actions/user_input.h"

#include <QAction>
#include <QMenuBar>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <stdexcept>

#include "windows/Unit1.h"
#include "windows/forms.h"

namespace {

void ClickAt(QWidget* control, QPoint at) {
  // A click at a hidden control's place would land on whatever is shown there.
  if (!control->isVisible()) {
    throw std::runtime_error("clicked a hidden control: " + control->objectName().toStdString());
  }
  QWidget* window = control->window();
  QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, control->mapTo(window, at));
}

}  // namespace

void Click(QWidget* control) {
  ClickAt(control, control->rect().center());
}

void ClickMenuBarItem(const QString& caption) {
  QMenuBar* bar = Form1->MainMenu1;
  // Menu bar items are not widgets, so the click goes to the item's rectangle within the bar. The
  // caption must equal the item's text exactly.
  for (QAction* item : bar->actions()) {
    if (item->text() == caption) return ClickAt(bar, bar->actionGeometry(item).center());
  }
  throw std::runtime_error("no menu bar item " + caption.toStdString());
}

void PressKey(QWidget* window, Qt::Key key) {
  QTest::keyClick(window->windowHandle(), key);
}
