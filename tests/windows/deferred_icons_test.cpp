// The menu bar's overflow icons, handed out unread: read once, when first wanted, and drawn as
// the style draws them.
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/deferred_icons.h"
#include "window_fixture.h"

namespace {

// The icon as the style under the program's own gives it.
QIcon StyleIcon(QStyle::StandardPixmap which) {
  QStyle* style = QApplication::style();
  while (auto* proxy = qobject_cast<QProxyStyle*>(style)) style = proxy->baseStyle();
  return style->standardIcon(which);
}

// Equal in size and scale, and in every pixel within two colour levels: Qt 6.8 gives an icon's
// first pixmap a level or two off the later ones. Premultiplied, as drawn: the colour of a nearly
// transparent pixel shows only as much as its alpha lets it. The first difference, if any.
std::string DrawnAlike(const QPixmap& drawn, const QPixmap& expected) {
  if (drawn.size() != expected.size() || drawn.devicePixelRatio() != expected.devicePixelRatio()) {
    return QString("%1x%2 at %3x, expected %4x%5 at %6x")
        .arg(drawn.width())
        .arg(drawn.height())
        .arg(drawn.devicePixelRatio())
        .arg(expected.width())
        .arg(expected.height())
        .arg(expected.devicePixelRatio())
        .toStdString();
  }
  const QImage a = drawn.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = expected.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int off = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
      if (off > 2) {
        return QString("pixel %1,%2 is %3, expected %4")
            .arg(x)
            .arg(y)
            .arg(p, 8, 16)
            .arg(q, 8, 16)
            .toStdString();
      }
    }
  }
  return {};
}

TEST(DeferredIcons, AreReadOnceWhenFirstWantedAndDrawnAsTheStyleDrawsThem) {
  for (auto which :
       {QStyle::SP_ToolBarHorizontalExtensionButton, QStyle::SP_ToolBarVerticalExtensionButton}) {
    SCOPED_TRACE(which);
    const QIcon read = StyleIcon(which);
    ASSERT_FALSE(read.isNull());
    int reads = 0;
    const QIcon deferred = DeferredIcon([&] {
      ++reads;
      return read;
    });
    QToolButton button;
    button.setIcon(deferred);
    button.sizeHint();
    const QIcon copy = button.icon();
    EXPECT_FALSE(copy.isNull());
    EXPECT_EQ(reads, 0) << "handed to a button and measured there, it is not read";
    for (qreal scale : {1.0, 1.25, 1.5, 2.0}) {
      for (int side : {16, 24, 32}) {
        for (auto mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
          const QSize size(side, side);
          EXPECT_EQ(DrawnAlike(copy.pixmap(size, scale, mode), read.pixmap(size, scale, mode)), "")
              << side << " px at " << scale << "x, mode " << mode;
        }
      }
    }
    EXPECT_EQ(copy.actualSize(QSize(64, 64)), read.actualSize(QSize(64, 64)));
    EXPECT_EQ(copy.availableSizes(), read.availableSizes());
    EXPECT_EQ(reads, 1) << "read once for all the copies";
  }
}

using DeferredOverflowIcon = WindowTest;

// Too narrow for its menu, the main window's menu bar shows its overflow button, with the
// style's icon.
TEST_F(DeferredOverflowIcon, ShowsOnTheMenuBarsOverflowButton) {
  auto* overflow = Form1->MainMenu1->findChild<QToolButton*>();
  ASSERT_NE(overflow, nullptr);
  EXPECT_FALSE(overflow->isVisible());
  Form1->resize(120, Form1->height());
  QApplication::processEvents();
  ASSERT_TRUE(overflow->isVisible());
  const QIcon expected = StyleIcon(QStyle::SP_ToolBarHorizontalExtensionButton);
  EXPECT_EQ(DrawnAlike(overflow->icon().pixmap(overflow->iconSize()),
                       expected.pixmap(overflow->iconSize())),
            "");
  EXPECT_FALSE(overflow->grab().isNull());
}

}  // namespace
