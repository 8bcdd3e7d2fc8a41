/*
 * Watches the whole application for dialogs and answers each with a random button, key or close
 * event. The event filter queues Answer, which notes the box in seen_ and plays the reply; Take
 * then hands the list over and empties it. Poll is the slower second path, and both paths count in
 * `forced` whatever they had to close themselves.
 */
#include "box_answerer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QWindow>

BoxAnswerer::BoxAnswerer(std::mt19937_64& random) : random_(random) {
  qApp->installEventFilter(this);
  // Only a box the filter missed, or one its reply left open, is still there on two polls.
  fallback_.setInterval(500);
  connect(&fallback_, &QTimer::timeout, this, &BoxAnswerer::Poll);
  fallback_.start();
}

BoxAnswerer::~BoxAnswerer() {
  qApp->removeEventFilter(this);
}

std::vector<BoxAnswerer::Box> BoxAnswerer::Take() {
  std::vector<Box> boxes;
  boxes.swap(seen_);
  return boxes;
}

const char* BoxAnswerer::Name(Reply reply) {
  switch (reply) {
    case Reply::OkButton:
      return "OK";
    case Reply::YesButton:
      return "Yes";
    case Reply::NoButton:
      return "No";
    case Reply::Enter:
      return "Enter";
    case Reply::Escape:
      return "Esc";
    case Reply::TitleBarClose:
      return "title bar close";
  }
  return "?";
}

bool BoxAnswerer::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Show) {
    if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
      // The QPointer turns null if the dialog is destroyed before the queued call runs, and Answer
      // then drops it without a record.
      QMetaObject::invokeMethod(
          this, [this, box = QPointer<QDialog>(dialog)] { Answer(box); }, Qt::QueuedConnection);
    }
  }
  return false;
}

void BoxAnswerer::Answer(QDialog* dialog) {
  if (!dialog || !dialog->isVisible()) return;
  QPushButton* ok = dialog->findChild<QPushButton*>("OK");
  QPushButton* yes = dialog->findChild<QPushButton*>("&Yes");
  QPushButton* no = dialog->findChild<QPushButton*>("&No");
  const auto* text = dialog->findChild<QLabel*>("Text");
  Box box{text ? text->text() : QString(), dialog->findChild<QWidget*>("Icon") != nullptr,
          yes != nullptr, Reply::Escape};
  const std::vector<Reply> replies =
      box.question
          ? std::vector{Reply::YesButton, Reply::NoButton, Reply::Enter, Reply::Escape,
                        Reply::TitleBarClose}
          : std::vector{Reply::OkButton, Reply::Enter, Reply::Escape, Reply::TitleBarClose};
  // The generator belongs to the caller, so each box answered shifts the caller's later picks. A
  // seed replays the same run as long as the boxes come in the same order.
  box.reply = replies[random_() % replies.size()];
  // Recorded before the reply is played, so a further box that the reply brings up comes after
  // this one.
  seen_.push_back(box);

  // The reply may delete the dialog, so it is looked at afterwards through this pointer alone.
  const QPointer<QDialog> alive(dialog);
  auto click = [](QPushButton* button) {
    if (button) QTest::mouseClick(button, Qt::LeftButton);
  };
  QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
  switch (box.reply) {
    case Reply::OkButton:
      click(ok);
      break;
    case Reply::YesButton:
      click(yes);
      break;
    case Reply::NoButton:
      click(no);
      break;
    case Reply::Enter:
      QTest::keyClick(focus, Qt::Key_Return);
      break;
    case Reply::Escape:
      QTest::keyClick(focus, Qt::Key_Escape);
      break;
    case Reply::TitleBarClose: {
      // What the window system sends when the title bar's close button is pressed.
      QCloseEvent close;
      QApplication::sendEvent(dialog->windowHandle(), &close);
      break;
    }
  }
  if (alive && alive->isVisible()) {
    ++forced;
    alive->done(0);
  }
}

void BoxAnswerer::Poll() {
  auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  // A dialog met for the first time is just remembered; the next poll, 500 ms later, closes it if
  // it is still the active one.
  if (!dialog || !dialog->isVisible() || dialog != stillOpen_) {
    stillOpen_ = dialog;
    return;
  }
  ++forced;
  dialog->done(0);
}
