// The menu bar's overflow icons, handed out unread: read once, when first wanted, and drawn as
// the style draws them.
#include <QApplication>
#include <QImage>
#include <QMenuBar>
#include <QToolButton>

#include "platform/deferred_icons.h"
#include "window_fixture.h"

namespace {

// The icon as the style under the program's own gives it.
QIcon StyleIcon(QStyle::StandardPixmap which) {
  QStyle* style = QApplication::style();
  while (auto* proxy = qobject_cast<QProxyStyle*>(style)) style = proxy->baseStyle();
  return style->standardIcon(which);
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
          EXPECT_EQ(copy.pixmap(size, scale, mode).toImage(),
                    read.pixmap(size, scale, mode).toImage())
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
  EXPECT_EQ(overflow->icon().pixmap(overflow->iconSize()).toImage(),
            expected.pixmap(overflow->iconSize()).toImage());
  EXPECT_FALSE(overflow->grab().isNull());
}

}  // namespace
