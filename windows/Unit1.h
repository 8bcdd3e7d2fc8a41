// The main window: club list with info and next-match buttons, seven info views, the three big
// buttons, the main menu through which every page is reached, and the context menu to leave.
#pragma once

#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <optional>

#include "core/catalogue.h"
#include "platform/form.h"

class TForm1 : public TForm {
 public:
  TForm1();

  QMenuBar* MainMenu1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  QWidget* ClientArea = nullptr;  // below the menu bar; every position is relative to it
  QFrame* Panel1 = nullptr;
  QListWidget* ListBox2 = nullptr;
  std::array<QPushButton*, kClubCount> InfoButtons{};       // Button1 to Button7
  std::array<QPushButton*, kClubCount> NextMatchButtons{};  // Button10 to Button16
  // Memo1 to Memo7, each made when first shown (nullptr until then).
  std::array<QPlainTextEdit*, kInfoTextCount> Memos{};
  QPlainTextEdit* InfoView(int text);
  QPushButton* Button8 = nullptr;
  QPushButton* Button9 = nullptr;
  QPushButton* Button17 = nullptr;

  // Button1Click to Button7Click
  void InfoButtonClick(int row);
  // Button10Click to Button16Click; also the club items of the menu "Отбори"
  void NextMatchClick(int row);
  void Button8Click();
  void Button9Click();
  void Button17Click();
  void N6Click();
  void N5Click();
  void N11Click();
  void N3Click();
  void N4Click();
  void N12Click();

 protected:
  // A main window without controls, to be made part by part with the calls below, in the order
  // TForm1() makes them: the start-up benchmark measures what each part adds.
  struct TEmpty {};
  explicit TForm1(TEmpty);
  void AskFrame();          // the frame the window manager will draw, asked for
  void CreateMenus();       // the menu bar and the context menu
  void CreateClientArea();  // everything below the menu bar lies on it
  void CreatePanel();       // the raised panel around the club list
  void CreateClubList();    // the club list, in its large bold face
  void CreateRowButtons();  // each club's info and next-match buttons
  void CreateBigButtons();  // the three large buttons
  void FinishControls();    // the layout, the focus, the icon name, the frame followed

  // The info views follow InfoShown.
  void SyncControls() override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 public:
  void setVisible(bool visible) override;

 private:
  int MenuBarHeight() const;
  void PlaceClientArea();
  void FitFrame(QMargins frame);
  bool LeftAsFitted(QMargins newFrame) const;

  std::optional<QMargins> fittedFrame_;  // the frame the window was last sized for
};
