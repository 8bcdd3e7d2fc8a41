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

  // Fields and summary show their state values.
  void Sync();
  // The summary's lines as memo1 displays them, wrapped at its width.
  std::vector<std::string> SummaryDisplayLines();

  QFrame* Panel1;
  QMenu* PopupMenu1;
  std::array<QLabel*, kRegFieldCount> Labels;    // Label1 to Label8
  std::array<QLineEdit*, kRegFieldCount> Edits;  // Edit1 to Edit8
  QPlainTextEdit* memo1;
  QPushButton* Button1;
  QPushButton* Button2;
  QPushButton* Button7;

  void Button1Click();
  void Button2Click();
  void N1Click();
  void Button7Click();

 protected:
  // A close request from the desktop leaves the page; the club selector stays as it is.
  void closeEvent(QCloseEvent* event) override;
};
