/*
 * A 5 ms timer looks for the active modal dialog, records what it shows in seen, and answers it
 * with the front step of script_. With the script empty, the box is counted in unexpected and
 * closed with result 0. Polling runs on timer events, so it goes on while a box's own event loop
 * keeps the test waiting. Replies must be queued before the action that opens the box.
 */
#include "dialog_driver.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

DialogDriver::DialogDriver() {
  timer_.setInterval(5);
  connect(&timer_, &QTimer::timeout, this, &DialogDriver::Poll);
  timer_.start();
}

QStringList DialogDriver::Texts() const {
  QStringList texts;
  for (const auto& dialog : seen) texts << dialog.text;
  return texts;
}

void DialogDriver::Poll() {
  if (looking_) return;
  // Guarded, because look may run events that destroy the box. The pointer is then null, and the
  // scripted step stays queued for the next one.
  const QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!dialog || !dialog->isVisible()) return;
  auto* text = dialog->findChild<QLabel*>("Text");
  QStringList buttons;
  for (auto* button : dialog->findChildren<QPushButton*>()) buttons << button->text();
  seen.push_back({dialog->windowTitle(), text ? text->text() : QString(),
                  dialog->findChild<QWidget*>("Icon") != nullptr, buttons, dialog->width()});
  if (look) {
    looking_ = true;
    look(dialog);
    looking_ = false;
    if (!dialog) return;
  }
  if (script_.empty()) {
    ++unexpected;
    dialog->done(0);
    return;
  }
  // Copied and popped before it runs: act may open another box, which must find the following step
  // at the front.
  const Step step = script_.front();
  script_.pop_front();
  if (step.act) return step.act(dialog);
  Answer(dialog, step.reply);
}

void DialogDriver::Answer(QDialog* dialog, Reply reply) {
  // By the button's object name, which stays the same whatever language its caption is in.
  auto click = [dialog](const QString& name) {
    if (auto* button = dialog->findChild<QPushButton*>(name)) {
      return QTest::mouseClick(button, Qt::LeftButton);
    }
    dialog->done(0);  // no such button: close it, the test sees the wrong result
  };
  switch (reply) {
    case Reply::Ok:
      return click("OK");
    case Reply::Yes:
      return click("&Yes");
    case Reply::No:
      return click("&No");
    case Reply::Enter:
      return QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog,
                             Qt::Key_Return);
    case Reply::Escape:
      return QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog,
                             Qt::Key_Escape);
    case Reply::CloseButton:
      dialog->close();
      return;
  }
}
