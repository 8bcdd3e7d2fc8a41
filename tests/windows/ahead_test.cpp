// Windows are prepared unseen once the main window has drawn its first frame, never before it;
// the preparing changes nothing the user could see or reach, and a window opened before its
// turn is made on the spot.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBackingStore>
#include <QTest>

#include "idle_wait.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit3.h"
#include "windows/Unit8.h"
#include "windows/forms.h"
#include "windows/run.h"

namespace {

TEST(PreparedAhead, AfterTheFirstFrameEveryWindowIsReadyAndNothingShows) {
  const TClubdeskRun run;
  QTest::qWait(50);
  for (TForm* window : AllWindows()) {
    if (window != Form1) {
      EXPECT_FALSE(window->ControlsBuilt()) << "before the first frame";
    }
  }
  Form1->show();
  ASSERT_TRUE(IdleWorkFinishes(Form1));

  for (TForm* window : AllWindows()) {
    EXPECT_TRUE(window->ControlsBuilt());
    EXPECT_EQ(window->isVisible(), window == Form1);
    // Its buffer is made, so the first opening does not wait for it.
    ASSERT_TRUE(window->backingStore()) << window->objectName().toStdString();
    EXPECT_EQ(window->backingStore()->size(), window->size()) << window->objectName().toStdString();
  }
  for (const auto* memo : Form1->Memos) EXPECT_TRUE(memo && memo->isHidden());
  EXPECT_EQ(QApplication::focusWidget(), Form1->ListBox2);
  // Each page keeps the control that takes the focus when it first opens.
  EXPECT_EQ(Form3->focusWidget(), Form3->Button1);
  EXPECT_EQ(Form10->focusWidget(), Form10->Edits[0]);
  EXPECT_EQ(Form11->focusWidget(), Form11->Memo1);
}

TEST(PreparedAhead, AWindowOpenedBeforeItsTurnIsMadeOnTheSpot) {
  const TClubdeskRun run;
  Form1->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
  Form1->NextMatchClick(7);  // before the preparing has come to its page
  EXPECT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->Button1->text(), "Купи билет");
  ASSERT_TRUE(IdleWorkFinishes(Form1));
  EXPECT_TRUE(Form8->isVisible());
  EXPECT_EQ(Form8->focusWidget(), Form8->Button1);
}

}  // namespace
