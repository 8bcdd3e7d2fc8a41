/*
 * Builds and runs a match page from its layout and the catalogue's texts. Typing goes straight
 * into the page's CountText entry, clicks run one core action each through Act, and SyncControls
 * brings the state back into the field. The entry is picked by Page(), so pages keep separate
 * counts.
 */
#include "windows/match_page.h"

#include <QCloseEvent>

#include "core/navigation.h"
#include "core/purchase.h"
#include "platform/announce.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "windows/desk.h"

// The base class is built before layout_, so its arguments read the layout parameter; Page() would
// read a member not yet set.
TMatchPageForm::TMatchPageForm(const TMatchPageLayout& layout)
    : TForm(ToQString(MatchPageInfo(layout.Page).WindowCaption),
            {195, 185, layout.ClientWidth, 490}, TFrame::Borderless),
      layout_(layout) {}

void TMatchPageForm::CreateControls() {
  const TMatchPageInfo& info = MatchPageInfo(Page());
  const TMatchPageLayout& layout = layout_;
  // Heard with the window's caption when the page opens: what a glance at the page tells.
  setAccessibleDescription(ToQString(info.MatchCaption) + ", " + ToQString(info.PriceCaption));
  // Creation order is the keyboard order.
  GroupBox1 = NewGroupBox(this, "GroupBox1", "Следващ мач", {408, 24, 209, 89});
  Label3 = NewLabel(GroupBox1, "Label3", ToQString(info.MatchCaption), layout.MatchCaptionAt);
  Label1 = NewLabel(GroupBox1, "Label1", ToQString(info.PriceCaption), {56, 48});
  Button1 = NewButton(GroupBox1, "Button1", "Купи билет", {8, 64, 161, 17});
  Edit1 = NewEdit(GroupBox1, "Edit1", {176, 64, 25, 21});
  Edit1->setAccessibleName("Брой билети");
  Button7 = NewButton(this, "Button7", "Към Начало", {408, 120, 209, 65});
  Button2 = NewButton(this, "Button2", "Разходи", {408, 192, 209, 57});
  // Image1 stays nullptr on pages without a picture area, so test it before use.
  if (layout.HasImage) {
    Image1 = new QWidget(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(32, 40, 345, 329);
  }
  connect(Button1, &QPushButton::clicked, this, &TMatchPageForm::Button1Click);
  connect(Button7, &QPushButton::clicked, this, &TMatchPageForm::Button7Click);
  connect(Button2, &QPushButton::clicked, this, &TMatchPageForm::Button2Click);
  // textChanged also fires for setText, so a sync writes the same text back into the state, which
  // changes nothing.
  connect(Edit1, &QLineEdit::textChanged, this, [this](const QString& text) {
    AppState().CountText[IndexOf(Page())] = text.toStdString();
  });
  Button1->setFocus();
}

void TMatchPageForm::SyncControls() {
  const QString count = QString::fromStdString(AppState().CountText[IndexOf(Page())]);
  // Setting equal text would still move the cursor to the end, disturbing a user who is editing in
  // the middle.
  if (Edit1->text() != count) Edit1->setText(count);
}

void TMatchPageForm::Button1Click() {
  // Act returns false after an error, message or question; the box has then already spoken, so
  // nothing is announced.
  if (!Act([this] { BuyTicket(AppState(), Page()); })) return;
  // The count beside the button, and the line the bill gained.
  Announce(Button1, [this] {
    const TBasket& bill = AppState().BasketLines;
    return Edit1->accessibleName() + " " + Edit1->text() + ". " +
           ToQString(bill.Line(bill.Size() - 1));
  });
}
void TMatchPageForm::Button7Click() {
  Act([] { GoHome(AppState()); });
}
void TMatchPageForm::Button2Click() {
  Act([] { OpenExpenses(AppState(), Platform(), false); });
}

void TMatchPageForm::closeEvent(QCloseEvent* event) {
  // While the main window is visible the event is ignored and ClosePage changes the state instead;
  // the sync that follows hides the page.
  CloseThrough(event, ClosePage);
}
