// Work done ahead of the user, once the program has shown its first frame: steps run one per
// turn of the event loop, so that an input arriving meanwhile waits for one step at most.
#pragma once

#include <QObject>
#include <deque>
#include <functional>

class QWidget;

class TIdleWork : public QObject {
 public:
  // The steps start after `window` has painted its first frame. The work deletes itself when
  // done, or with the window.
  TIdleWork(QWidget* window, std::deque<std::function<void()>> steps);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Start();
  void Next();

  std::deque<std::function<void()>> steps_;
  bool started_ = false;
};

// Whether work started on the window is still waiting for idle time.
bool HasIdleWork(const QWidget* window);

// Draws a control once where nobody sees it, so that what drawing it needs the first time
// (its code, glyphs and pictures, the style's helpers) is ready before it is first shown.
// Nothing of the control changes.
void DrawUnseen(QWidget* control);

// The same for one band of a hidden window's rows, drawn into the window's own buffer without
// showing it. Making that buffer and having the system hand over its memory take about as long
// as all the drawing (Qt gives each window its own shared-memory buffer on X11), so a window
// drawn band by band then opens the first time as fast as later. The buffer is kept, as it is
// once the window has been shown.
void DrawWindowBandUnseen(QWidget* window, int top, int height);
