/*
 * Lets this match page have its own global pointer type; the base does the work.
 */
#pragma once

#include "windows/match_page.h"

class TForm7 : public TMatchPageForm {
 public:
  TForm7();
};
