// Times a program's start-up from outside, as its user sees it: from the exec until its window
// is mapped and its first frame has reached the X server, never the program's exit.
//
//   bench_first_frame [--dark X,Y,W,H] [--smaps FILE] [--timeout SECONDS] -- PROGRAM [ARGS...]
//
// The program runs on $DISPLAY. Its first frame is there once everything drawn into its mapped
// top-level window since the map covers the whole window (the X server's Damage extension
// reports every drawing, whoever makes it, so this holds for any program alike) and the pixels
// read back then show the frame: a background in the top-left corner (run the X server with
// -br, so that what was never drawn reads black) and, in the part of the window that --dark
// names, a dark pixel of its text. A window drawn whole that does not show them yet is read again
// at each drawing and every 2 ms. Then the program's peak resident set is read and the program
// killed, so neither its exit nor its kill is timed. --smaps copies the program's
// /proc/PID/smaps of that moment to FILE.
//
// Prints one line: frame_ms=… map_ms=… cpu_ms=… hwm_kib=… maxrss_kib=… window=WxH, where cpu_ms
// is the time the program spent on a processor up to its first frame, all threads together.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "bench/x_watch.h"

extern char** environ;

namespace {

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "bench_first_frame: %s\n", why.c_str());
  std::exit(1);
}

struct TOptions {
  std::optional<TRect> Dark;
  std::string SmapsCopy;  // where /proc/PID/smaps goes at the first frame, if anywhere
  double TimeoutSeconds = 30;
  std::vector<char*> Program;  // argv, ending in nullptr
};

TRect ParseRect(const std::string& text) {
  TRect rect{};
  if (std::sscanf(text.c_str(), "%d,%d,%d,%d", &rect.X, &rect.Y, &rect.Width, &rect.Height) != 4 ||
      rect.Width <= 0 || rect.Height <= 0) {
    Fail("--dark takes X,Y,W,H, not " + text);
  }
  return rect;
}

TOptions ParseOptions(int argc, char* argv[]) {
  TOptions options;
  int i = 1;
  for (; i < argc && std::string(argv[i]) != "--"; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) Fail(option + " needs a value");
    if (option == "--dark") {
      options.Dark = ParseRect(argv[i + 1]);
    } else if (option == "--smaps") {
      options.SmapsCopy = argv[i + 1];
    } else if (option == "--timeout") {
      options.TimeoutSeconds = std::strtod(argv[i + 1], nullptr);
    } else {
      Fail("unknown option " + option);
    }
  }
  if (i + 1 >= argc)
    Fail("usage: bench_first_frame [--dark X,Y,W,H] [--smaps F] [--timeout S] -- PROGRAM");
  options.Program.assign(argv + i + 1, argv + argc);
  options.Program.push_back(nullptr);
  return options;
}

// "VmHWM" of a live process, in KiB: its peak resident set so far.
long PeakKiB(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid) + "/status";
  std::FILE* status = std::fopen(path.c_str(), "r");
  if (!status) Fail("cannot read " + path);
  char line[256];
  long kib = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::sscanf(line, "VmHWM: %ld", &kib) == 1) break;
  }
  std::fclose(status);
  if (kib < 0) Fail("no VmHWM in " + path);
  return kib;
}

// The time the process has spent on a processor so far, all its threads together, in ms.
double CpuMs(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double ns = 0;
  for (const auto& task : std::filesystem::directory_iterator(tasks)) {
    std::ifstream schedstat(task.path() / "schedstat");
    double taskNs = 0;
    if (schedstat >> taskNs) ns += taskNs;
  }
  return ns / 1e6;
}

struct TSample {
  long PeakKiB;
  double CpuMs;
};

// The program's peak memory and processor time so far; with a path, its smaps copied there.
TSample Sample(pid_t pid, const std::string& smapsCopy) {
  if (!smapsCopy.empty()) {
    // Read, not copied as a file: /proc's files say they are empty.
    std::ifstream smaps("/proc/" + std::to_string(pid) + "/smaps");
    std::ofstream(smapsCopy) << smaps.rdbuf();
  }
  return {PeakKiB(pid), CpuMs(pid)};
}

// Kills the program and reaps it; its peak resident set as the kernel kept it, in KiB.
long KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) Fail("cannot reap the program");
  return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char* argv[]) {
  const TOptions options = ParseOptions(argc, argv);
  TXWatch watch;  // connected and watching before the clock starts
  // Standard output is for the figures: the program writes to standard error only.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  const TClock::time_point start = TClock::now();
  const int spawned =
      posix_spawn(&pid, options.Program[0], &actions, nullptr, options.Program.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) Fail(std::string("cannot start ") + options.Program[0]);
  const TClock::time_point deadline =
      start + std::chrono::duration_cast<TClock::duration>(
                  std::chrono::duration<double>(options.TimeoutSeconds));
  // The frame the user sees: the background in its top-left corner, and its text. The program is
  // sampled first, before the pixels are read: what it does once its frame is drawn is not the
  // start-up's.
  TSample sample{};
  const auto shown = [&](xcb_window_t window) {
    sample = Sample(pid, options.SmapsCopy);
    return watch.Shows(window, {0, 0, 4, 4}, false) &&
           (!options.Dark || watch.Shows(window, *options.Dark, true));
  };
  const std::optional<TFirstFrame> frame = watch.WaitForFirstFrame(pid, deadline, shown);
  const long maxrss = KillAndReap(pid);
  if (!frame) Fail(watch.Why());
  const auto ms = [start](TClock::time_point at) {
    return std::chrono::duration<double, std::milli>(at - start).count();
  };
  std::printf("frame_ms=%.3f map_ms=%.3f cpu_ms=%.3f hwm_kib=%ld maxrss_kib=%ld window=%dx%d\n",
              ms(frame->DrawnAt), ms(frame->MappedAt), sample.CpuMs, sample.PeakKiB, maxrss,
              frame->Width, frame->Height);
  return 0;
}
