// The random user's whole run as one test: CLUBDESK_RANDOM_EVENTS events (200,000 unless set)
// from the seed CLUBDESK_RANDOM_SEED (from the clock unless set), printed first so that any
// failure can be played again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <random>

#include "random_user.h"

namespace {

long EnvironmentNumber(const char* name, long fallback) {
  const char* value = std::getenv(name);
  return value && *value ? std::strtol(value, nullptr, 10) : fallback;
}

std::uint64_t Seed() {
  const char* value = std::getenv("CLUBDESK_RANDOM_SEED");
  if (value && *value) return std::strtoull(value, nullptr, 10);
  return static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
         std::random_device{}();
}

// Qt's own warnings are shown after the run; none of them fails it.
QStringList qtWarnings;
QtMessageHandler previousHandler = nullptr;
void CollectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  // The offscreen platform's notes about raising windows and grabbing the keyboard are no news.
  if (type != QtDebugMsg && type != QtInfoMsg && qtWarnings.size() < 5 &&
      !text.startsWith("This plugin does not support") && !qtWarnings.contains(text)) {
    qtWarnings << text;
  }
  if (previousHandler) previousHandler(type, context, text);
}

TEST(RandomUser, EveryEventLeavesTheWindowsTheStateAndTheUsersModelInAgreement) {
  const std::uint64_t seed = Seed();
  const long events = EnvironmentNumber("CLUBDESK_RANDOM_EVENTS", 200000);
  std::cout << "[random_user] seed " << seed << " (CLUBDESK_RANDOM_SEED), " << events
            << " events (CLUBDESK_RANDOM_EVENTS)" << std::endl;
  RecordProperty("seed", std::to_string(seed));
  previousHandler = qInstallMessageHandler(CollectWarnings);

  const auto start = std::chrono::steady_clock::now();
  std::string failure;
  std::string statistics;
  long played = 0;
  {
    // An event that takes this long is a hang: the watchdog reports it and ends the run.
    const int stallSeconds =
        static_cast<int>(EnvironmentNumber("CLUBDESK_RANDOM_STALL_SECONDS", 300));
    RandomUser user(seed, events, stallSeconds);
    failure = user.Play();
    statistics = user.Statistics();
    played = user.Played();
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  qInstallMessageHandler(previousHandler);

  std::cout << "[random_user] " << played << " events in " << seconds << " s ("
            << static_cast<long>(static_cast<double>(played) / std::max(seconds, 1e-9)) << "/s); "
            << statistics << std::endl;
  if (!qtWarnings.isEmpty()) {
    std::cout << "[random_user] Qt warnings: " << qtWarnings.join(" | ").toStdString() << std::endl;
  }
  ASSERT_TRUE(failure.empty()) << failure;
  EXPECT_EQ(played, events) << "every event is played and counted";
}

}  // namespace
