// Watches an X server from outside the programs on it: which windows a process maps and what is
// drawn into them, as the server reports it (the Damage extension). For start-up timing.
#pragma once

#include <sys/types.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

using TClock = std::chrono::steady_clock;

struct TRect {
  int X, Y, Width, Height;
};

struct TFirstFrame {
  xcb_window_t Window;
  int Width, Height;
  TClock::time_point MappedAt;
  TClock::time_point DrawnAt;
};

class TXWatch {
 public:
  // Connects to $DISPLAY and watches every window made on it from now on; exits the process
  // with a message when there is no display or no Damage extension.
  TXWatch();
  ~TXWatch();
  TXWatch(const TXWatch&) = delete;
  TXWatch& operator=(const TXWatch&) = delete;

  // Waits until a top-level window of process pid is mapped and drawn whole since its map.
  // Nothing when the deadline passes or the process ends first; Why() then says which.
  std::optional<TFirstFrame> WaitForFirstFrame(pid_t pid, TClock::time_point deadline,
                                               const std::function<bool(xcb_window_t)>& shown);
  const std::string& Why() const { return why_; }

  // Whether the window shows, within the rectangle and now, a dark pixel (a text's) or a light
  // one (a background's; an X server started with -br shows black where nothing was drawn).
  bool Shows(xcb_window_t window, TRect within, bool dark);

 private:
  // Which pixels of a window have been drawn since its map: per row, a byte per pixel.
  struct TWatched {
    uint32_t Damage = 0;
    bool Mapped = false;
    bool Ours = false;  // belongs to the process being timed
    int Width = 0, Height = 0;
    std::vector<uint8_t> Drawn;
    long Left = 0;  // pixels not drawn yet
    TClock::time_point MappedAt;
  };

  void Watch(xcb_window_t window);
  void OnMapped(xcb_window_t window, pid_t pid);
  void OnResized(xcb_window_t window, int width, int height);
  // Whether the drawing covers the last of the window that was not drawn since its map.
  bool OnDrawn(xcb_window_t window, const xcb_rectangle_t& area);
  std::optional<TFirstFrame> Handle(xcb_generic_event_t* event, pid_t pid,
                                    const std::function<bool(xcb_window_t)>& shown);
  // The first frame, if the window drawn whole shows it now.
  std::optional<TFirstFrame> Confirm(xcb_window_t window,
                                     const std::function<bool(xcb_window_t)>& shown);
  std::optional<TFirstFrame> ConfirmAny(const std::function<bool(xcb_window_t)>& shown);
  // Whether a window of the program is drawn whole but did not show its frame yet.
  bool Pending() const;
  bool OwnedBy(xcb_window_t window, pid_t pid);
  static void ClearDrawn(TWatched& watched);

  xcb_connection_t* c_ = nullptr;
  xcb_window_t root_ = 0;
  uint8_t damageEvent_ = 0;
  xcb_atom_t pidAtom_ = 0;
  std::map<xcb_window_t, TWatched> windows_;
  std::string why_;
};
