// Our layer over Qt: application title, boxes, error report and the controls' keyboard habits.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include "platform/app_title.h"
#include "platform/controls.h"
#include "platform/dialogs.h"
#include "platform/error_report.h"
#include "platform/sysutils/sysutils.h"
#include "window_fixture.h"

namespace {

// The folder goes first, then everything from the first dot of the file name: "Club.Desk.exe"
// gives "Club", and ".hidden" leaves nothing. Of the rest, the first letter keeps its case and the
// others become small, in Cyrillic too: "CLUBDESK" gives "Clubdesk".
TEST(ApplicationTitle, ComesFromTheProgramFileName) {
  const struct {
    const char* path;
    const char* title;
  } cases[] = {
      {"/usr/bin/clubdesk", "clubdesk"},
      {"/tmp/aB.c", "ab"},
      {"/opt/CLUBDESK", "Clubdesk"},
      {"/opt/Club.Desk.exe", "Club"},
      {"/opt/клубДеск", "клубдеск"},
      {"/opt/.hidden", ""},
      {"relative/x", "x"},
  };
  for (const auto& c : cases) EXPECT_EQ(TitleFromProgramPath(c.path), c.title) << c.path;
}

using Boxes = WindowTest;

TEST_F(Boxes, MessageShowsPlainTextWithoutIconAndClosesOnEnterOrEscape) {
  for (auto reply :
       {DialogDriver::Reply::Enter, DialogDriver::Reply::Escape, DialogDriver::Reply::Ok}) {
    dialogs->Expect(reply);
    // The tags and the ampersand must arrive as typed, neither read as markup nor taken for a
    // shortcut mark.
    ShowMessage("<b>не</b> & done");
  }
  EXPECT_TRUE(dialogs->Done());
  ASSERT_EQ(dialogs->seen.size(), 3u);
  EXPECT_EQ(dialogs->seen[0].text, "<b>не</b> & done");
  EXPECT_FALSE(dialogs->seen[0].errorIcon);
}

TEST_F(Boxes, QuestionAnswersYesNoOrNothing) {
  // Enter takes Yes and Escape takes No, but the window's close button is no answer at all and
  // yields mrNone, so callers have three results to handle.
  const struct {
    DialogDriver::Reply reply;
    TModalResult result;
  } cases[] = {{DialogDriver::Reply::Yes, mrYes},
               {DialogDriver::Reply::Enter, mrYes},
               {DialogDriver::Reply::No, mrNo},
               {DialogDriver::Reply::Escape, mrNo},
               {DialogDriver::Reply::CloseButton, mrNone}};
  for (const auto& c : cases) {
    dialogs->Expect(c.reply);
    EXPECT_EQ(AskYesNo("?"), c.result);
  }
  EXPECT_TRUE(dialogs->Done());
}

// Two replies serve three handlers, because the last one throws nothing and must raise no box.
// RunHandler has to swallow both exceptions, or the test would end at the first.
TEST_F(Boxes, AnErrorInAHandlerIsReportedWithAFullStopAndGoesNoFurther) {
  dialogs->Expect(DialogDriver::Reply::Ok);
  dialogs->Expect(DialogDriver::Reply::Enter);
  bool after = false;
  RunHandler([&] {
    throw EConvertError("'' is not a valid integer value");
    // Must not run: the exception leaves the handler at the throw.
    after = true;
  });
  RunHandler([] { throw std::bad_alloc(); });
  RunHandler([] {});
  EXPECT_FALSE(after);
  EXPECT_TRUE(dialogs->Done());
  EXPECT_EQ(dialogs->Texts(), (QStringList{"'' is not a valid integer value.", "Out of memory."}));
  EXPECT_TRUE(dialogs->seen[0].errorIcon);
  EXPECT_EQ(dialogs->seen[0].title, "windows_tests");
}

TEST(Controls, KeepTheOriginalKeyboardHabits) {
  QWidget window;
  QPushButton* button = NewButton(&window, "b", "Go", {0, 0, 50, 20});
  QLineEdit* edit = NewEdit(&window, "e", {0, 30, 50, 20});
  QPlainTextEdit* memo = NewMemo(&window, "m", {0, 60, 50, 50});
  window.show();
  QSignalSpy clicks(button, &QPushButton::clicked);
  button->setFocus();
  QTest::keyClick(button, Qt::Key_Return);
  QTest::keyClick(button, Qt::Key_Space);
  EXPECT_EQ(clicks.count(), 2) << "Enter and space click the focused button";

  // Longer than the 32767 characters a QLineEdit accepts by default, so the text survives whole
  // only if NewEdit lifts that limit. The typed "1" makes the length 100001.
  const QString longText(100000, u'7');
  edit->setFocus();
  QTest::keyClicks(edit, "1");
  edit->insert(longText);
  EXPECT_EQ(edit->text().size(), longText.size() + 1) << "no length cap";

  memo->setFocus();
  QTest::keyClick(memo, Qt::Key_Tab);
  EXPECT_FALSE(memo->hasFocus()) << "Tab leaves a text view";
  EXPECT_EQ(memo->toPlainText(), "");
}

// The window is never shown, so the wrapping must come from the view's set size and not from a
// layout made on display.
TEST(Controls, DisplayedLinesFollowTheViewsWrappingEvenUnshown) {
  QWidget window;
  QPlainTextEdit* memo = NewMemo(&window, "m", {0, 0, 120, 200});
  memo->setPlainText("short\n\nа много дълъг ред, който не се събира в изгледа\n");
  const QStringList lines = DisplayedLines(memo);
  // "short", the empty line and at least three pieces of the long one.
  ASSERT_GE(lines.size(), 5) << lines.join('|').toStdString();
  EXPECT_EQ(lines[0], "short");
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines.mid(2).join(""), "а много дълъг ред, който не се събира в изгледа");
  const QFontMetrics metrics(memo->font());
  for (const QString& line : lines) {
    EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), memo->viewport()->width())
        << line.toStdString();
  }
  memo->setPlainText("");
  EXPECT_TRUE(DisplayedLines(memo).isEmpty());
  // A closing line break starts no further line: a lone break is one empty line, not two, and an
  // empty text has none.
  memo->setPlainText("\n");
  EXPECT_EQ(DisplayedLines(memo), QStringList{""});
}

}  // namespace
