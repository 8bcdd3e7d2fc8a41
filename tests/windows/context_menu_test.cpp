// What a right click, Shift+F10 and the Menu key do on each kind of control: to the focus, to
// what the user has picked, and which context menu opens.
#include <QApplication>
#include <QTest>
#include <QWindow>
#include <functional>

#include "window_fixture.h"

namespace {

// Where a right click lands, and the control focused before it (nullptr: the window's own).
struct Target {
  QWidget* widget;
  QPoint at = {};
  QWidget* focusBefore = nullptr;
};

enum class Focus { Stays, MovesThere };

struct Row {
  const char* name;
  std::function<Target()> open;
  Focus focus;
  // "изход" (the main window's menu), "изчисти" (the registration's), "edit menu" (Qt's, of
  // the control itself) or "no menu". Shift+F10 and the Menu key open the same on the control
  // when it has the focus, if it takes the focus at all.
  const char* menu;
  // Checked after the right click, with the focus where the click left it.
  std::function<void()> then = {};
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

void Press(QAbstractButton* button) {
  QTest::mouseClick(button, Qt::LeftButton);
}

// The bill with one ticket on it, reached from the ЦСКА page.
void ShowBill() {
  Press(Form1->Button9);
  Form10->memo1->setPlainText("Иван");
  Press(Form1->NextMatchButtons[1]);
  Press(Form3->Button1);
  Press(Form3->Button2);
}

const Row kRows[] = {
    {"ClubListRow",
     [] {
       QListWidget* list = Form1->ListBox2;
       return Target{list->viewport(), list->visualItemRect(list->item(2)).center(),
                     Form1->Button8};
     },
     Focus::Stays, "изход"},
    {"MainWindowButton", [] { return Target{Form1->Button8}; }, Focus::Stays, "изход"},
    {"InfoView",
     [] {
       Press(Form1->InfoButtons[0]);
       return Target{Form1->Memos[0], {}, Form1->ListBox2};
     },
     Focus::MovesThere, "изход"},
    {"MatchPageButton",
     [] {
       Press(Form1->NextMatchButtons[1]);
       return Target{Form3->Button7};
     },
     Focus::Stays, "no menu",
     [] {
       // Enter still buys: the page's focus is where it was.
       QTest::keyClick(Form3->windowHandle(), Qt::Key_Return);
       EXPECT_EQ(Form3->Edit1->text(), "1");
     }},
    {"CountField",
     [] {
       Press(Form1->NextMatchButtons[1]);
       return Target{Form3->Edit1};
     },
     Focus::MovesThere, "edit menu"},
    {"TicketListRow",
     [] {
       ShowBill();
       return Target{Form11->ListBox1->viewport(), {20, 6}};  // on the ticket's row
     },
     Focus::Stays, "no menu"},
    {"BillCopy",
     [] {
       ShowBill();
       return Target{Form11->Memo1, {}, Form11->Button1};
     },
     Focus::MovesThere, "edit menu"},
    {"Total",
     [] {
       ShowBill();
       Press(Form11->Button1);
       return Target{Form11->Edit1};
     },
     Focus::MovesThere, "edit menu"},
    {"SelectorItem",
     [] {
       Press(Form1->Button8);
       return Target{Form12->Items[1], {}, Form12->Items[0]};
     },
     Focus::Stays, "no menu"},
    {"RegistrationField",
     [] {
       Press(Form1->Button9);
       return Target{Form10->Edits[2]};
     },
     Focus::MovesThere, "изчисти"},
    {"Summary",
     [] {
       Press(Form1->Button9);
       return Target{Form10->memo1};
     },
     Focus::MovesThere, "изчисти"},
    {"RegistrationButton",
     [] {
       Press(Form1->Button9);
       return Target{Form10->Button1};
     },
     Focus::Stays, "изчисти"},
    {"RegistrationLabel",
     [] {
       Press(Form1->Button9);
       return Target{Form10->Labels[0]};
     },
     Focus::Stays, "изчисти"},
    {"RegistrationMargin",
     [] {
       Press(Form1->Button9);
       return Target{Form10, {3, 250}};
     },
     Focus::Stays, "no menu"},
};

// The control that takes the focus for the widget, if any does.
QWidget* FocusTaker(QWidget* widget) {
  for (; widget && !widget->isWindow(); widget = widget->parentWidget()) {
    if (widget->focusPolicy() != Qt::NoFocus) return widget;
  }
  return nullptr;
}

std::string Name(const QWidget* widget) {
  return widget ? widget->objectName().toStdString() : "nothing";
}

// Qt's edit menu is made by the field itself, or by its viewport; the program makes none there.
bool IsEditMenuOf(const QMenu* menu, const QWidget* control) {
  const QWidget* maker = menu->parentWidget();
  return control && (maker == control || control->isAncestorOf(maker));
}

std::string MenuSeen(const QWidget* control) {
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  if (!menu) return "no menu";
  if (menu == Form1->PopupMenu1) return "изход";
  if (menu == Form10->PopupMenu1) return "изчисти";
  if (IsEditMenuOf(menu, control)) return "edit menu";
  return "another menu: " + Name(menu);
}

// The item a user can pick first: shown, not a separator, enabled.
QAction* FirstPickable(const QMenu* menu) {
  for (QAction* action : menu->actions()) {
    if (action->isVisible() && !action->isSeparator() && action->isEnabled()) return action;
  }
  return nullptr;
}

void CloseMenu() {
  if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
}

class ControlsAndContextMenus : public WindowTest, public ::testing::WithParamInterface<Row> {
 protected:
  // What the user has picked: the shown windows, the lists' rows and the selector's item.
  static std::string Picked() {
    QStringList picked = ShownWindows();
    picked << QString("club row %1").arg(Form1->ListBox2->currentRow())
           << QString("clubs selected %1").arg(Form1->ListBox2->selectedItems().size());
    if (Form11->ControlsBuilt()) {
      picked << QString("ticket row %1").arg(Form11->ListBox1->CurrentRow());
    }
    if (Form12->ControlsBuilt()) {
      for (auto* item : Form12->Items) picked << (item->isChecked() ? "checked" : "-");
    }
    return picked.join(", ").toStdString();
  }
};

TEST_P(ControlsAndContextMenus, RightClickShiftF10AndMenuKey) {
  const Row& row = GetParam();
  const Target target = row.open();
  QWidget* window = target.widget->window();
  // The keys go to the active window; a window system may make it active only a moment later.
  const auto active = [window] { return QApplication::activeWindow() == window; };
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor(active, 2000));
  QWidget* taker = FocusTaker(target.widget);
  if (target.focusBefore) target.focusBefore->setFocus();
  QWidget* before = window->focusWidget();
  if (row.focus == Focus::MovesThere) {
    ASSERT_NE(before, taker) << "the focus must start elsewhere";
  }
  const std::string picked = Picked();

  RightClick(target.widget, target.at);
  EXPECT_EQ(MenuSeen(taker), row.menu) << "right click";
  CloseMenu();
  EXPECT_EQ(Name(window->focusWidget()), Name(row.focus == Focus::Stays ? before : taker));
  EXPECT_EQ(Picked(), picked) << "a right click picks nothing";
  if (row.then) row.then();
  if (!taker) return;

  taker->setFocus();
  ASSERT_TRUE(QTest::qWaitFor(active, 2000));
  const std::string focusedPicked = Picked();
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}, {"Menu", Qt::Key_Menu, {}}};
  for (const auto& key : keys) {
    SCOPED_TRACE(key.name);
    QTest::keyClick(window->windowHandle(), key.key, key.modifiers);
    EXPECT_EQ(MenuSeen(taker), row.menu);
    // A screen reader speaks the current item at once, and Enter picks it.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      EXPECT_EQ(menu->activeAction(), FirstPickable(menu)) << "the first item is current";
    }
    CloseMenu();
    EXPECT_EQ(Name(window->focusWidget()), Name(taker));
    EXPECT_EQ(Picked(), focusedPicked);
  }
}

INSTANTIATE_TEST_SUITE_P(Each, ControlsAndContextMenus, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
