/*
 * Builds a run in dependency order: the state, the windows, then the calls that work across them.
 * Teardown goes backwards through the windows. The state is dropped last, since window code reads
 * it through AppState().
 */
#include "windows/run.h"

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
#include "windows/forms.h"
#include "windows/together.h"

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
  // Calls into each window through AllWindows(), so every pointer must be set by now.
  SyncWindows();
  KeepWindowsTogether();
  PrepareWindowsAhead();
}

namespace {

// Takes the pointer by reference, so the global itself is null afterwards.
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
