// The standard controls, made as the program's windows expect them: at a fixed place, with the
// keyboard behaviour of the original platform, and with no context menu of their own (a right
// click reaches the window's menu instead). Text fields and views are the exception: they keep
// Qt's edit menu unless, when they are made, a control they lie in already opens a menu of the
// program's.
#pragma once

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRect>

// Enter or space on the focused button clicks it.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, QRect place);

// Sized to its text, 13 pixels high.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, QPoint place);

// Takes text of any length.
QLineEdit* NewEdit(QWidget* parent, const char* name, QRect place);

// Editable, word-wrapped, no scroll bars; Tab moves on to the next control.
QPlainTextEdit* NewMemo(QWidget* parent, const char* name, QRect place);

// Always inside its window, never handed over to a desktop's global menu.
QMenuBar* NewMenuBar(QWidget* window, const char* name);

// A raised panel.
QFrame* NewPanel(QWidget* parent, const char* name, QRect place);

QGroupBox* NewGroupBox(QWidget* parent, const char* name, const QString& caption, QRect place);

// Gives the widget no context menu of its own, so a right click goes to its parent's.
void DeferContextMenu(QWidget* widget);

// The memo's lines as it displays them: a line it wraps comes as two or more, split where the
// view wraps it. The layout is made here if the view has not made it yet.
QStringList DisplayedLines(QPlainTextEdit* memo);
