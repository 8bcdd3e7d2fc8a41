/*
 * Checks every 10 ms for a visible modal dialog, notes its text and ends it, so that RequireNone
 * can report it afterwards.
 */
#include "tools/render/box_watch.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>

#include "tools/render/user_events.h"

TBoxWatch::TBoxWatch() {
  // A modal box runs its own event loop, which fires this timer too.
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &TBoxWatch::CloseModalBox);
  timer_.start();
}

void TBoxWatch::RequireNone() const {
  Require(texts_.isEmpty(), "a box came up: \"" + texts_.join("\", \"") + "\"");
}

void TBoxWatch::CloseModalBox() {
  auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  const auto* text = box->findChild<QLabel*>("Text");
  // A box without a label named "Text" is noted by its window title.
  texts_ << (text ? text->text() : box->windowTitle());
  box->done(0);
}
