/*
 * Configures a match page 771 wide, with its match caption at (56, 24).
 */
#include "windows/Unit7.h"

TForm7::TForm7() : TMatchPageForm({TMatchPage::Form7, 771, {56, 24}, false}) {}
