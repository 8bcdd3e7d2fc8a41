// The last events the random user played, kept so that any end of the run can name them with
// the seed: a failed check, a crash, a sanitizer's report, or a hang that a watchdog catches.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

class EventLog {
 public:
  static constexpr int kKept = 20;

  EventLog(std::uint64_t seed, int stallSeconds);
  ~EventLog();
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  // Starts event number `number` with its description.
  void Begin(long number, const std::string& description);
  // Adds to the description of the current event (a box and its answer).
  void Append(const std::string& text);
  // The current event's description.
  std::string Current() const;
  // The header with the seed, then the kept events, oldest first.
  std::string Report() const;

 private:
  static constexpr int kLineBytes = 240;
  void Watch();
  // Writes the report with nothing but write(2): safe in a signal handler.
  void WriteRaw(const char* reason) const;
  static void OnSignal(int signal);

  std::uint64_t seed_;
  std::array<std::array<char, kLineBytes>, kKept> lines_{};
  std::atomic<long> events_{0};

  int stallSeconds_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::thread watchdog_;
};
