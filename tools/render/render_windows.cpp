// Renders every window of Clubdesk to PNG files, for the README: the real program on Qt's
// offscreen platform, taken through one visit of a user who reads, buys, registers and pays.
//   render_windows <folder>
#include <QApplication>
#include <QDir>
#include <QTemporaryFile>
#include <cstdio>
#include <functional>

#include "core/catalogue.h"
#include "platform/fonts.h"
#include "platform/program_style.h"
#include "tools/render/box_watch.h"
#include "tools/render/snapshots.h"
#include "tools/render/user_events.h"
#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/desk.h"
#include "windows/forms.h"
#include "windows/run.h"
#include "windows/match_page.h"

namespace {

// The offscreen platform warns about every raise and keyboard grab it cannot do.
void QuietPlatformWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (text.startsWith("This plugin does not support")) return;
  qt_message_output(type, context, text);
}

// One screen large enough for every window at its fixed place; no window frames.
void UseOffscreenScreen(QTemporaryFile& config) {
  Require(config.open(), "cannot write the screen configuration");
  config.write(R"({"windowFrameMargins": false,
    "screens": [{"name": "screen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                 "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
  // Qt opens the file by its name, so the text must have left this object's buffer by then.
  config.flush();
  // Read when QApplication is constructed; set later, it would have no effect.
  qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toUtf8());
}

constexpr int kTicketsPerPage = 2;

// The clubs whose menu items open the six match pages, one club per page.
struct TClubItem {
  int row;
  const char* caption;
};
// Row 5, Liverpool, is left out, as the other six rows are enough for six pages. Rows count from
// 1, as ClubRow takes them.
constexpr TClubItem kPageClubs[] = {{1, "Дунав"},   {2, "ЦСКА"},       {3, "Левски"},
                                    {4, "Arsenal"}, {6, "Man united"}, {7, "Бенковски"}};

// In the order of Form10's edit fields, with at least kRegFieldCount entries. Entries 0 and 4 are
// looked for again in the summary, and entry 0 in the bill.
const QStringList kRegistration = {"Иван",
                                   "Петров",
                                   "Иванов",
                                   "8001011234",
                                   "Русе, ул. Александровска 97, вход Б, етаж 4, ап. 12",
                                   "0888123456",
                                   "4111111111111111",
                                   "12"};

// Checking after each single action makes the run stop at the step that brought up a box, before a
// later picture is taken.
void Step(const TBoxWatch& boxes, const std::function<void()>& step) {
  step();
  boxes.RequireNone();
}

// The cast gives null both for no window and for a page of another kind, so either ends in the
// error.
TMatchPageForm* ShownMatchPage() {
  if (auto* page = dynamic_cast<TMatchPageForm*>(PageWindow(AppState().ActivePage))) return page;
  throw TRenderError("no match page is shown");
}

void RenderMainWindow(const TBoxWatch& boxes, const QDir& out) {
  RequireExposed(Form1);
  Step(boxes, [] { Click(Form1->InfoButtons[0]); });
  // Memos is indexed by text number, not by club row, as two clubs have their texts crossed over.
  // The view itself is made only by the click above.
  Require(Form1->Memos[ClubRow(1).InfoText - 1]->isVisible(), "the info text of Дунав is hidden");
  SaveWindow(Form1, out, "main-window");
}

// Returns what the tickets should cost, added up from the price table apart from the program's own
// sum, for RenderBill to compare. A page priced 10 would add 2 * 10 = 20.
int RenderMatchPages(const TBoxWatch& boxes, const QDir& out) {
  int total = 0;
  for (const TClubItem& club : kPageClubs) {
    Step(boxes, [&] { ClickMenu({"Отбори", club.caption}); });
    TMatchPageForm* page = ShownMatchPage();
    Require(page->Page() == ClubRow(club.row).MatchPage,
            QString("%1 opened %2").arg(club.caption, page->windowTitle()));
    for (int i = 0; i < kTicketsPerPage; ++i) Step(boxes, [page] { Click(page->Button1); });
    // Holds only if the page's count began at nothing, so each page may be visited just once in a
    // run.
    Require(page->Edit1->text() == QString::number(kTicketsPerPage),
            page->windowTitle() + " counts " + page->Edit1->text());
    total += kTicketsPerPage * MatchPageInfo(page->Page()).Price;
    // The title becomes the file name, so two pages with the same title would overwrite each
    // other's picture.
    SaveWindow(page, out, page->windowTitle());
  }
  return total;
}

void RenderRegistration(const TBoxWatch& boxes, const QDir& out) {
  Step(boxes, [] { ClickMenu({"Регистрация"}); });
  RequireExposed(Form10);
  for (int i = 0; i < kRegFieldCount; ++i) {
    Step(boxes, [i] { Type(Form10->Edits[i], kRegistration[i]); });
  }
  Step(boxes, [] { Click(Form10->Button1); });
  const QString summary = Form10->memo1->toPlainText();
  Require(summary.contains(kRegistration[0]) && summary.contains(kRegistration[4]),
          "the summary is not made: " + summary);
  // Typed after the summary was made and without pressing Button1 again, so the picture has the
  // new name in the field. RenderBill still expects the first name in its copy.
  Step(boxes, [] { Type(Form10->Edits[0], "Мария"); });
  Require(Form10->Edits[0]->text() == "Мария", "field 1 holds " + Form10->Edits[0]->text());
  SaveWindow(Form10, out, "Form10");
}

// Relies on the earlier steps: the tickets come from RenderMatchPages and the copied details from
// RenderRegistration.
void RenderBill(const TBoxWatch& boxes, const QDir& out, int total) {
  Step(boxes, [] { ClickMenu({"Разходи"}); });
  RequireExposed(Form11);
  Step(boxes, [] { Click(Form11->Button1); });
  Require(Form11->Edit1->isVisible() && Form11->Edit1->text() == QString::number(total),
          "the total shows " + Form11->Edit1->text());
  // Two tickets on each of six pages make 12 lines.
  Require(Form11->ListBox1->Count() == kTicketsPerPage * kMatchPageCount,
          "the bill lists the wrong number of tickets");
  Require(Form11->Memo1->toPlainText().contains(kRegistration[0]), "the bill has no copy");
  SaveWindow(Form11, out, "Form11");
}

void RenderSelectorAndDesk(const TBoxWatch& boxes, const QDir& out) {
  Step(boxes, [] { Click(Form1->Button8); });
  RequireExposed(Form12);
  // Items counts from 0, so index 1 is club row 2, ЦСКА, which the page check below uses.
  Step(boxes, [] { Click(Form12->Items[1]); });
  Require(Form12->Items[1]->isChecked(), "ЦСКА is not picked");
  SaveWindow(Form12, out, "Form12");
  TMatchPageForm* page = ShownMatchPage();
  Require(page->Page() == ClubRow(2).MatchPage, "ЦСКА opened " + page->windowTitle());
  // Listed from back to front: the selector is painted last and covers whatever it overlaps.
  SaveDesk({Form1, page, Form12}, out, "desk");
}

// The order matters, as each step builds on the state the earlier ones left in the one running
// program. The single watch keeps its texts throughout, so a box noticed late still fails the next
// step.
void RenderAll(const QDir& out) {
  const TBoxWatch boxes;
  RenderMainWindow(boxes, out);
  const int total = RenderMatchPages(boxes, out);
  RenderRegistration(boxes, out);
  RenderBill(boxes, out, total);
  RenderSelectorAndDesk(boxes, out);
}

}  // namespace

// Exits with 0 when all pictures are written, 1 when a step fails with TRenderError, and 2 for a
// wrong number of arguments.
int main(int argc, char* argv[]) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  qInstallMessageHandler(QuietPlatformWarnings);
  try {
    // Declared before the application so that it is destroyed after it: the temporary file is
    // deleted with this object.
    QTemporaryFile screens;
    UseOffscreenScreen(screens);
    QApplication application(argc, argv);
    InstallFonts();
    UseProgramStyle();
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // Makes the folder itself, with any missing parents; one that already exists is fine.
    Require(out.mkpath("."), "cannot make " + out.path());
    // Destroyed before the application, on an error as well, since locals go in reverse order.
    const TClubdeskRun run;
    Form1->show();
    RenderAll(out);
    std::printf("rendered into %s\n", qPrintable(out.absolutePath()));
    return 0;
  } catch (const TRenderError& error) {
    std::fprintf(stderr, "render_windows: %s\n", error.what());
    return 1;
  }
}
