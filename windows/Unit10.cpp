/*
 * Keeps the registration form and the shared AppState() in step in both directions. Typing in a
 * field or in the summary goes to the state at once through textChanged; SyncControls carries the
 * state back into the widgets. The buttons and the context menu run core functions on the state
 * through Act.
 */
#include "windows/Unit10.h"

#include <QAction>
#include <QCloseEvent>

#include "core/navigation.h"
#include "core/registration.h"
#include "platform/announce.h"
#include "platform/controls.h"
#include "platform/text.h"
#include "windows/desk.h"

namespace {

// Label and edit tops are paired by index. The step from label to edit is 16 or 24 pixels (16 to
// 32, then 72 to 96), so no single offset gives one from the other.
constexpr std::array<int, kRegFieldCount> kLabelTops = {16, 72, 128, 192, 256, 320, 384, 448};
constexpr std::array<int, kRegFieldCount> kEditTops = {32, 96, 152, 208, 272, 336, 408, 472};

}  // namespace

TForm10::TForm10() : TForm("Form10", {192, 185, 761, 506}, TFrame::Borderless) {}

void TForm10::CreateControls() {
  // The panel leaves narrow margins where a right click opens nothing.
  Panel1 = NewPanel(this, "Panel1", {7, 5, 754, 500});
  Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
  PopupMenu1 = new QMenu(this);
  PopupMenu1->setObjectName("PopupMenu1");
  QAction* n1 = PopupMenu1->addAction("изчисти");
  n1->setObjectName("N1");
  connect(n1, &QAction::triggered, this, &TForm10::N1Click);
  connect(Panel1, &QWidget::customContextMenuRequested, this,
          [this](QPoint at) { PopupMenu1->popup(Panel1->mapToGlobal(at)); });

  // Creation order is the keyboard order; labels take no focus.
  for (int i = 0; i < kRegFieldCount; ++i) {
    const std::string label = "Label" + std::to_string(i + 1);
    Labels[i] = NewLabel(Panel1, label.c_str(), ToQString(kRegCaptions[i]), {24, kLabelTops[i]});
  }
  for (int i = 0; i < kRegFieldCount; ++i) {
    const std::string edit = "Edit" + std::to_string(i + 1);
    Edits[i] = NewEdit(Panel1, edit.c_str(), {24, kEditTops[i], 289, 21});
    // The name is read from the label, so the labels have to be made before the edits.
    Edits[i]->setAccessibleName(Labels[i]->text());
    // The index is captured by value, so each handler keeps its own field's number after the loop
    // has moved on.
    connect(Edits[i], &QLineEdit::textChanged, this,
            [i](const QString& text) { AppState().RegFields[i] = ToStdString(text); });
  }
  memo1 = NewMemo(Panel1, "memo1", {528, 24, 209, 433});
  memo1->setAccessibleName("Данни на потребителя");
  connect(memo1, &QPlainTextEdit::textChanged, this,
          [this] { AppState().SummaryLines = TLines(ToStdString(memo1->toPlainText())); });
  Button1 = NewButton(Panel1, "Button1", "Въведи данни", {344, 96, 145, 89});
  Button2 = NewButton(Panel1, "Button2", "Изстии Данни", {344, 240, 145, 89});
  Button7 = NewButton(Panel1, "Button7", "Към Начало", {344, 376, 145, 81});
  connect(Button1, &QPushButton::clicked, this, &TForm10::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm10::Button2Click);
  connect(Button7, &QPushButton::clicked, this, &TForm10::Button7Click);
  Edits[0]->setFocus();
}

void TForm10::SyncControls() {
  const TAppState& state = AppState();
  for (int i = 0; i < kRegFieldCount; ++i) {
    const QString text = ToQString(state.RegFields[i]);
    // setText() moves the cursor to the end and clears the undo history, so a field that already
    // matches is left alone.
    if (Edits[i]->text() != text) Edits[i]->setText(text);
  }
  const QString summary = ToQString(state.SummaryText());
  // Setting the text fires textChanged, which rewrites SummaryLines while this runs; summary is a
  // string of its own and is not affected.
  if (memo1->toPlainText() != summary) memo1->setPlainText(summary);
}

std::vector<std::string> TForm10::SummaryDisplayLines() {
  // memo1 is null until the controls are made, and a caller may ask for the lines before that.
  EnsureControls();
  std::vector<std::string> lines;
  for (const QString& line : DisplayedLines(memo1)) lines.push_back(ToStdString(line));
  return lines;
}

void TForm10::Button1Click() {
  if (Act([] { SubmitRegistration(AppState(), Platform()); })) {
    Announce(Button1, [] { return QString("Данните са въведени"); });
  }
}
void TForm10::Button2Click() {
  Act([] { ClearRegistration(AppState()); });
}
void TForm10::N1Click() {
  Act([] { ClearRegistration(AppState()); });
}
void TForm10::Button7Click() {
  Act([] { LeaveRegistration(AppState(), Platform()); });
}

// A close request goes through ClosePage, while Button7 takes LeaveRegistration.
void TForm10::closeEvent(QCloseEvent* event) {
  CloseThrough(event, ClosePage);
}
