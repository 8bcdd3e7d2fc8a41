// How screen readers see the controls that Qt does not know: a window of ours reads as a frame,
// and a list box as a list whose items are its rows, each read with its place in the list.
#pragma once

#include <QAccessibleInterface>
#include <functional>

class QWidget;

QAccessibleInterface* FormAccessible(const QString& className, QObject* object);
QAccessibleInterface* ListBoxAccessible(const QString& className, QObject* object);

// "3 of 12": where an item stands in its list, in the words of the user's language.
QString PositionText(int index, int count);

// Tells screen readers that the item at child index of the focused widget now has the focus.
void FocusItem(QWidget* widget, int child);

// When the list gets the focus, screen readers hear its current item (currentRow, -1 for none)
// as well as the list, so that the next arrow key moves on from an item the user has heard. Qt
// tells only of the list when it is focused with an item already current.
void ReadCurrentItemOnFocus(QWidget* list, std::function<int()> currentRow);
