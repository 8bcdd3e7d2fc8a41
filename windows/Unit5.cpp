/*
 * Sets up a 767-wide match page, with the match caption at (56, 24).
 */
#include "windows/Unit5.h"

TForm5::TForm5() : TMatchPageForm({TMatchPage::Form5, 767, {56, 24}, false}) {}
