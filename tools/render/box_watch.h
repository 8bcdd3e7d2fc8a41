// Nothing on the way through the windows should ask the user anything. A box that appears all
// the same would block the run, so it is read and closed at once, and the run reports it.
#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

class TBoxWatch : public QObject {
 public:
  TBoxWatch();

  // Throws TRenderError naming the texts of the boxes that came up so far.
  void RequireNone() const;

 private:
  void CloseModalBox();

  QTimer timer_;
  QStringList texts_;
};
