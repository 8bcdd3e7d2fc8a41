// The user's hands: clicks, menu picks and typing, sent as the events a mouse and keyboard send.
// Each step checks that its control is there to be used and throws TRenderError if not.
#pragma once

#include <QAbstractButton>
#include <QString>
#include <QStringList>
#include <stdexcept>

class TRenderError : public std::runtime_error {
 public:
  explicit TRenderError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

// Throws TRenderError with the text unless the condition holds.
void Require(bool condition, const QString& what);

void Click(QAbstractButton* button);

// Clicks the main window's menu bar entry, then each item along the path in the menu it opens.
void ClickMenu(const QStringList& path);

// Clicks into an edit field, selects what it holds with Ctrl+A and types the text over it, key
// by key with the text each key carries, so any alphabet gets through.
void Type(QWidget* field, const QString& text);

// Waits, boundedly, until the window is on the screen.
void RequireExposed(QWidget* window);
