#pragma once

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QMenu>
#include <QStringList>
#include <memory>
#include <optional>

#include "dialog_driver.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit7.h"
#include "windows/Unit8.h"
#include "windows/desk.h"
#include "windows/forms.h"
#include "windows/run.h"

// A fresh run of the program for every test, with its main window shown, and a driver that
// answers the boxes the test expects.
class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The captions of the program's shown windows, main window first.
  static QStringList ShownWindows();
  // The page windows that are shown, by caption.
  static QStringList ShownPages();

  static void Click(QAbstractButton* button);
  // A press on the main window's title bar, as the window manager takes it: the main window
  // comes in front with the keyboard, before any page shown.
  static void PressOnMainWindowsTitleBar();
  // Opens the menu bar's entries along the path and clicks the last, like a user with a mouse.
  static void ClickMenu(const QStringList& path);
  // A right click on the widget at its centre, delivered as the window system delivers it; the
  // context menu that opens is returned, or nullptr.
  static QMenu* RightClick(QWidget* widget, QPoint at = {});
  static void ClickMenuItem(QMenu* menu, const QString& caption);
  // The names of the controls Tab visits, starting at first.
  static QStringList TabOrder(QWidget* first, int count);
  // Replaces the text of an edit field or text view as typing would.
  static void Type(QWidget* field, const QString& text);

  std::unique_ptr<DialogDriver> dialogs;
  std::unique_ptr<TClubdeskRun> run;
};
