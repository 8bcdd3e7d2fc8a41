// Qt's own floor for a first opening: a bare window of a page's size and place, with one of the
// page's large buttons, drawn once unseen and then shown, raised and activated for the first
// time as a page is. Timed from the show to the end of its last paint, the same way as the
// program's actions. Links Qt alone: none of the program's code may enter it.
//
//   bench_actions_floor        prints "sample action=floor ms=TIME windows=..."
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <cstdio>

#include "bench/actions/event_wait.h"
#include "bench/actions/frame_clock.h"

int main(int argc, char* argv[]) {
  TFrameClock clock;
  TStampingApplication application(argc, argv, clock);
  QWidget main;
  main.setGeometry(190, 133, 783, 577);
  main.show();
  if (!RunUntil([&] { return clock.HasPainted(&main); }, std::chrono::seconds(30))) return 1;
  QWidget page(nullptr, Qt::Window | Qt::FramelessWindowHint);
  page.setGeometry(195, 185, 764, 490);
  (new QPushButton("Към Начало", &page))->setGeometry(408, 120, 209, 65);
  QImage canvas(page.size(), QImage::Format_ARGB32_Premultiplied);
  page.render(&canvas);
  Settle(clock, std::chrono::milliseconds(8));
  clock.Start();
  page.show();
  page.raise();
  page.activateWindow();
  if (!RunUntil([&] { return clock.HasPainted(&page); }, std::chrono::seconds(10))) return 1;
  Settle(clock, std::chrono::milliseconds(8));
  const std::chrono::duration<double, std::milli> spent = clock.LastEnd() - clock.Started();
  std::printf("sample action=floor ms=%.4f windows=page\n", spent.count());
  return 0;
}
