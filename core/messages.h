#pragma once

#include <string_view>

// The program's own texts shown in messages and questions.
inline constexpr std::string_view kNoDataEntered = "Не сте въвели данни";
inline constexpr std::string_view kNotAllFilled = "Не са попълнени всички данни";
inline constexpr std::string_view kExitQuestion = "Сигурни ли сте, че искате да излезете?";
