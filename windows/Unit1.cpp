#include "windows/Unit1.h"

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QWindowStateChangeEvent>

#include "core/navigation.h"
#include "platform/accessible.h"
#include "platform/announce.h"
#include "platform/app_title.h"
#include "platform/controls.h"
#include "platform/fonts.h"
#include "platform/text.h"
#include "platform/window_manager.h"
#include "windows/desk.h"
#include "windows/together.h"
#include "windows/forms.h"

namespace {

// The window's frame goes here, this big, where the window manager allows, counted from the
// primary monitor's corner.
constexpr QRect kOuter(190, 133, 783, 577);
// The controls lie this far below the menu bar (the panel and the info views).
constexpr int kControlsTop = 16;

QRect Outer() {
  return kOuter.translated(ScreenOrigin());
}
// How long the first show waits for the window manager to tell the frame: most answer within
// milliseconds, and one that never does only delays the start by this much.
constexpr std::chrono::milliseconds kFrameWait(1000);

QRect ClientPlace(QMargins frame) {
  return Outer().marginsRemoved(frame);
}

constexpr int kRowStep = 24;
int RowTop(int row) {
  return 24 + kRowStep * (row - 1);
}

QString InfoText(int text) {
  QStringList lines;
  for (const auto& line : InfoTextLines(text)) lines << QString::fromStdString(line);
  return lines.join(u'\n');
}

QString ClubName(int row) {
  return ToQString(ClubRow(row).Name);
}

// The club whose "Инфо" shows the text: Arsenal's and Liverpool's texts are crossed over.
int RowShowing(int text) {
  int row = 1;
  while (ClubRow(row).InfoText != text) ++row;
  return row;
}

// What a reader says when a view is shown: the club, and the view's first paragraph, as an
// eye takes it in at a glance. The rest is read in the view, the next stop of Tab.
QString InfoNews(const QPlainTextEdit* view) {
  const QString firstParagraph =
      view->toPlainText().section(QStringLiteral("\n\n"), 0, 0).simplified();
  return view->accessibleName() + ": " + firstParagraph;
}

}  // namespace

TForm1::TForm1() : TForm1(TEmpty{}) {
  AskFrame();
  // Creation order is the keyboard order.
  CreateMenus();
  CreateClientArea();
  CreatePanel();
  CreateClubList();
  CreateRowButtons();
  CreateBigButtons();
  FinishControls();
}

TForm1::TForm1(TEmpty) : TForm("Form1", kOuter, TFrame::Sizeable) {}

void TForm1::CreateClientArea() {
  ClientArea = new QWidget(this);
  ClientArea->setObjectName("ClientArea");
  // A right click anywhere in the client area, controls included, opens the context menu.
  ClientArea->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ClientArea, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(ClientArea->mapToGlobal(at)); });
}

void TForm1::CreateBigButtons() {
  Button8 = NewButton(ClientArea, "Button8", "Мачове", {8, 240, 97, 33});
  Button9 = NewButton(ClientArea, "Button9", "Към регистрация", {112, 240, 105, 33});
  Button17 = NewButton(ClientArea, "Button17", "Разходи", {224, 240, 105, 33});
  connect(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
  connect(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
  connect(Button17, &QPushButton::clicked, this, &TForm1::Button17Click);
}

// Asked before anything else, the window manager answers while the controls and the other
// windows are made, and the first show finds the answer there instead of waiting for it.
void TForm1::AskFrame() {
  AskFrameExtents(this);
}

void TForm1::FinishControls() {
  PlaceClientArea();
  ListBox2->setFocus();
  EnsureControls();  // the main window is always shown: its controls are made above, at once
  // Stands for the program where the desktop shows it iconified, under the title "Form1".
  SetIconName(this, ApplicationTitle());
  SetDesktopEntry(this, QGuiApplication::desktopFileName());
  WatchFrameExtents(this, [this](QMargins frame) { FitFrame(frame); });
}

void TForm1::CreateMenus() {
  MainMenu1 = NewMenuBar(this, "MainMenu1");
  auto addItem = [this](QWidget* menu, const char* name, const QString& caption, auto handler) {
    auto* item = new QAction(caption, menu);
    item->setObjectName(name);
    menu->addAction(item);
    connect(item, &QAction::triggered, this, handler);
  };
  QMenu* n1 = MainMenu1->addMenu("начало");
  n1->setObjectName("N1");
  addItem(n1, "N6", "Начало", [this] { N6Click(); });
  addItem(n1, "N5", "текущи мачове", [this] { N5Click(); });
  addItem(MainMenu1, "N11", "Регистрация", [this] { N11Click(); });
  QMenu* n2 = MainMenu1->addMenu("Отбори");
  n2->setObjectName("N2");
  const struct {
    const char* name;
    const char* caption;
  } clubs[kClubCount] = {{"N7", "Дунав"},
                         {"N8", "ЦСКА"},
                         {"N9", "Левски"},
                         {"Arsenal1", "Arsenal"},
                         {"Liverpool1", "Liverpool"},
                         {"Manunited1", "Man united"},
                         {"N10", "Бенковски"}};
  for (int row = 1; row <= kClubCount; ++row) {
    addItem(n2, clubs[row - 1].name, clubs[row - 1].caption, [this, row] { NextMatchClick(row); });
  }
  addItem(MainMenu1, "N3", "Разходи", [this] { N3Click(); });
  addItem(MainMenu1, "N4", "Изход", [this] { N4Click(); });

  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  addItem(PopupMenu1, "N12", "изход", [this] { N12Click(); });
}

void TForm1::CreatePanel() {
  Panel1 = NewPanel(ClientArea, "Panel1", {8, 16, 321, 217});
  auto* caption = new QLabel("Panel1", Panel1);  // lies under the list, as it always has
  caption->setGeometry(Panel1->rect());
  caption->setAlignment(Qt::AlignCenter);
}

void TForm1::CreateClubList() {
  ListBox2 = new QListWidget(Panel1);
  ListBox2->setObjectName("ListBox2");
  ListBox2->setAccessibleName("Отбори");
  ListBox2->setGeometry(48, 16, 193, 177);
  ListBox2->setFont(PixelFont("MS Sans Serif", 19, true));
  ListBox2->setUniformItemSizes(true);
  ReadCurrentItemOnFocus(ListBox2, [this] { return ListBox2->currentIndex().row(); });
  DeferContextMenu(ListBox2);
  DeferContextMenu(ListBox2->viewport());
  for (const auto& club : ClubRows) {
    auto* item = new QListWidgetItem(ToQString(club.Name), ListBox2);
    item->setSizeHint(QSize(0, kRowStep));
  }
}

void TForm1::CreateRowButtons() {
  for (int row = 1; row <= kClubCount; ++row) {
    const std::string info = "Button" + std::to_string(row);
    InfoButtons[row - 1] = NewButton(Panel1, info.c_str(), "Инфо", {8, RowTop(row), 33, 17});
    // Seven buttons share a caption; a reader hears which club each is for.
    InfoButtons[row - 1]->setAccessibleName("Инфо, " + ClubName(row));
    connect(InfoButtons[row - 1], &QPushButton::clicked, this,
            [this, row] { InfoButtonClick(row); });
  }
  for (int row = 1; row <= kClubCount; ++row) {
    const std::string next = "Button" + std::to_string(row + 9);
    NextMatchButtons[row - 1] =
        NewButton(Panel1, next.c_str(), "следващ мач", {240, RowTop(row), 73, 17});
    NextMatchButtons[row - 1]->setAccessibleName("следващ мач, " + ClubName(row));
    connect(NextMatchButtons[row - 1], &QPushButton::clicked, this,
            [this, row] { NextMatchClick(row); });
  }
}

// An info view is made the first time it is shown: hidden, it is nothing the user could see or
// reach, and the start-up stays light.
QPlainTextEdit* TForm1::InfoView(int text) {
  QPlainTextEdit*& memo = Memos[text - 1];
  if (memo) return memo;
  const std::string name = "Memo" + std::to_string(text);
  memo = NewMemo(ClientArea, name.c_str(), {336, 16, 401, 417});
  memo->setPlainText(InfoText(text));
  // Named after the club whose "Инфо" shows it, as the user reached it.
  memo->setAccessibleName(ClubName(RowShowing(text)));
  // In the keyboard order the views stand in their own order, after the club list's buttons.
  QWidget* before = NextMatchButtons.back();
  for (int earlier = 1; earlier < text; ++earlier) {
    if (Memos[earlier - 1]) before = Memos[earlier - 1];
  }
  setTabOrder(before, memo);
  return memo;
}

void TForm1::SyncControls() {
  const int shown = AppState().InfoShown;
  for (int text = 1; text <= kInfoTextCount; ++text) {
    if (text == shown) {
      InfoView(text)->show();
    } else if (Memos[text - 1]) {
      Memos[text - 1]->hide();
    }
  }
}

int TForm1::MenuBarHeight() const {
  return MainMenu1->sizeHint().height();
}

void TForm1::PlaceClientArea() {
  MainMenu1->setGeometry(0, 0, width(), MenuBarHeight());
  ClientArea->setGeometry(0, MenuBarHeight(), width(), height() - MenuBarHeight());
}

void TForm1::resizeEvent(QResizeEvent* event) {
  TForm::resizeEvent(event);
  PlaceClientArea();
}

void TForm1::changeEvent(QEvent* event) {
  TForm::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) {
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    FollowMainWindowsState(change->oldState() & Qt::WindowMinimized);
  }
}

// The frame is fitted before the window first appears, so it never changes size on screen.
void TForm1::setVisible(bool visible) {
  if (visible && !isVisible() && !fittedFrame_) {
    if (auto frame = FrameExtents(this, kFrameWait)) FitFrame(*frame);
  }
  TForm::setVisible(visible);
}

// Places and sizes the window so that it and the window manager's frame take the outer place,
// and keeps the pages off the menu bar. A window manager that changes the frame later (or tells
// it only once the window is up) has it fitted again, as long as the window is where and as the
// program left it; once the user has moved, resized or maximised it, its place is theirs.
void TForm1::FitFrame(QMargins frame) {
  if (frame == fittedFrame_ || windowState() != Qt::WindowNoState) return;
  if (fittedFrame_ && !LeftAsFitted(frame)) return;
  fittedFrame_ = frame;
  // The client area's own place: Qt's idea of the frame may be older than the window manager's.
  setGeometry(ClientPlace(frame));
  const int menuBarBottom = Outer().top() + frame.top() + MenuBarHeight();
  PlacePagesBetween(menuBarBottom, menuBarBottom + kControlsTop);
}

// Where the program put the window, seen before or after the window manager has put its new
// frame around it: the client may already have moved by the change of the frame, its corner
// still where it was. Either order of the window manager's two messages is the program's place.
bool TForm1::LeftAsFitted(QMargins newFrame) const {
  const QRect fitted = ClientPlace(*fittedFrame_);
  const QRect shifted(Outer().topLeft() + QPoint(newFrame.left(), newFrame.top()), fitted.size());
  return geometry() == fitted || geometry() == shifted;
}

void TForm1::InfoButtonClick(int row) {
  if (Act([row] { ShowInfo(AppState(), row); })) {
    Announce(InfoButtons[row - 1], [this] { return InfoNews(InfoView(AppState().InfoShown)); });
  }
}
void TForm1::NextMatchClick(int row) {
  Act([row] { OpenClubPage(AppState(), row); });
}
void TForm1::Button8Click() {
  Act([] { ShowMatches(AppState()); });
}
void TForm1::Button9Click() {
  Act([] { OpenRegistration(AppState()); });
}
void TForm1::Button17Click() {
  Act([] { OpenExpenses(AppState(), Platform(), false); });
}
void TForm1::N6Click() {
  Act([] { GoHome(AppState()); });
}
void TForm1::N5Click() {
  Act([] { ShowMatches(AppState()); });
}
void TForm1::N11Click() {
  Act([] { OpenRegistration(AppState()); });
}
void TForm1::N3Click() {
  Act([] { OpenExpenses(AppState(), Platform(), true); });
}
void TForm1::N4Click() {
  Act([] { RequestExit(Platform()); });
}
void TForm1::N12Click() {
  Act([] { RequestExit(Platform()); });
}
