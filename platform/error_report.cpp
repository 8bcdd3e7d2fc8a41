#include "platform/error_report.h"

#include <exception>
#include <new>

#include "platform/dialogs.h"
#include "platform/sysutils/sysutils.h"

void RunHandler(const std::function<void()>& handler) {
  std::string message;
  try {
    handler();
    return;
  } catch (const std::bad_alloc&) {
    message = "Out of memory";
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
    message = "Unknown error";
  }
  // Shown outside the catch block, so that a nested event loop never runs inside one.
  ShowErrorBox(QString::fromStdString(ErrorReportText(message)));
}
