// The registration page: eight labelled fields, the three buttons and the summary view.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "platform/form.h"

class TForm10 : public TForm {
 public:
  TForm10();

  // The summary's lines as memo1 displays them, wrapped at its width.
  std::vector<std::string> SummaryDisplayLines();

  QFrame* Panel1 = nullptr;
  QMenu* PopupMenu1 = nullptr;
  std::array<QLabel*, kRegFieldCount> Labels{};    // Label1 to Label8
  std::array<QLineEdit*, kRegFieldCount> Edits{};  // Edit1 to Edit8
  QPlainTextEdit* memo1 = nullptr;
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button7 = nullptr;

  void Button1Click();
  void Button2Click();
  void N1Click();
  void Button7Click();

 protected:
  // Fields and summary show their state values.
  void SyncControls() override;
  void CreateControls() override;
  // A close request from the desktop leaves the page; the club selector stays as it is.
  void closeEvent(QCloseEvent* event) override;
};
