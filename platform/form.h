#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// A window of the program: top-level with no parent and no owner, at a fixed screen place, and
// carrying its caption even where no title bar shows it. Its controls sit at fixed positions.
class TForm : public QWidget {
 public:
  enum class TFrame { Sizeable, Borderless };

  // client: the client area's screen position and size (for a framed window, its size only;
  // the frame goes at the screen position).
  TForm(const QString& caption, QRect client, TFrame frame);

  // Showing a hidden window brings it in front and makes it active; showing a shown window or
  // hiding a hidden one changes nothing.
  void SetShown(bool shown);
};
