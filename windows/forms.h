// The program's windows: one global instance per window class, alive for the whole run.
#pragma once

#include <array>
#include <functional>

#include "core/app_state.h"

class TForm;
class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;
class TForm7;
class TForm8;
class TForm10;
class TForm11;
class TForm12;

extern TForm1* Form1;
extern TForm2* Form2;
extern TForm3* Form3;
extern TForm4* Form4;
extern TForm5* Form5;
extern TForm7* Form7;
extern TForm8* Form8;
extern TForm10* Form10;
extern TForm11* Form11;
extern TForm12* Form12;

// One run of the program: a fresh state and every window, created in order after the
// application object, the main window first, and destroyed in reverse order before it.
class TClubdeskRun {
 public:
  TClubdeskRun();
  // A run whose main window is made by makeMainWindow, once the state is there.
  explicit TClubdeskRun(const std::function<TForm1*()>& makeMainWindow);
  ~TClubdeskRun();
  TClubdeskRun(const TClubdeskRun&) = delete;
  TClubdeskRun& operator=(const TClubdeskRun&) = delete;
};

// Every page that has a window of its own, that is all but Home.
inline constexpr std::array<TPage, 8> kWindowPages = {TPage::Form2,  TPage::Form3, TPage::Form4,
                                                      TPage::Form5,  TPage::Form7, TPage::Form8,
                                                      TPage::Form10, TPage::Form11};

// The window of a page; nullptr for Home.
TForm* PageWindow(TPage page);

// The pages lie over the main window's client area. Where a window manager's tall title bar
// brings the main window's menu bar (ending at screen y menuBarBottom) below a page's top, the
// pages go just below it, so that the menu stays whole and usable.
void PlacePagesBelow(int menuBarBottom);

// Every window, in the order of creation.
std::array<TForm*, 10> AllWindows();
