// When each window's paint ends. Qt paints a window in one delivery: an Expose from the window
// system, or the UpdateRequest that an update() posts, sends Paint to every dirty widget and then
// flushes the window's buffer to the screen. The moment such a delivery returns, the frame has
// left the program.
#pragma once

#include <QApplication>
#include <QString>
#include <chrono>
#include <functional>
#include <map>

class QWidget;

class TFrameClock {
 public:
  using Clock = std::chrono::steady_clock;

  struct TPainted {
    QString Name;  // the window's caption when it painted
    bool Box;      // a modal box
    Clock::time_point FirstEnd;
    Clock::time_point LastEnd;
  };

  // Forgets every paint and starts timing from now.
  void Start();
  Clock::time_point Started() const { return started_; }
  // The windows painted since Start, by window. A key may name a window deleted since.
  const std::map<const QWidget*, TPainted>& Painted() const { return painted_; }
  bool HasPainted(const QWidget* window) const { return painted_.contains(window); }
  // The end of the latest paint since Start; Started() when none.
  Clock::time_point LastEnd() const { return lastEnd_; }
  // When the program last had an event to handle, other than the benchmark's own.
  Clock::time_point LastActivity() const { return lastActivity_; }
  // Called with each window at the end of its first paint since Start.
  void OnFirstPaint(std::function<void(QWidget*)> call) { onFirstPaint_ = std::move(call); }

  // Told by the application of every event it has delivered.
  void Delivered(QObject* receiver, const QEvent* event, long paintsBefore, bool benchOwn);
  long Paints() const { return paints_; }

 private:
  void Stamp(QWidget* window);

  Clock::time_point started_ = Clock::now();
  Clock::time_point lastEnd_ = started_;
  Clock::time_point lastActivity_ = started_;
  std::map<const QWidget*, TPainted> painted_;
  std::function<void(QWidget*)> onFirstPaint_;
  long paints_ = 0;
};

// Marks an object of the benchmark's own, whose events are no activity of the program.
void MarkBenchObject(QObject* object);
bool IsBenchObject(const QObject* object);

// The application, telling the clock of every event once its delivery has returned.
class TStampingApplication : public QApplication {
 public:
  TStampingApplication(int& argc, char** argv, TFrameClock& clock)
      : QApplication(argc, argv), clock_(clock) {}

  bool notify(QObject* receiver, QEvent* event) override;

 private:
  TFrameClock& clock_;
};
