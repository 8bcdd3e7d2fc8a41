// A random user, reproducible from its seed, who plays the real windows: every control, the
// menus, the context menus, typing and pasting, every kind of answer to every box, and now and
// then the end of the program and a fresh start. After each event the windows and the state must
// agree with what the user's own model expects.
#pragma once

#include <QPlainTextEdit>
#include <QPoint>
#include <QString>
#include <array>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "box_answerer.h"
#include "event_log.h"
#include "typed_texts.h"
#include "user_events.h"
#include "user_model.h"

class TClubdeskRun;
class TMatchPageForm;

class RandomUser {
 public:
  RandomUser(std::uint64_t seed, long events, int stallSeconds);
  ~RandomUser();
  RandomUser(const RandomUser&) = delete;
  RandomUser& operator=(const RandomUser&) = delete;

  // Plays every event, or up to the first failure, which it returns with the seed and the last
  // events; an empty string when all went well.
  std::string Play();
  long Played() const { return event_ - 1; }
  // Runs, boxes, purchases, the largest bill, and the time each kind of event took.
  std::string Statistics() const;

 private:
  int Below(int bound) { return static_cast<int>(random_() % static_cast<unsigned>(bound)); }
  void Fail(const std::string& what);

  void StartRun();
  void EndRun();

  std::vector<Candidate> Candidates(bool typingOnly) const;
  Candidate Choose();

  void PlayOne();
  void Perform(const Candidate& chosen);
  void PickFromMenuBar(int item);
  void RightClickOnMainWindow();
  void RightClickOnRegistration();
  void RightClickOnRegistrationMargin();
  void RightClickWhereNoMenuBelongs();
  void ClickAnyField();
  void ExpectNoMenu(QMenu* menu);
  void ExpectEditMenu(QMenu* menu, QWidget* field);
  // Replaces the field's text by typing or pasting, as the user happens to; returns the text.
  QString Enter(QWidget* field, QString text);
  void ExpectBox(const std::optional<ExpectedBox>& box);
  void Expenses(bool fromMenu);
  void ExpectExitQuestion();
  TMatchPageForm* ShownMatchPage() const;
  QWidget* AnyOf(std::initializer_list<QWidget*> widgets);
  QPoint AnyPointIn(const QWidget* widget);

  void AfterEvent();
  void CheckAll();
  // Views made since the last check start from their first text, compared in full once.
  void NoteNewViews();

  const long events_;
  long event_ = 0;
  std::mt19937_64 random_;   // the user's choices and the answers to boxes
  std::mt19937_64 sampler_;  // which bill line a check looks at, apart from the user's choices
  TypedTexts texts_;
  BoxAnswerer answerer_;
  EventLog log_;

  UserModel model_;
  // Each info view's text as first shown, for the model of every later run.
  std::array<std::optional<QString>, expected::kClubs> firstInfoTexts_;
  std::array<bool, 2> viewsMade_{};  // the registration's and the bill's views, at the last check
  double exitWeight_ = 0;
  bool huge_ = false;

  // What the current event expects.
  std::vector<ExpectedBox> expected_;
  bool exitAsked_ = false;
  bool runEnds_ = false;
  bool copyExpected_ = false;
  int bought_ = -1;
  std::vector<const QPlainTextEdit*> changedViews_;
  bool allViewsChanged_ = true;

  std::string failure_;
  long runs_ = 0;
  long boxes_ = 0;
  long purchases_ = 0;
  long megabytes_ = 0;
  std::size_t largestBill_ = 0;
  std::map<Kind, long> kindCounts_;
  std::map<Kind, double> kindSeconds_;
  double slowestSeconds_ = 0;
  std::string slowest_;

  std::unique_ptr<TClubdeskRun> run_;  // last, so that it goes first
};
