// The club selector beside the main window: one radio group, one item per club.
#pragma once

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <array>

#include "core/catalogue.h"
#include "platform/form.h"

class TForm12 : public TForm {
 public:
  TForm12();

  QGroupBox* RadioGroup1 = nullptr;
  std::array<QRadioButton*, kClubCount> Items{};

  // Runs only when the pick changes; a click on the checked item does nothing.
  void RadioGroup1Click();

 protected:
  // The checked item follows SelectorIndex.
  void SyncControls() override;
  void CreateControls() override;
  // A close request from the desktop hides the selector; the page stays.
  void closeEvent(QCloseEvent* event) override;

 private:
  QButtonGroup* group_ = nullptr;
};
