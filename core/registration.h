// The registration form: eight fields turned into a ten-line summary.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/app_state.h"
#include "core/platform_port.h"

// Captions above the fields, in field order.
inline constexpr std::array<std::string_view, kRegFieldCount> kRegCaptions = {
    "Име",
    "Презиме",
    "Фамилия",
    "ЕГН",
    "Адрес",
    "Телефон",
    "Номер на кредитна карта",
    "Пощенска кутия номер"};

// The card number's field; the summary shows only its last four characters.
inline constexpr int kCardField = 6;

// Builds the summary from the fields when all are filled, then empties them; otherwise only
// says that something is missing.
void SubmitRegistration(TAppState& state, IPlatform& platform);
// Empties the summary and the fields. The bill keeps its copy.
void ClearRegistration(TAppState& state);

// The ten summary lines for these field values.
std::vector<std::string> SummaryFor(const std::array<std::string, kRegFieldCount>& fields);
// Every character but the last four as "*"; four or fewer stay as they are.
std::string MaskCardNumber(std::string_view number);
