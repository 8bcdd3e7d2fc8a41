/*
 * Keeps the most recent events in a ring of fixed-size lines and gets them out when a run fails,
 * crashes or hangs. Begin fills a line and then publishes its number in events_, and Append
 * extends that line. Report returns the lines as a string, while WriteRaw sends them straight to
 * standard error for the signal handler, the sanitizer callback and the watchdog thread. The
 * handlers are process-wide and find the log through active, so only one log may live at a time.
 */
#include "event_log.h"

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

const EventLog* active = nullptr;
constexpr std::array<int, 4> kFatalSignals = {SIGSEGV, SIGBUS, SIGFPE, SIGABRT};
// Filled by the constructor, with the same index as kFatalSignals.
std::array<struct sigaction, kFatalSignals.size()> previous{};

const char* SignalName(int signal) {
  switch (signal) {
    case SIGSEGV:
      return "a crash (SIGSEGV)";
    case SIGBUS:
      return "a crash (SIGBUS)";
    case SIGFPE:
      return "a crash (SIGFPE)";
    default:
      return "an abort (SIGABRT)";
  }
}

void RestoreSignal(int signal) {
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    if (kFatalSignals[i] == signal) sigaction(signal, &previous[i], nullptr);
  }
}

void WriteText(const char* text) {
  std::size_t left = std::strlen(text);
  while (left > 0) {
    // write may take only part of the text, so the loop goes on from where it stopped. On an error
    // it gives up, as there is nowhere else to report to.
    const ssize_t written = write(STDERR_FILENO, text, left);
    if (written <= 0) return;
    text += written;
    left -= static_cast<std::size_t>(written);
  }
}

}  // namespace

EventLog::EventLog(std::uint64_t seed, int stallSeconds)
    : seed_(seed), stallSeconds_(stallSeconds) {
  active = this;
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = &EventLog::OnSignal;
    sigemptyset(&action.sa_mask);
    sigaction(kFatalSignals[i], &action, &previous[i]);
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback([] {
    if (active) active->WriteRaw("a sanitizer stopped the run");
  });
#endif
  watchdog_ = std::thread([this] { Watch(); });
}

EventLog::~EventLog() {
  {
    // Setting the flag under the lock keeps the watchdog from missing the wake-up between its test
    // of stop_ and its wait, which would delay the join by up to a second.
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  // Watch uses the members, so the thread must end before they are destroyed.
  watchdog_.join();
  for (std::size_t i = 0; i < kFatalSignals.size(); ++i) {
    sigaction(kFatalSignals[i], &previous[i], nullptr);
  }
#if defined(__SANITIZE_ADDRESS__)
  __sanitizer_set_death_callback(nullptr);
#endif
  active = nullptr;
}

void EventLog::Begin(long number, const std::string& description) {
  auto& line = lines_[static_cast<std::size_t>(number % kKept)];
  std::snprintf(line.data(), line.size(), "#%ld %s", number, description.c_str());
  // Stored after the line is written: a thread that loads the new number also sees the finished
  // text.
  events_.store(number, std::memory_order_release);
}

void EventLog::Append(const std::string& text) {
  auto& line = lines_[static_cast<std::size_t>(events_.load() % kKept)];
  const std::size_t used = std::strlen(line.data());
  // Writes over the old terminating zero and cuts whatever does not fit the line.
  std::snprintf(line.data() + used, line.size() - used, "%s", text.c_str());
}

std::string EventLog::Current() const {
  return lines_[static_cast<std::size_t>(events_.load() % kKept)].data();
}

std::string EventLog::Report() const {
  std::string report = "seed " + std::to_string(seed_) +
                       " (repeat with CLUBDESK_RANDOM_SEED=" + std::to_string(seed_) +
                       "), last events:\n";
  const long last = events_.load();
  // Events must be numbered from 1 without gaps, or the ring would show stale lines. Before the
  // first event last is 0 and nothing is listed.
  for (long number = std::max(1L, last - kKept + 1); number <= last; ++number) {
    report += "  ";
    report += lines_[static_cast<std::size_t>(number % kKept)].data();
    report += '\n';
  }
  return report;
}

void EventLog::WriteRaw(const char* reason) const {
  // A stack buffer needs no allocation, which matters when the crash happened inside the
  // allocator.
  char header[320];  // room for the longest reason and two 20-digit seeds
  std::snprintf(header, sizeof header,
                "\n[random_user] %s at event %ld; seed %llu (repeat with "
                "CLUBDESK_RANDOM_SEED=%llu), last events:\n",
                reason, events_.load(), static_cast<unsigned long long>(seed_),
                static_cast<unsigned long long>(seed_));
  WriteText(header);
  const long last = events_.load();
  for (long number = last - kKept + 1 > 1 ? last - kKept + 1 : 1; number <= last; ++number) {
    WriteText("  ");
    WriteText(lines_[static_cast<std::size_t>(number % kKept)].data());
    WriteText("\n");
  }
}

void EventLog::OnSignal(int signal) {
  if (active) active->WriteRaw(SignalName(signal));
  // Hand the signal back to whoever had it (the default, or a sanitizer): a fault happens again
  // on return, and abort() raises again once its handler returns.
  RestoreSignal(signal);
}

void EventLog::Watch() {
  using Clock = std::chrono::steady_clock;
  // Matches no event number, so the first pass starts the stall clock afresh.
  long seen = -1;
  Clock::time_point since = Clock::now();
  std::unique_lock lock(mutex_);
  // Wakes each second to look for progress and leaves the loop once stop_ is set.
  while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stop_; })) {
    const long now = events_.load();
    if (now != seen) {
      seen = now;
      since = Clock::now();
    } else if (Clock::now() - since > std::chrono::seconds(stallSeconds_)) {
      WriteRaw("a hang: no event finished for a long time");
      // Without this, abort would enter OnSignal and write the same report twice.
      RestoreSignal(SIGABRT);
      std::abort();
    }
  }
}
