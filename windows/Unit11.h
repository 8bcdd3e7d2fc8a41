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

  // Copy, list and total show their state values; the total is shown only when revealed.
  void Sync();

  QPlainTextEdit* Memo1;
  QGroupBox* GroupBox1;
  TListBox* ListBox1;  // the bought tickets
  QPushButton* Button1;
  QLineEdit* Edit1;

  void Button1Click();

 protected:
  // A close request from the desktop leaves the page; the club selector stays as it is.
  void closeEvent(QCloseEvent* event) override;
};
