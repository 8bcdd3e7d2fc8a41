/*
 * Turns a filled form into summary lines, with the card number masked, and stores them in the
 * state as one text. Submitting checks the fields before it changes anything, so an incomplete
 * form keeps its input.
 */
#include "core/registration.h"

#include <algorithm>

#include "core/messages.h"

namespace {

constexpr std::array<std::string_view, kRegFieldCount> kSummaryPrefixes = {
    "Име: ",
    "Презиме: ",
    "Фамилия: ",
    "ЕГН: ",
    "Адрес: ",
    "Телефон: ",
    "Номер на кредитна карта: ",
    "Номер на ПК: "};

// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the other bytes
// counts characters.
bool IsUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string MaskCardNumber(std::string_view number) {
  constexpr int kShown = 4;
  // Walk back over whole characters to where the last four begin.
  std::size_t keepFrom = number.size();
  // For "123456" the walk stops with keepFrom at 2, which gives "**3456"; with four characters or
  // fewer it reaches 0 and hides nothing.
  int kept = 0;
  while (keepFrom > 0 && kept < kShown) {
    --keepFrom;
    if (!IsUtf8Continuation(number[keepFrom])) ++kept;
  }
  const auto hidden = std::count_if(number.begin(), number.begin() + keepFrom,
                                    [](char c) { return !IsUtf8Continuation(c); });
  return std::string(hidden, '*') + std::string(number.substr(keepFrom));
}

std::vector<std::string> SummaryFor(const std::array<std::string, kRegFieldCount>& fields) {
  std::vector<std::string> lines = {"Данни На Потребителя", ""};
  for (int i = 0; i < kRegFieldCount; ++i) {
    const std::string value = i == kCardField ? MaskCardNumber(fields[i]) : fields[i];
    lines.push_back(std::string(kSummaryPrefixes[i]) + value);
  }
  return lines;
}

void SubmitRegistration(TAppState& state, IPlatform& platform) {
  // Only an empty field counts as missing; one holding just spaces passes.
  const bool allFilled = std::none_of(state.RegFields.begin(), state.RegFields.end(),
                                      [](const std::string& field) { return field.empty(); });
  if (!allFilled) {
    platform.ShowMessage(std::string(kNotAllFilled));
    return;
  }
  // Has to come before the clearing below, as the summary is built from these fields.
  state.SummaryLines = TLines::FromLines(SummaryFor(state.RegFields));
  for (auto& field : state.RegFields) field.clear();
}

void ClearRegistration(TAppState& state) {
  state.SummaryLines = TLines();
  for (auto& field : state.RegFields) field.clear();
}
