// The program's windows: one global instance per window class, alive for the whole run.
#pragma once

#include <array>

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

// Every page that has a window of its own, that is all but Home.
inline constexpr std::array<TPage, 8> kWindowPages = {TPage::Form2,  TPage::Form3, TPage::Form4,
                                                      TPage::Form5,  TPage::Form7, TPage::Form8,
                                                      TPage::Form10, TPage::Form11};

// The window of a page; nullptr for Home.
TForm* PageWindow(TPage page);

// The pages lie over the main window's client area, below its menu bar (ending at screen y
// menuBarBottom) and over every control (the first at controlsTop). Where the window manager's
// title bar is taller or thinner than the layout's, and a page's own top would cover the menu
// bar or leave controls showing above the page, the page goes to the nearest top that does
// neither.
void PlacePagesBetween(int menuBarBottom, int controlsTop);

// Every window, in the order of creation.
std::array<TForm*, 10> AllWindows();
