/*
 * Passes the shared page a width of 767 and a match caption at (40, 24).
 */
#include "windows/Unit4.h"

TForm4::TForm4() : TMatchPageForm({TMatchPage::Form4, 767, {40, 24}, false}) {}
