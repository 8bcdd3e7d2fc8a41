#include "platform/deferred_icons.h"

#include <QIconEngine>
#include <QLibraryInfo>
#include <QPainter>
#include <QPointer>
#include <QVersionNumber>
#include <memory>
#include <optional>

namespace {

// Passes every question on to the icon once read. The copies a QIcon makes of it share one
// reading.
class TDeferredIconEngine : public QIconEngine {
 public:
  explicit TDeferredIconEngine(std::function<QIcon()> read)
      : read_(std::make_shared<TRead>(std::move(read))) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, 1.0, mode, state);
  }
  // Qt before 6.8 asks in device pixels here, Qt 6.8 on in the icon's own (device-independent)
  // pixels; either way for a pixmap of that scale. The Qt the program runs with decides.
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    static const bool askedInOwnPixels = QLibraryInfo::version() >= QVersionNumber(6, 8);
    return Icon().pixmap(askedInOwnPixels ? size : size / scale, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  QString iconName() override { return Icon().name(); }
  // Asked as the icon is handed to a button, which must not read it: a deferred icon is one
  // that Qt's styles have.
  bool isNull() override { return read_->Icon ? read_->Icon->isNull() : false; }
  QString key() const override { return QStringLiteral("TDeferredIconEngine"); }
  QIconEngine* clone() const override { return new TDeferredIconEngine(*this); }

 private:
  struct TRead {
    explicit TRead(std::function<QIcon()> read) : Read(std::move(read)) {}
    std::function<QIcon()> Read;
    std::optional<QIcon> Icon;
  };

  const QIcon& Icon() {
    if (!read_->Icon) read_->Icon = read_->Read();
    return *read_->Icon;
  }

  std::shared_ptr<TRead> read_;
};

}  // namespace

QIcon DeferredIcon(std::function<QIcon()> read) {
  return QIcon(new TDeferredIconEngine(std::move(read)));
}

QIcon TDeferredIconStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                       const QWidget* widget) const {
  if (icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton) {
    return QProxyStyle::standardIcon(icon, option, widget);
  }
  // Read later, without the widget and the option: both may be gone by then, and Qt's styles
  // draw these icons from files whatever they say.
  return DeferredIcon([base = QPointer<QStyle>(baseStyle()), icon] {
    return base ? base->standardIcon(icon) : QIcon();
  });
}
