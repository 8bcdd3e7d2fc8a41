/*
 * Holds the window pointers, null until a run fills them, and answers lookups over them. Both
 * lookups build their array afresh on each call, so they give the pointers as they stand then.
 * Page placement uses the same lookup.
 */
#include "windows/forms.h"

#include <algorithm>

#include "platform/form.h"

#include "windows/Unit1.h"
#include "windows/Unit10.h"
#include "windows/Unit11.h"
#include "windows/Unit12.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "windows/Unit4.h"
#include "windows/Unit5.h"
#include "windows/Unit7.h"
#include "windows/Unit8.h"

TForm1* Form1 = nullptr;
TForm2* Form2 = nullptr;
TForm3* Form3 = nullptr;
TForm4* Form4 = nullptr;
TForm5* Form5 = nullptr;
TForm7* Form7 = nullptr;
TForm8* Form8 = nullptr;
TForm10* Form10 = nullptr;
TForm11* Form11 = nullptr;
TForm12* Form12 = nullptr;

std::array<TForm*, 10> AllWindows() {
  return {Form1, Form2, Form3, Form4, Form5, Form7, Form8, Form10, Form11, Form12};
}

TForm* PageWindow(TPage page) {
  // In the order of TPage, Home first.
  const std::array<TForm*, 9> windows = {nullptr, Form2, Form3,  Form4, Form5,
                                         Form7,   Form8, Form10, Form11};
  return windows[static_cast<std::size_t>(page)];
}

void PlacePagesBetween(int menuBarBottom, int controlsTop) {
  for (TPage page : kWindowPages) {
    TForm* window = PageWindow(page);
    const QRect place = window->LayoutPlace();
    // Needs menuBarBottom <= controlsTop, as std::clamp does. With 50 and 60, a top of 45 becomes
    // 50, 70 becomes 60 and 55 stays.
    window->move(place.left(), std::clamp(place.top(), menuBarBottom, controlsTop));
  }
}
