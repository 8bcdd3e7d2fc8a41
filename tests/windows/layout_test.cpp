// Where Linux fonts and styles could break the fixed layouts: captions must fit their controls,
// and the pages must lie over the main window's client area, below its menu bar.
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

#include "window_fixture.h"

namespace {

using Layout = WindowTest;

// Every window, with its controls built as if each had been opened.
std::array<TForm*, 10> BuiltWindows() {
  const auto windows = AllWindows();
  for (TForm* window : windows) window->EnsureControls();
  return windows;
}

// Room the style leaves for a button's caption.
int CaptionRoom(QPushButton* button) {
  QStyleOptionButton option;
  // Takes over the button's rectangle, state and font metrics, so the style works out the contents
  // for its real size.
  option.initFrom(button);
  option.text = button->text();
  return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

TEST_F(Layout, EveryCaptionFitsItsControl) {
  int checked = 0;
  for (QWidget* window : BuiltWindows()) {
    for (auto* button : window->findChildren<QPushButton*>()) {
      const int needed = button->fontMetrics().horizontalAdvance(button->text());
      EXPECT_LE(needed, CaptionRoom(button))
          << window->objectName().toStdString() << " " << button->text().toStdString();
      ++checked;
    }
    for (auto* label : window->findChildren<QLabel*>()) {
      if (label->text().isEmpty() || label->text() == "Panel1") continue;
      EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
      // Width alone is not enough: a wide label reaching past its parent's edge would still be cut
      // off there.
      EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()))
          << label->text().toStdString();
      ++checked;
    }
    for (auto* radio : window->findChildren<QRadioButton*>()) {
      // The size hint counts the round indicator and its spacing as well as the caption.
      EXPECT_LE(radio->sizeHint().width(), radio->width()) << radio->text().toStdString();
      EXPECT_TRUE(radio->parentWidget()->rect().contains(radio->geometry()));
      ++checked;
    }
    for (auto* group : window->findChildren<QGroupBox*>()) {
      // The title needs more than 16 pixels to spare: one 100 pixels wide needs a group of at
      // least 117.
      EXPECT_LT(group->fontMetrics().horizontalAdvance(group->title()) + 16, group->width());
      ++checked;
    }
  }
  // Without controls the loops above would pass with nothing measured.
  EXPECT_GT(checked, 60);
}

TEST_F(Layout, PagesLieOverTheClientAreaBelowTheMenuAndTheSelectorBesideIt) {
  // In screen coordinates, as the geometry of the pages is, since they have no parent.
  const QRect client(Form1->ClientArea->mapToGlobal(QPoint()), Form1->ClientArea->size());
  EXPECT_GE(client.top(), Form1->MainMenu1->mapToGlobal(QPoint()).y() + Form1->MainMenu1->height());
  const struct {
    QWidget* page;
    QRect place;
  } pages[] = {
      {Form2, {195, 185, 767, 490}},  {Form3, {195, 185, 764, 490}},  {Form4, {195, 185, 767, 490}},
      {Form5, {195, 185, 767, 490}},  {Form7, {195, 185, 771, 490}},  {Form8, {195, 185, 763, 490}},
      {Form10, {192, 185, 761, 506}}, {Form11, {195, 185, 766, 472}},
  };
  for (const auto& p : pages) {
    EXPECT_EQ(p.page->geometry(), p.place) << p.page->objectName().toStdString();
    // Together the places reach from x 192 (Form10) to 965 (Form7: 195 + 771 - 1) and from y 185
    // to 690 (Form10: 185 + 506 - 1), so a smaller client area fails here.
    EXPECT_TRUE(client.contains(p.place)) << p.page->objectName().toStdString();
    EXPECT_TRUE(p.page->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(p.page->parentWidget(), nullptr);
  }
  EXPECT_EQ(Form12->geometry(), QRect(31, 133, 152, 244));
  // The selector's last column is 31 + 152 - 1 = 182, so the main window, its frame included, must
  // start at 183 or further right.
  EXPECT_LT(Form12->geometry().right(), Form1->frameGeometry().left());
}

// Where the window manager's title bar is taller or thinner than the layout's, the pages move
// just so far that the menu bar stays whole and no control of the main window shows above them.
TEST_F(Layout, PagesGoBetweenTheMenuBarAndTheControlsWhereTheirOwnTopIsNot) {
  const struct {
    const char* titleBar;
    int menuBarBottom;
    int controlsTop;
    int pagesTop;
  } rows[] = {
      {"as laid out", 171, 187, 185},
      {"thinner, as at 2x", 150, 166, 166},
      {"taller, as metacity's", 193, 209, 193},
  };
  for (const auto& row : rows) {
    PlacePagesBetween(row.menuBarBottom, row.controlsTop);
    for (TPage page : kWindowPages) {
      TForm* window = PageWindow(page);
      EXPECT_EQ(window->pos(), QPoint(window->LayoutPlace().left(), row.pagesTop))
          << row.titleBar << ": " << window->objectName().toStdString();
    }
  }
}

}  // namespace
