// The layout and handlers that the six match pages share; each page differs only in its data.
#pragma once

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPushButton>

#include "core/catalogue.h"
#include "platform/form.h"

struct TMatchPageLayout {
  TMatchPage Page;
  int ClientWidth;
  QPoint MatchCaptionAt;  // Label3's place in the group box
  bool HasImage;          // an empty picture area left of the group box
};

class TMatchPageForm : public TForm {
 public:
  explicit TMatchPageForm(const TMatchPageLayout& layout);

  TMatchPage Page() const { return layout_.Page; }

  QGroupBox* GroupBox1 = nullptr;
  QLabel* Label3 = nullptr;  // the match
  QLabel* Label1 = nullptr;  // the price
  QPushButton* Button1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QPushButton* Button7 = nullptr;
  QPushButton* Button2 = nullptr;
  QWidget* Image1 = nullptr;

  void Button1Click();
  void Button7Click();
  void Button2Click();

 protected:
  // The count field shows the page's count text.
  void SyncControls() override;
  void CreateControls() override;
  // A close request from the desktop leaves the page; the club selector stays as it is.
  void closeEvent(QCloseEvent* event) override;

 private:
  TMatchPageLayout layout_;
};
