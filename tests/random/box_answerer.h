// Answers every modal box the program shows, at once and with a random reply, and remembers
// what it saw. The answer is queued the moment a box is shown, so it runs as soon as the box's
// own event loop starts: no polling delay, and no box is ever left open.
#pragma once

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <random>
#include <vector>

class BoxAnswerer : public QObject {
 public:
  enum class Reply { OkButton, YesButton, NoButton, Enter, Escape, TitleBarClose };

  struct Box {
    QString text;
    bool errorIcon;
    bool question;  // Yes and No, rather than OK
    Reply reply;
  };

  explicit BoxAnswerer(std::mt19937_64& random);
  ~BoxAnswerer() override;

  // The boxes answered since the last call, in order.
  std::vector<Box> Take();
  // A box that its reply did not close, or that was found only by the fallback poll: the driver
  // had to close it by force.
  int forced = 0;

  static const char* Name(Reply reply);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Answer(QDialog* dialog);
  void Poll();

  std::mt19937_64& random_;
  std::vector<Box> seen_;
  QTimer fallback_;
  QPointer<QDialog> stillOpen_;  // the box the last poll found
};
