// One run of the program: a fresh state and every window, created in order after the
// application object, the main window first, and destroyed in reverse order before it.
#pragma once

#include <functional>

class TForm1;

class TClubdeskRun {
 public:
  TClubdeskRun();
  // A run whose main window is made by makeMainWindow, once the state is there.
  explicit TClubdeskRun(const std::function<TForm1*()>& makeMainWindow);
  ~TClubdeskRun();
  TClubdeskRun(const TClubdeskRun&) = delete;
  TClubdeskRun& operator=(const TClubdeskRun&) = delete;
};
