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
  // the frame goes at the screen position), counted from the primary monitor's corner.
  TForm(const QString& caption, QRect client, TFrame frame);

  // Showing a hidden window brings it in front and, with `activate`, makes it active; showing a
  // shown window or hiding a hidden one changes nothing.
  void SetShown(bool shown, bool activate = true);

  // A window's controls are built the first time it is shown or asked for them, so a window
  // the user never opens costs the start-up nothing.
  void EnsureControls();
  bool ControlsBuilt() const { return built_; }
  // The controls show what the run's state says; nothing to do before they are built.
  void Sync() {
    if (built_) SyncControls();
  }

  void setVisible(bool visible) override;

  // Where the window's layout puts its client area on the screen.
  QRect LayoutPlace() const { return place_; }

 protected:
  virtual void CreateControls() {}
  virtual void SyncControls() {}

 private:
  const QRect place_;
  const TFrame frame_;
  bool built_ = false;
};
