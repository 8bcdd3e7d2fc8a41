#include "platform/announce.h"

#include <QAccessible>
#include <QPointer>
#include <QWidget>
#include <deque>

namespace {

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt before 6.8 has no announcement to send, and tells of a changed name or description in a
// way screen readers cannot read (Orca 43 is handed the object instead of the new text). What
// they do speak at once is a notification that appears, so each piece of news is one: an
// object of the window's that appears to readers and is never drawn.
class TNotice : public QAccessibleInterface {
 public:
  TNotice(QWidget* window, const QString& text) : window_(window), text_(text) {}

  bool isValid() const override { return !window_.isNull(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return window_ ? window_->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(window_.data());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text which) const override {
    return which == QAccessible::Name ? text_ : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override { return QRect(); }
  QAccessible::Role role() const override { return QAccessible::Notification; }
  QAccessible::State state() const override { return QAccessible::State(); }

 private:
  QPointer<QWidget> window_;
  QString text_;
};

// A reader asks about a notice after it appeared, so the last few are kept. Each news is a new
// notice: readers keep what they have read of an object, and would read old news again.
constexpr std::size_t kNoticesKept = 8;

void Tell(QWidget* source, const QString& text) {
  static std::deque<QAccessible::Id> kept;
  auto* notice = new TNotice(source->window(), text);
  kept.push_back(QAccessible::registerAccessibleInterface(notice));
  QAccessibleEvent appeared(notice, QAccessible::ObjectShow);
  QAccessible::updateAccessibility(&appeared);
  if (kept.size() > kNoticesKept) {
    QAccessible::deleteAccessibleInterface(kept.front());
    kept.pop_front();
  }
}
#else
void Tell(QWidget* source, const QString& text) {
  QAccessibleAnnouncementEvent news(source, text);
  QAccessible::updateAccessibility(&news);
}
#endif

}  // namespace

void Announce(QWidget* source, const std::function<QString()>& news) {
  if (QAccessible::isActive()) Tell(source, news());
}
