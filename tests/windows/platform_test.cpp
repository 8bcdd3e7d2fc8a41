// Our layer over Qt: application title, boxes, error report and the controls' keyboard habits.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <string>
#include <vector>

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

// What each window manager of docs/desktops.md keeps in a box's title bar besides the title, as
// measured there on Debian 12 and 13: the frame's width less the widest elided title it drew.
TEST(BoxWidthForTitle, LeavesEachWindowManagerRoomForTheWholeTitle) {
  // The widest face the five draw titles in here, at the largest size: GNOME's default,
  // Cantarell Bold 11, falls back to it where Cantarell is missing, as on these systems.
  QFont widest("DejaVu Sans");
  widest.setBold(true);
  widest.setPointSize(11);
  const struct {
    const char* windowManager;
    int titleBar;
    int besideTitle;
  } measured[] = {
      {"openbox", 20, 111},
      {"xfwm4", 29, 85},
      {"metacity", 42, 55},
      {"mutter 43", 37, 45},
      {"mutter 48", 39, 118},
      {"kwin_x11 5 (Breeze)", 41, 129},
      {"kwin_x11 6 (Breeze)", 36, 115},
  };
  for (const QString title : {"clubdesk", "windows_tests", "Клубдеск за билети"}) {
    for (const auto& m : measured) {
      EXPECT_GE(BoxWidthForTitle(title, m.titleBar),
                QFontMetrics(widest).horizontalAdvance(title) + m.besideTitle)
          << m.windowManager << ", " << title.toStdString();
    }
  }
}

TEST_F(Boxes, AreWideEnoughForTheirTitleAndKeepALongTextWhole) {
  const QString longText = QString("Сигурни ли сте? ").repeated(12).trimmed();
  for (int box = 0; box < 4; ++box) dialogs->Expect(DialogDriver::Reply::Enter);
  ShowMessage("?");
  AskYesNo("?");
  ShowErrorBox("?");
  ShowMessage(longText);
  ASSERT_TRUE(dialogs->Done());
  ASSERT_EQ(dialogs->seen.size(), 4u);
  // Offscreen no window manager frames a window: metacity's title bar is assumed, the tallest.
  const int least = BoxWidthForTitle("windows_tests", 42);
  for (const auto& box : dialogs->seen) {
    EXPECT_EQ(box.title, "windows_tests");
    EXPECT_GE(box.width, least) << box.text.toStdString();
  }
  EXPECT_GT(dialogs->seen[3].width, QFontMetrics(QApplication::font()).horizontalAdvance(longText))
      << "a text wider than the title keeps the box's width its own";
}

// The text keeps to the middle of a box made wider for its title, over the centred buttons. In
// the error box the icon stays just before the text and the two together are in the middle.
TEST_F(Boxes, KeepTheirTextInTheMiddleOverTheButtons) {
  const struct {
    const char* box;
    void (*show)(const QString&);
    const char* text;
  } cases[] = {
      {"message", ShowMessage, "Не сте въвели данни"},
      {"question", [](const QString& text) { AskYesNo(text); },
       "Сигурни ли сте, че искате да излезете?"},
      {"error", ShowErrorBox, "'' is not a valid integer value."},
  };
  for (const auto& c : cases) {
    double middle = 0, spare = 0, drawnMiddle = -1, gap = 0, buttons = 0;
    dialogs->look = [&](QDialog* box) {
      middle = box->width() / 2.0;
      auto* text = box->findChild<QLabel*>("Text");
      auto* icon = box->findChild<QWidget*>("Icon");
      spare = box->width() - text->sizeHint().width() - (icon ? icon->sizeHint().width() : 0);
      // The columns of the box where anything is drawn in the row of the text and the icon.
      QRect row = text->geometry();
      if (icon) row |= icon->geometry();
      const QImage shot = box->grab().toImage();
      const qreal density = shot.devicePixelRatio();
      const int top = qRound(row.top() * density), bottom = qRound((row.bottom() + 1) * density);
      const QRgb background = shot.pixel(0, top);
      std::vector<int> columns;
      for (int x = 0; x < shot.width(); ++x) {
        for (int y = top; y < bottom; ++y) {
          if (shot.pixel(x, y) == background) continue;
          columns.push_back(x);
          break;
        }
      }
      if (columns.empty()) return;
      drawnMiddle = (columns.front() + columns.back() + 1) / 2.0 / density;
      for (size_t i = 1; i < columns.size(); ++i) {
        gap = std::max(gap, (columns[i] - columns[i - 1] - 1) / density);
      }
      QRect buttonRow;
      for (auto* button : box->findChildren<QPushButton*>()) {
        buttonRow |= QRect(button->mapTo(box, QPoint()), button->size());
      }
      buttons = buttonRow.left() + buttonRow.width() / 2.0;
    };
    dialogs->Expect(DialogDriver::Reply::Enter);
    c.show(c.text);
    ASSERT_TRUE(dialogs->Done()) << c.box;
    // Each box is wider than its text, by some 80 px or more on each release's fonts: where the
    // text were not in the middle, it would lie tens of pixels off it.
    EXPECT_GT(spare, 40) << c.box << ": the box is not much wider than its text";
    EXPECT_NEAR(drawnMiddle, middle, 2) << c.box << ": the text is not in the middle";
    // The icon is set 16 px before the text; words are a few pixels apart.
    EXPECT_LT(gap, 24) << c.box << ": the text is pulled apart from its icon";
    EXPECT_NEAR(buttons, middle, 1) << c.box << ": the buttons are not in the middle";
  }
}

// A small icon theme, in use while it lives, whose error icon has a picture at each of the
// given sizes. Each picture is a checkerboard of single pixels in colours of its own: no
// picture of another size, made larger or smaller, comes out as it.
class TErrorIconTheme {
 public:
  explicit TErrorIconTheme(const std::vector<int>& sizes)
      : paths_(QIcon::themeSearchPaths()), name_(QIcon::themeName()) {
    QString name = "error";
    for (const int size : sizes) name += QString("-%1").arg(size);
    const QDir theme(dir_.path() + "/" + name);
    QStringList folders;
    QString index;
    bool written = true;
    for (const int size : sizes) {
      const QString folder = QString("%1x%1/status").arg(size);
      folders << folder;
      index += QString("\n[%1]\nSize=%2\nType=Fixed\nContext=Status\n").arg(folder).arg(size);
      written = written && theme.mkpath(folder) &&
                Picture(size).save(theme.filePath(folder + "/dialog-error.png"));
    }
    QFile file(theme.filePath("index.theme"));
    written = written && file.open(QIODevice::WriteOnly) &&
              file.write(("[Icon Theme]\nName=" + name + "\nDirectories=" + folders.join(',') +
                          "\n" + index)
                             .toUtf8()) > 0;
    if (!written) {
      ADD_FAILURE() << "the icon theme could not be written in " << dir_.path().toStdString();
    }
    file.close();
    QIcon::setThemeSearchPaths({dir_.path()});
    QIcon::setThemeName(name);
  }
  ~TErrorIconTheme() {
    QIcon::setThemeName(name_);
    QIcon::setThemeSearchPaths(paths_);
  }

  static QImage Picture(int size) {
    const QRgb colours[2] = {size == 32 ? 0xffd00000 : 0xff0000d0,
                             size == 32 ? 0xffffffff : 0xffffe000};
    QImage picture(size, size, QImage::Format_RGB32);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) picture.setPixel(x, y, colours[(x + y) % 2]);
    }
    return picture;
  }

 private:
  QTemporaryDir dir_;
  QStringList paths_;
  QString name_;
};

// How a drawn picture differs from the one wanted, in words; empty where they are the same.
std::string Unlike(const QImage& drawn, const QImage& wanted) {
  if (drawn.isNull()) return "nothing was drawn";
  if (drawn.size() != wanted.size()) {
    return QString("drawn %1x%2 device pixels, not %3x%4")
        .arg(drawn.width())
        .arg(drawn.height())
        .arg(wanted.width())
        .arg(wanted.height())
        .toStdString();
  }
  const QImage a = drawn.convertToFormat(QImage::Format_RGB32);
  const QImage b = wanted.convertToFormat(QImage::Format_RGB32);
  int differ = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
  }
  if (differ == 0) return "";
  return std::to_string(differ) + " of " + std::to_string(a.width() * a.height()) +
         " device pixels differ";
}

// The error icon suits the pixel density of the screen its box is on, also when the box moves
// there from a screen of another: the icon theme's picture made for that many device pixels,
// or where the theme has none, its 32 px picture with each pixel a sharp square, not smeared.
// Beside a screen of twice the density (the BoxesBesideA2xScreen test) each box goes to each.
TEST_F(Boxes, ErrorIconSuitsTheScreenItIsOn) {
  const std::vector<int> themes[] = {{32, 64}, {32}};
  for (const auto& sizes : themes) {
    const TErrorIconTheme theme(sizes);
    for (QScreen* screen : QGuiApplication::screens()) {
      const qreal density = screen->devicePixelRatio();
      const int device = qRound(32 * density);
      std::string where = std::to_string(device) + " device px, the theme's pictures at";
      for (const int size : sizes) where += " " + std::to_string(size);
      QImage drawn;
      dialogs->look = [&](QDialog* box) {
        box->move(screen->geometry().center() - box->rect().center());
        auto* icon = box->findChild<QWidget*>("Icon");
        if (icon && QTest::qWaitFor([&] { return icon->devicePixelRatioF() == density; }, 2000)) {
          drawn = icon->grab(QRect(0, 0, 32, 32)).toImage();
        }
      };
      dialogs->Expect(DialogDriver::Reply::Ok);
      ShowErrorBox("'' is not a valid integer value.");
      const bool made = std::find(sizes.begin(), sizes.end(), device) != sizes.end();
      const QImage wanted = made ? TErrorIconTheme::Picture(device)
                                 : TErrorIconTheme::Picture(32).scaled(device, device);
      EXPECT_EQ(Unlike(drawn, wanted), "") << where;
    }
  }
  EXPECT_TRUE(dialogs->Done());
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
