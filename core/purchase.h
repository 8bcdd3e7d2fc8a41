// The ticket office: buying on a match page and revealing the bill's total.
#pragma once

#include "core/app_state.h"

// Buys one ticket on the page: the total grows by the page's price, the bill gains a line and
// the page counts the ticket. All or nothing: a total that is not an integer (EConvertError), a
// sum or count past the 32-bit range (EIntOverflow) or a bill that takes no more lines leaves
// everything as it was.
void BuyTicket(TAppState& state, TMatchPage page);

void RevealTotal(TAppState& state);
