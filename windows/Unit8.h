/*
 * Declares the match page type; its picture area comes from layout data, not from code here.
 */
#pragma once

#include "windows/match_page.h"

class TForm8 : public TMatchPageForm {
 public:
  TForm8();
};
