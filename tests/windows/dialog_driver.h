#pragma once

#include <QDialog>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <deque>
#include <functional>
#include <vector>

// Answers the program's modal boxes as a user would, from a script. A box nobody expected is
// closed and counted, so a test never hangs on one.
class DialogDriver : public QObject {
 public:
  enum class Reply { Ok, Yes, No, Enter, Escape, CloseButton };

  struct Seen {
    QString title;
    QString text;
    bool errorIcon;
    QStringList buttons;  // their captions, in order
    int width;
  };

  DialogDriver();

  void Expect(Reply reply) { script_.push_back({reply, {}}); }
  // The next box is handed to act, which does what a user does with it, its answer too.
  void Expect(std::function<void(QDialog*)> act) { script_.push_back({{}, std::move(act)}); }

  // Looks at each box while it is open, before it is answered. It may wait for events: the box
  // is not polled again meanwhile.
  std::function<void(QDialog*)> look;

  std::vector<Seen> seen;
  int unexpected = 0;
  // Every scripted reply was used and no other box came up.
  bool Done() const { return script_.empty() && unexpected == 0; }
  // The texts of the boxes seen, in order.
  QStringList Texts() const;

 private:
  void Poll();
  void Answer(QDialog* dialog, Reply reply);

  struct Step {
    Reply reply;
    std::function<void(QDialog*)> act;
  };
  QTimer timer_;
  std::deque<Step> script_;
  bool looking_ = false;
};
