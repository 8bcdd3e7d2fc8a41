// Qt's menu bar asks the style for the icon of its overflow button as soon as the bar is made,
// and reading that icon starts Qt's image readers: every image-format plugin and the libraries
// behind them, milliseconds and half a megabyte before the first frame. The button shows only
// when the window is too narrow for the menu, so its icon can wait until it is first drawn.
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <functional>

// An icon that is read the first time it is drawn, measured or asked for its sizes.
QIcon DeferredIcon(std::function<QIcon()> read);

// The style Qt would choose (-style and QT_STYLE_OVERRIDE obeyed), but with the toolbar
// overflow icons deferred; part of the program's style.
class TDeferredIconStyle : public QProxyStyle {
 public:
  QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                     const QWidget* widget = nullptr) const override;
};
