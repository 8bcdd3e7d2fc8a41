/*
 * Follows the registration form from its eight fields to the summary and on to clearing. A
 * submission with all fields filled writes a new summary and empties the fields; one with an empty
 * field gives a single message and changes nothing. Content is not judged: a blank or any other
 * text counts as filled.
 */
#include <gtest/gtest.h>

#include "core/messages.h"
#include "core/navigation.h"
#include "core/registration.h"
#include "fake_platform.h"

namespace {

class Registration : public ::testing::Test {
 protected:
  TAppState state;
  FakePlatform platform{state};

  void Fill() {
    // The order matters: the summary labels fields by position, from the first name at 0 to the
    // last number at 7.
    state.RegFields = {
        "Иван",       "Петров",           "Иванов", "8001011234", "Русе, ул. Борисова 1",
        "0888123456", "4111111111111111", "12"};
  }
};

TEST_F(Registration, SubmitMakesTheTenLinesAndEmptiesTheFields) {
  Fill();
  SubmitRegistration(state, platform);
  EXPECT_TRUE(platform.messages.empty());
  // A heading, an empty line and one line for each field make ten. The 16-digit card number
  // appears as twelve stars and its last four digits.
  EXPECT_EQ(state.SummaryText(),
            "Данни На Потребителя\n"
            "\n"
            "Име: Иван\n"
            "Презиме: Петров\n"
            "Фамилия: Иванов\n"
            "ЕГН: 8001011234\n"
            "Адрес: Русе, ул. Борисова 1\n"
            "Телефон: 0888123456\n"
            "Номер на кредитна карта: ************1111\n"
            "Номер на ПК: 12\n");
  EXPECT_EQ(state.SummaryLines.Lines().size(), 10u);
  for (const auto& field : state.RegFields) EXPECT_EQ(field, "");
}

TEST_F(Registration, AnyEmptyFieldRefusesOnceAndChangesNothing) {
  state.SummaryLines = TLines("old\n");
  // One field missing at either end, several together, and all of them: each gives one message,
  // not one for each field.
  for (const std::vector<int>& empty :
       {std::vector{0}, {4, 5, 6, 7}, {7}, {0, 1, 2, 3, 4, 5, 6, 7}}) {
    Fill();
    for (int i : empty) state.RegFields[i].clear();
    const auto fields = state.RegFields;
    FakePlatform p(state);
    SubmitRegistration(state, p);
    EXPECT_EQ(p.messages, std::vector<std::string>{std::string(kNotAllFilled)});
    EXPECT_EQ(state.RegFields, fields);
    EXPECT_EQ(state.SummaryText(), "old\n");
  }
}

TEST_F(Registration, SubmittingAgainFindsTheFieldsEmpty) {
  Fill();
  SubmitRegistration(state, platform);
  // The edit makes this summary differ from anything a submission writes, so a rewrite would be
  // noticed.
  state.SummaryLines = TLines(state.SummaryText() + "edited");
  const auto summary = state.SummaryText();
  SubmitRegistration(state, platform);
  EXPECT_EQ(platform.messages.size(), 1u);
  EXPECT_EQ(state.SummaryText(), summary);
}

TEST_F(Registration, ABlankIsAFilledField) {
  Fill();
  state.RegFields[0] = " ";
  SubmitRegistration(state, platform);
  EXPECT_EQ(state.SummaryLines.Lines()[2], "Име:  ");
}

// Characters are counted, not bytes: "абвгде" is twelve bytes but six characters, so two are
// masked. Blanks are masked like digits.
TEST(MaskCardNumber, ShowsOnlyTheLastFourCharacters) {
  const struct {
    const char* number;
    const char* shown;
  } cases[] = {
      {"", ""},
      {"1", "1"},
      {"1234", "1234"},
      {"12345", "*2345"},
      {"абвгде", "**вгде"},
      {"4111 1111", "*****1111"},
      {"🙂🙂🙂🙂🙂", "*🙂🙂🙂🙂"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskCardNumber(c.number), c.shown) << c.number;
}

TEST_F(Registration, ClearEmptiesSummaryAndFieldsButNotTheBillCopy) {
  Fill();
  SubmitRegistration(state, platform);
  OpenExpenses(state, platform, false);
  const auto copy = state.BillRegLines;
  // Submitting has already emptied the fields, so one is filled again to give the clearing
  // something to empty.
  state.RegFields[2] = "half typed";
  ClearRegistration(state);
  EXPECT_TRUE(state.SummaryLines.Empty());
  for (const auto& field : state.RegFields) EXPECT_EQ(field, "");
  EXPECT_EQ(state.BillRegLines, copy);

  // With the summary gone the expenses lead to registration, and the refused call must not touch
  // the copy either.
  OpenExpenses(state, platform, false);
  EXPECT_EQ(state.ActivePage, TPage::Form10);
  EXPECT_EQ(state.BillRegLines, copy);
}

TEST_F(Registration, TakesAnyTextUnchanged) {
  const std::string megabyte(1 << 20, 'x');
  Fill();
  state.RegFields[4] = megabyte;
  state.RegFields[5] = "abc";
  SubmitRegistration(state, platform);
  const auto lines = state.SummaryLines.Lines();
  EXPECT_EQ(lines[6], "Адрес: " + megabyte);
  EXPECT_EQ(lines[7], "Телефон: abc");
}

}  // namespace
