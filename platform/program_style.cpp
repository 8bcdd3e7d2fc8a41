/*
 * Layers the keyboard highlight over the deferred icons, for the whole application.
 */
#include "platform/program_style.h"

#include <QApplication>

#include "platform/deferred_icons.h"
#include "platform/menu_bar_key.h"

void UseProgramStyle() {
  QApplication::setStyle(new TKeyboardPickStyle(new TDeferredIconStyle));
}
