/*
 * A thin subclass: layout, clicks and closing are all handled by TMatchPageForm.
 */
#pragma once

#include "windows/match_page.h"

class TForm5 : public TMatchPageForm {
 public:
  TForm5();
};
