// How an event flows through the program:
//
//   Qt delivers a click to a window's handler (TForm3::Button1Click) -> the handler calls Act()
//   with exactly one action of the core (BuyTicket for its page) -> the action reads and changes
//   the run's TAppState, asking the user through IPlatform where it must (a message, a question)
//   -> Act() reports any error the action raised in the error box -> every window follows the
//   state: the page of ActivePage is shown, the others hidden, and each control shows its value
//   -> if the window the user acted in has gone, the page that stays, or else the main window,
//   takes the keyboard.
//
// The other way round, a user's typing into a field or text view is written into the state at
// once, so the next action sees it.
#pragma once

#include <functional>

#include "core/app_state.h"
#include "core/platform_port.h"

// The state of this run, made fresh when a run starts and dropped when it ends.
TAppState& AppState();
void CreateAppState();
void DestroyAppState();
// The window system, as the core sees it.
IPlatform& Platform();

// Runs one user action, reports its error if it raises one, then makes the windows follow the
// state. Returns whether the action ran through without a word to the user: no error, message
// or question.
bool Act(const std::function<void()>& action);

// Makes every window show what the state says.
void SyncWindows();

class QCloseEvent;
// A close request from the desktop on a page or the club selector runs the action instead of
// closing, so the state never names a hidden window. Once the main window has closed the run is
// ending, and the window lets itself be closed.
void CloseThrough(QCloseEvent* event, void (*action)(TAppState&));
