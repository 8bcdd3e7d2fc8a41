/*
 * Builds a match page 763 wide whose final true makes CreateControls add Image1.
 */
#include "windows/Unit8.h"

TForm8::TForm8() : TMatchPageForm({TMatchPage::Form8, 763, {8, 24}, true}) {}
