/*
 * Adds only a constructor to TMatchPageForm, which holds the controls and handlers.
 */
#pragma once

#include "windows/match_page.h"

class TForm3 : public TMatchPageForm {
 public:
  TForm3();
};
