// How screen readers see the controls that Qt does not know: a window of ours reads as a frame,
// and a list box as a list whose items are its rows.
#pragma once

#include <QAccessibleInterface>

QAccessibleInterface* FormAccessible(const QString& className, QObject* object);
QAccessibleInterface* ListBoxAccessible(const QString& className, QObject* object);
