#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/app_state.h"
#include "core/platform_port.h"

// Records what the core shows and answers its questions from a script.
class FakePlatform : public IPlatform {
 public:
  explicit FakePlatform(const TAppState& state) : state_(state) {}

  std::vector<std::string> messages;
  std::vector<std::string> questions;
  std::deque<TAnswer> answers;  // an unscripted question fails the test
  bool ended = false;
  // When set, the summary view's lines as if it wrapped them; else its lines as held.
  std::vector<std::string> wrappedSummary;

  void ShowMessage(const std::string& text) override { messages.push_back(text); }
  TAnswer AskYesNo(const std::string& text) override {
    questions.push_back(text);
    if (answers.empty()) throw std::logic_error("unexpected question: " + text);
    const TAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  void EndProgram() override { ended = true; }
  std::vector<std::string> SummaryDisplayLines() override {
    return wrappedSummary.empty() ? state_.SummaryLines.Lines() : wrappedSummary;
  }

 private:
  const TAppState& state_;
};
