/*
 * Declares a match page that differs from its siblings only in constructor data.
 */
#pragma once

#include "windows/match_page.h"

class TForm4 : public TMatchPageForm {
 public:
  TForm4();
};
