/*
 * Shows the bill out of AppState(). The two text widgets write edits back through textChanged,
 * while the ticket list reads its rows from the state. Button1 reveals the total through Act, and
 * SyncControls brings the widgets up to the state.
 */
#include "windows/Unit11.h"

#include <QCloseEvent>

#include "core/navigation.h"
#include "core/purchase.h"
#include "platform/announce.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "windows/desk.h"

namespace {
constexpr int kRowHeight = 13;
}  // namespace

TForm11::TForm11() : TForm("Form11", {195, 185, 766, 472}, TFrame::Borderless) {}

void TForm11::CreateControls() {
  // Creation order is the keyboard order.
  Memo1 = NewMemo(this, "Memo1", {8, 16, 225, 241});
  Memo1->setAccessibleName("Данни на потребителя");
  // Edits land in BillRegLines, apart from the SummaryLines that the registration page writes, so
  // changing this copy leaves that summary as it was.
  connect(Memo1, &QPlainTextEdit::textChanged, this,
          [this] { AppState().BillRegLines = TLines(ToStdString(Memo1->toPlainText())); });

  GroupBox1 = NewGroupBox(this, "GroupBox1", "Сметка", {256, 16, 297, 249});
  // The list is given a function for its row texts, not the texts themselves. Its count is set
  // separately in SyncControls and must match BasketLines, or rows would be asked for that are not
  // there.
  ListBox1 = new TListBox(GroupBox1, "ListBox1", {16, 24, 265, 129}, kRowHeight, [](int row) {
    return ToQString(AppState().BasketLines.Line(static_cast<std::size_t>(row)));
  });
  ListBox1->setAccessibleName("Купени билети");

  Button1 = NewButton(GroupBox1, "Button1", "Обща сметка", {80, 160, 121, 33});
  Edit1 = NewEdit(GroupBox1, "Edit1", {16, 208, 265, 21});
  Edit1->setAccessibleName("Обща сума");
  Edit1->hide();
  connect(Button1, &QPushButton::clicked, this, &TForm11::Button1Click);
  connect(Edit1, &QLineEdit::textChanged, this,
          [](const QString& text) { AppState().TotalText = ToStdString(text); });
  Memo1->setFocus();
}

void TForm11::SyncControls() {
  const TAppState& state = AppState();
  const QString copy = ToQString(state.BillRegLines.Text());
  // Equal text is skipped, as setPlainText() would reset the cursor and the undo history.
  if (Memo1->toPlainText() != copy) Memo1->setPlainText(copy);
  ListBox1->SetCount(static_cast<int>(state.BasketLines.Size()));
  const QString total = ToQString(state.TotalText);
  if (Edit1->text() != total) Edit1->setText(total);
  Edit1->setVisible(state.TotalShown);
}

void TForm11::Button1Click() {
  if (Act([] { RevealTotal(AppState()); })) {
    Announce(Button1, [this] { return Edit1->accessibleName() + " " + Edit1->text(); });
  }
}

void TForm11::closeEvent(QCloseEvent* event) {
  CloseThrough(event, ClosePage);
}
