// Every action of the program, as the user starts it: what brings the windows to where the
// action starts (untimed, through the program's own handlers), the click or key itself, and the
// windows the action must paint.
#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

struct TAction {
  std::string Key;    // as the benchmark's command line and output name it
  std::string Title;  // as the report names it
  std::function<void()> Prepare;
  // The input; `repetition` lets an action alternate between two inputs that undo each other.
  std::function<void(int repetition)> Input;
  std::function<std::vector<const QWidget*>()> Changes;
  // The action opens a modal box: it is timed to the end of the box's first paint.
  bool OpensBox = false;
};

const std::vector<TAction>& Actions();
// nullptr when no action has that key.
const TAction* FindAction(const std::string& key);
