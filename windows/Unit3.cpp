/*
 * Describes a match page 764 wide, its match caption at (40, 24), without Image1.
 */
#include "windows/Unit3.h"

TForm3::TForm3() : TMatchPageForm({TMatchPage::Form3, 764, {40, 24}, false}) {}
