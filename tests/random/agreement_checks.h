// The windows and the run's state held against the random user's model. Each check returns what
// disagrees, or an empty string. Every check costs the same whatever the bill's length.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "user_model.h"

namespace agreement {

// Which windows are shown, the info view, the total field, the selector's pick; no menu or
// box left open.
std::string Windows(const UserModel& model);
// The bill's length, the line at `sampledLine` (any number; taken modulo the length), counts,
// count fields and the total.
std::string Bill(const UserModel& model, std::size_t sampledLine);
// The bill's last line is the one the page sells.
std::string NewBillLine(const UserModel& model, int page);
// The registration fields and the summary.
std::string Fields(const UserModel& model);
// The text views: their lengths always, their whole texts where `changed` names them or, when
// `all`, in every view.
std::string Views(const UserModel& model, const std::vector<const QPlainTextEdit*>& changed,
                  bool all);

// A text shortened for a report.
std::string Brief(const QString& text);
// Where two texts part, with a little of each from there.
std::string Difference(const QString& shown, const QString& expected);

}  // namespace agreement
