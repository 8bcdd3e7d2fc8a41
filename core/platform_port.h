#pragma once

#include <string>
#include <vector>

enum class TAnswer { Yes, No, Dismissed };

// What the core asks of the window system. Each call blocks until the user is done with it.
class IPlatform {
 public:
  virtual ~IPlatform() = default;

  // A modal message with one OK button.
  virtual void ShowMessage(const std::string& text) = 0;
  // A modal Yes/No question; Dismissed when closed without an answer.
  virtual TAnswer AskYesNo(const std::string& text) = 0;
  // Closes the main window, which ends the program.
  virtual void EndProgram() = 0;
  // The summary view's lines as it displays them: a line it wraps comes as two or more.
  virtual std::vector<std::string> SummaryDisplayLines() = 0;
};
