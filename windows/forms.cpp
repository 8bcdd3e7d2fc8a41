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
#include "windows/ahead.h"
#include "windows/desk.h"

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

TClubdeskRun::TClubdeskRun() : TClubdeskRun([] { return new TForm1; }) {}

TClubdeskRun::TClubdeskRun(const std::function<TForm1*()>& makeMainWindow) {
  CreateAppState();
  Form1 = makeMainWindow();
  Form2 = new TForm2;
  Form3 = new TForm3;
  Form4 = new TForm4;
  Form5 = new TForm5;
  Form7 = new TForm7;
  Form8 = new TForm8;
  Form10 = new TForm10;
  Form11 = new TForm11;
  Form12 = new TForm12;
  SyncWindows();
  KeepWindowsTogether();
  PrepareWindowsAhead();
}

namespace {

template <typename Form>
void Destroy(Form*& form) {
  delete form;
  form = nullptr;
}

}  // namespace

TClubdeskRun::~TClubdeskRun() {
  Destroy(Form12);
  Destroy(Form11);
  Destroy(Form10);
  Destroy(Form8);
  Destroy(Form7);
  Destroy(Form5);
  Destroy(Form4);
  Destroy(Form3);
  Destroy(Form2);
  Destroy(Form1);
  DestroyAppState();
}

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
    window->move(place.left(), std::clamp(place.top(), menuBarBottom, controlsTop));
  }
}
