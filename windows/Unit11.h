// The bill: a copy of the registration summary, the ticket list and, once asked for, the total.
#pragma once

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/form.h"
#include "platform/list_box.h"

class TForm11 : public TForm {
 public:
  TForm11();

  QPlainTextEdit* Memo1 = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  TListBox* ListBox1 = nullptr;  // the bought tickets
  QPushButton* Button1 = nullptr;
  QLineEdit* Edit1 = nullptr;

  void Button1Click();

 protected:
  // Copy, list and total show their state values; the total is shown only when revealed.
  void SyncControls() override;
  void CreateControls() override;
  // A close request from the desktop leaves the page; the club selector stays as it is.
  void closeEvent(QCloseEvent* event) override;
};
