// What a screen reader finds in the windows: each control's name, a page's description, the
// bill's rows; and Qt's own texts in the user's language. What a reader is told as the user
// works (the focus moving along the bill, the news after a press) goes out only to a listening
// reader, which the offscreen platform has none of: tests/desktop/accessibility_test.py hears it
// over AT-SPI.
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTranslator>
#include <array>
#include <memory>

#include "platform/dialogs.h"
#include "platform/qt_texts.h"
#include "window_fixture.h"

namespace {

using ScreenReader = WindowTest;

// Seven rows share two captions: each button, and the info view it shows, names its row's club.
TEST_F(ScreenReader, EachRowsButtonsAndTheViewTheyShowNameTheRowsClub) {
  for (int row = 1; row <= kClubCount; ++row) {
    const QString club = Form1->ListBox2->item(row - 1)->text();
    SCOPED_TRACE(club.toStdString());
    EXPECT_EQ(Form1->InfoButtons[row - 1]->accessibleName(), "Инфо, " + club);
    EXPECT_EQ(Form1->NextMatchButtons[row - 1]->accessibleName(), "следващ мач, " + club);
    Click(Form1->InfoButtons[row - 1]);
    QStringList shown;
    for (auto* memo : Form1->Memos) {
      if (memo && memo->isVisible()) shown << memo->accessibleName();
    }
    // Arsenal's and Liverpool's texts are crossed over; their views are named as reached.
    EXPECT_EQ(shown, QStringList{club});
  }
}

// A page opens with what a glance at it tells: the match and the price it shows.
TEST_F(ScreenReader, AMatchPageIsDescribedByTheMatchAndPriceItShows) {
  const std::array<TMatchPageForm*, kMatchPageCount> pages = {Form2, Form3, Form4,
                                                              Form5, Form7, Form8};
  for (TMatchPageForm* page : pages) {
    page->EnsureControls();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(page);
    EXPECT_EQ(window->text(QAccessible::Description),
              page->Label3->text() + ", " + page->Label1->text());
  }
  EXPECT_EQ(Form3->accessibleDescription(), "ЦСЛА - Локо СФ, 10 лв билета");
}

QString Place(int row, int count) {
  const bool bulgarian = QLocale::system().language() == QLocale::Bulgarian;
  return QString(bulgarian ? "%1 от %2" : "%1 of %2").arg(row).arg(count);
}

// Each row reads as its line and its place in the bill, and says it can take the focus; the
// current one, with the list focused, has it. The same at a million lines, where only the rows
// asked for are made.
TEST_F(ScreenReader, TheBillsRowsReadTheirLineAndPlaceAndTheCurrentOneHasTheFocus) {
  for (int i = 0; i < 12; ++i)
    AppState().BasketLines.Append(i % 2 ? TMatchPage::Form8 : TMatchPage::Form3);
  AppState().SummaryLines = TLines::FromLines({"Иван"});
  ClickMenu({"Разходи"});
  TListBox* list = Form11->ListBox1;
  QAccessibleInterface* bill = QAccessible::queryAccessibleInterface(list);
  ASSERT_EQ(bill->childCount(), 12);
  QAccessibleInterface* third = bill->child(2);
  EXPECT_EQ(third->role(), QAccessible::ListItem);
  EXPECT_EQ(third->text(QAccessible::Name), "10 лв билета билет за:ЦСЛА - Локо СФ");
  EXPECT_EQ(third->text(QAccessible::Description), Place(3, 12));
  EXPECT_EQ(bill->indexOfChild(third), 2);
  EXPECT_TRUE(third->state().focusable);
  EXPECT_FALSE(third->state().focused || third->state().selected) << "no row is current yet";

  // The focus is the active window's: the bill becomes active a moment after it shows.
  Form11->activateWindow();
  ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeWindow() == Form11; }, 2000));
  list->setFocus();
  for (int i = 0; i < 3; ++i) QTest::keyClick(list, Qt::Key_Down);
  EXPECT_TRUE(third->state().focused && third->state().selected);
  EXPECT_FALSE(bill->child(1)->state().focused || bill->child(1)->state().selected);
  Form11->Button1->setFocus();
  EXPECT_FALSE(third->state().focused) << "the focus has left the list";
  EXPECT_TRUE(third->state().selected);

  while (AppState().BasketLines.Size() < 1'000'000)
    AppState().BasketLines.Append(TMatchPage::Form2);
  SyncWindows();
  list->setFocus();
  QTest::keyClick(list, Qt::Key_End);
  QAccessibleInterface* last = bill->child(999'999);
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->text(QAccessible::Description), Place(1'000'000, 1'000'000));
  EXPECT_TRUE(last->state().focused);
  EXPECT_EQ(bill->indexOfChild(last), 999'999);
  EXPECT_EQ(bill->child(1'000'000), nullptr);
}

// Qt's own texts (the boxes' buttons, the text fields' edit menu) come in the locale's
// language from the translations Qt ships; under English, as Qt writes them. The boxes answer
// the same whatever their captions say.
TEST_F(ScreenReader, QtsOwnTextsComeInTheLocalesLanguage) {
  const struct {
    QLocale::Language language;
    QStringList question;
    QString ok;
    QString undo;
  } cases[] = {
      {QLocale::Bulgarian, {"&Да", "&Не"}, "Добре", "&Отмяна"},
      {QLocale::German, {"&Ja", "&Nein"}, "OK", "&Rückgängig"},
      {QLocale::English, {"&Yes", "&No"}, "OK", "&Undo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(QLocale::languageToString(c.language).toStdString());
    const std::unique_ptr<QTranslator> translation(UseQtTranslations(QLocale(c.language)));
    if (c.language != QLocale::English) {
      ASSERT_NE(translation, nullptr) << "Qt's translations (qt6-translations-l10n) are missing";
    }
    dialogs->Expect(DialogDriver::Reply::No);
    EXPECT_EQ(AskYesNo("?"), mrNo);
    dialogs->Expect(DialogDriver::Reply::Ok);
    ShowMessage("!");
    ASSERT_TRUE(dialogs->Done());
    const auto& seen = dialogs->seen;
    EXPECT_EQ(seen[seen.size() - 2].buttons, c.question);
    EXPECT_EQ(seen.back().buttons, QStringList{c.ok});
    QLineEdit field;
    const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    EXPECT_EQ(menu->actions().first()->text().section(u'\t', 0, 0), c.undo);
  }
}

}  // namespace
