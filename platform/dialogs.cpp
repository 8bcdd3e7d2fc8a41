#include "platform/dialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/acted_in.h"
#include "platform/app_title.h"
#include "platform/menu_bar_key.h"
#include "platform/window_manager.h"

namespace {

// Where no window of the program shows the window manager's title bar (no window manager yet,
// Qt's offscreen platform), metacity's is assumed, the tallest of docs/desktops.md.
constexpr int kTallestTitleBar = 42;

// Every window manager of docs/desktops.md gives a box the title bar it gives the main window.
int TitleBarHeight() {
  int tallest = 0;
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (!window->isVisible()) continue;
    if (const auto frame = FrameExtents(window, std::chrono::milliseconds(0))) {
      tallest = std::max(tallest, frame->top());
    }
  }
  return tallest > 0 ? tallest : kTallestTitleBar;
}

struct TButtonSpec {
  const char* caption;  // as Qt writes it for its own buttons; also the button's object name
  TModalResult result;
};

// A box's icon, drawn each time it is painted for the pixel density it is painted at: as sharp
// as the text beside it on any screen, also after the box moves to a screen of another scale. A
// pixmap made once would be made for the densest screen, shrunk on any other and never remade.
class TBoxIcon : public QWidget {
 public:
  TBoxIcon(const QIcon& icon, QWidget* parent) : QWidget(parent), icon_(icon) {
    setFixedSize(32, 32);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    icon_.paint(&painter, rect());
  }

 private:
  QIcon icon_;
};

class TMessageDialog : public QDialog {
 public:
  TMessageDialog(const QString& text, bool errorIcon, const std::vector<TButtonSpec>& buttons,
                 TModalResult escapeResult, QWidget* owner)
      : escapeResult_(escapeResult), owner_(owner) {
    setObjectName("MessageDialog");
    setWindowTitle(ApplicationTitle());
    setModal(true);
    // No minimize button: a box minimized out of sight would leave the program waiting for an
    // answer nobody can find.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* column = new QVBoxLayout(this);
    column->setSizeConstraint(QLayout::SetFixedSize);
    auto* line = new QHBoxLayout;
    line->setSpacing(16);
    if (errorIcon) {
      auto* icon = new TBoxIcon(style()->standardIcon(QStyle::SP_MessageBoxCritical), this);
      icon->setObjectName("Icon");
      line->addWidget(icon, 0, Qt::AlignTop);
    }
    auto* label = new QLabel(this);
    label->setObjectName("Text");
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    line->addWidget(label);
    // In a box made wider for its title the text, with the icon before it, keeps to the middle,
    // over the buttons.
    column->addLayout(line);
    column->setAlignment(line, Qt::AlignHCenter);
    auto* box = new QDialogButtonBox(this);
    box->setCenterButtons(true);
    for (const auto& spec : buttons) {
      // Qt's own caption for the standard button, in the user's language where Qt has one.
      auto* button = box->addButton(QCoreApplication::translate("QPlatformTheme", spec.caption),
                                    QDialogButtonBox::ActionRole);
      button->setObjectName(spec.caption);
      button->setAutoDefault(true);
      if (&spec == &buttons.front()) button->setDefault(true);
      const TModalResult result = spec.result;
      connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    }
    column->addWidget(box);
  }

  TModalResult Run() {
    // The buttons' row spans the box: its least width makes the box wide enough for its title.
    const QMargins margins = layout()->contentsMargins();
    findChild<QDialogButtonBox*>()->setMinimumWidth(
        BoxWidthForTitle(windowTitle(), TitleBarHeight()) - margins.left() - margins.right());
    adjustSize();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
      move(screen->geometry().center() - rect().center());
    }
    return static_cast<TModalResult>(exec());
  }

 protected:
  // Every answer comes here. The keyboard goes back to the owner before the box's window goes,
  // so no other window has it even for a moment.
  void done(int result) override {
    if (owner_ && isActiveWindow()) HandKeyboardOver(owner_);
    QDialog::done(result);
  }
  // Esc comes here.
  void reject() override { done(escapeResult_); }
  // The title bar's close button answers nothing.
  void closeEvent(QCloseEvent* event) override {
    done(mrNone);
    event->accept();
  }

 private:
  TModalResult escapeResult_;
  QPointer<QWidget> owner_;  // the window the box came over
};

// Window managers differ in where the keyboard goes when a box leaves: some pass it to the main
// window even from a box over a page. The box hands it to the window it came over as it goes,
// and that window is made active again, its focus on the control that had it.
TModalResult RunBox(const QString& text, bool errorIcon, const std::vector<TButtonSpec>& buttons,
                    TModalResult escapeResult) {
  // The window the user acted in, though the window system may not have made it active yet.
  const QPointer<QWidget> owner = WindowActedIn();
  LeaveMenuBarKeyboard(owner);
  const TModalResult result = TMessageDialog(text, errorIcon, buttons, escapeResult, owner).Run();
  // The window the user acted in stays in front of the program's others, whichever the window
  // manager raised as the box went.
  if (owner && owner->isVisible()) {
    owner->raise();
    owner->activateWindow();
  }
  return result;
}

}  // namespace

void ShowMessage(const QString& text) {
  RunBox(text, false, {{"OK", mrOk}}, mrOk);
}

TModalResult AskYesNo(const QString& text) {
  return RunBox(text, false, {{"&Yes", mrYes}, {"&No", mrNo}}, mrNo);
}

void ShowErrorBox(const QString& text) {
  RunBox(text, true, {{"OK", mrOk}}, mrOk);
}

int BoxWidthForTitle(const QString& title, int titleBarHeight) {
  constexpr int kSquares = 4;
  // The most measured beside a box's title (docs/desktops.md): 129 px, KDE's Breeze on Debian
  // 12, its icon, two buttons and their margins; openbox's title bar, though short, keeps 111.
  constexpr int kMostBesideTitle = 130;
  QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  font.setBold(true);
  QFont least = font;
  least.setPointSizeF(11);
  const int text = std::max(QFontMetrics(font).horizontalAdvance(title),
                            QFontMetrics(least).horizontalAdvance(title));
  return text + std::max(kMostBesideTitle, kSquares * titleBarHeight);
}
