/*
 * Lets the user pick a club by radio button and keeps the pick in AppState().SelectorIndex. A pick
 * is stored first and then passed on to SelectClub; SyncControls goes the other way, from state to
 * buttons.
 */
#include "windows/Unit12.h"

#include <QCloseEvent>

#include "core/navigation.h"
#include "platform/controls.h"
#include "windows/desk.h"

namespace {

constexpr std::array<const char*, kClubCount> kItems = {
    "Дунав (Русе)",    "ЦСКА", "Левски ", "Arsenal", "Liverpool", "Manchester United",
    "Бенковски (Бяла)"};

// Items share the group's height below its caption, one column.
constexpr int kCaptionHeight = 15;
constexpr int kItemHeight = 29;

// An item is picked by a click anywhere on its row, not only on its circle and caption.
class TRadioItem : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  bool hitButton(const QPoint& at) const override { return rect().contains(at); }
};

}  // namespace

TForm12::TForm12() : TForm("Form12", {31, 133, 152, 244}, TFrame::Borderless) {}

void TForm12::CreateControls() {
  RadioGroup1 = NewGroupBox(this, "RadioGroup1", "отбори", {8, 8, 129, 225});
  group_ = new QButtonGroup(this);
  for (int i = 0; i < kClubCount; ++i) {
    auto* item = new TRadioItem(kItems[i], RadioGroup1);
    item->setObjectName(QString("Item%1").arg(i));
    // Each 17-pixel item is centred in its 29-pixel row: the first top is 15 + 0 + 6 = 21, the
    // seventh 15 + 174 + 6 = 195.
    item->setGeometry(5, kCaptionHeight + i * kItemHeight + (kItemHeight - 17) / 2, 121, 17);
    DeferContextMenu(item);
    group_->addButton(item, i);
    Items[i] = item;
  }
  // A new pick toggles two buttons, the old one off and the new one on; the off signal is dropped
  // so that the club is selected once.
  connect(group_, &QButtonGroup::idToggled, this, [this](int index, bool checked) {
    if (!checked) return;
    AppState().SelectorIndex = index;
    RadioGroup1Click();
  });
}

void TForm12::SyncControls() {
  const int index = AppState().SelectorIndex;
  if (index < 0 || Items[index]->isChecked()) return;
  // Without this, showing the state would count as a pick and run SelectClub again.
  const QSignalBlocker quiet(group_);
  Items[index]->setChecked(true);
}

void TForm12::RadioGroup1Click() {
  // The index counts from 0 and clubs from 1: "ЦСКА" has index 1 and is club 2.
  Act([] { SelectClub(AppState(), AppState().SelectorIndex + 1); });
}

void TForm12::closeEvent(QCloseEvent* event) {
  CloseThrough(event, CloseSelector);
}
