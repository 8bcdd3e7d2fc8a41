// The program's icon: built in at each size, the very pictures the package installs, read with
// no image-format plugin, and every window's from just after the first frame, never before it.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QTest>
#include <fstream>
#include <string>

#include "idle_wait.h"
#include "platform/app_icon.h"
#include "windows/Unit1.h"
#include "windows/forms.h"
#include "windows/run.h"

namespace {

constexpr int kSizes[] = {16, 32, 48, 64, 128};

// How many image-format plugins have their code loaded into this process.
int LoadedImagePlugins() {
  std::ifstream maps("/proc/self/maps");
  int loaded = 0;
  for (std::string line; std::getline(maps, line);) {
    if (line.find("/imageformats/") != std::string::npos &&
        line.find(" r-xp ") != std::string::npos)
      ++loaded;
  }
  return loaded;
}

QImage Comparable(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(ProgramIcon, IsThePackagesTicketAtEachSizeReadWithoutImagePlugins) {
  // ctest runs each test in a process of its own, where nothing has read an image yet.
  if (LoadedImagePlugins() > 0) GTEST_SKIP() << "an earlier test here loaded the image plugins";
  const QIcon icon = ProgramIcon();
  EXPECT_EQ(LoadedImagePlugins(), 0) << "the PNGs were read through every image-format plugin";
  QList<QSize> sizes;
  for (const int size : kSizes) sizes << QSize(size, size);
  ASSERT_EQ(icon.availableSizes(), sizes);
  for (const int size : kSizes) {
    const QImage installed(
        QString(CLUBDESK_ICONS_DIR "/io.github.clubdesk.Clubdesk-%1.png").arg(size));
    ASSERT_FALSE(installed.isNull()) << size;
    EXPECT_EQ(Comparable(icon.pixmap(QSize(size, size)).toImage()), Comparable(installed))
        << "the built-in ticket at " << size << " px";
  }
}

TEST(ProgramIcon, EveryWindowHasItFromJustAfterTheFirstFrame) {
  QGuiApplication::setWindowIcon(QIcon());  // as a run begins
  const TClubdeskRun run;
  EXPECT_TRUE(QGuiApplication::windowIcon().isNull()) << "read before the first frame";
  Form1->show();
  ASSERT_TRUE(IdleWorkFinishes(Form1));
  EXPECT_EQ(QGuiApplication::windowIcon().availableSizes().size(), std::size(kSizes));
  for (const TForm* window : AllWindows()) {
    EXPECT_EQ(window->windowIcon().cacheKey(), QGuiApplication::windowIcon().cacheKey())
        << window->objectName().toStdString();
  }
}

}  // namespace
