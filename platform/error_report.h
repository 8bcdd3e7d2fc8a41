#pragma once

#include <functional>

// Runs an event handler. An error it raises ends it and is shown in the error box; no exception
// ever reaches Qt's event loop.
void RunHandler(const std::function<void()>& handler);
