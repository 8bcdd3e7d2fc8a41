/*
 * Gives one match page its own type; all behaviour is inherited from TMatchPageForm.
 */
#pragma once

#include "windows/match_page.h"

class TForm2 : public TMatchPageForm {
 public:
  TForm2();
};
