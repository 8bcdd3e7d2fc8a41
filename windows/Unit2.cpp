/*
 * Supplies one match page's data: client width 767, match caption at (8, 32), no picture area.
 */
#include "windows/Unit2.h"

TForm2::TForm2() : TMatchPageForm({TMatchPage::Form2, 767, {8, 32}, false}) {}
