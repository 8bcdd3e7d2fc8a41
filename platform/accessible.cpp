#include "platform/accessible.h"

#include <QAccessibleWidget>
#include <QLocale>
#include <QTimer>
#include <functional>
#include <unordered_map>

#include "platform/form.h"
#include "platform/list_box.h"

namespace {

class TListBoxRow : public QAccessibleInterface {
 public:
  TListBoxRow(TListBox* list, int row) : list_(list), row_(row) {}

  int Row() const { return row_; }

  bool isValid() const override { return row_ < list_->Count(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return list_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(list_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text which) const override {
    switch (which) {
      case QAccessible::Name:
        return list_->RowText(row_);
      // Readers leave the place in the list unsaid unless asked; a bill is read by its place.
      case QAccessible::Description:
        return PositionText(row_, list_->Count());
      default:
        return QString();
    }
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect line(0, (row_ - list_->TopRow()) * list_->RowHeight(), list_->viewport()->width(),
                     list_->RowHeight());
    return QRect(list_->viewport()->mapToGlobal(line.topLeft()), line.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    const bool current = list_->CurrentRow() == row_;
    QAccessible::State state;
    state.selectable = true;
    state.selected = current;
    // The keyboard moves through the rows: a reader follows the focus only to a control that
    // says it can take it.
    state.focusable = true;
    state.focused = current && list_->hasFocus();
    state.invisible = row_ < list_->TopRow() || row_ >= list_->TopRow() + list_->VisibleRows();
    return state;
  }

 private:
  TListBox* list_;
  int row_;
};

class TListBoxAccessible : public QAccessibleWidget {
 public:
  explicit TListBoxAccessible(TListBox* list) : QAccessibleWidget(list, QAccessible::List) {}
  ~TListBoxAccessible() override {
    for (const auto& [row, id] : rows_) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override { return List()->Count(); }

  // Rows are made as a reader asks for them, and kept for the list's life: only those asked
  // for cost anything, whatever the list's length.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= List()->Count()) return nullptr;
    auto [place, made] = rows_.try_emplace(index, 0);
    if (made) {
      place->second = QAccessible::registerAccessibleInterface(new TListBoxRow(List(), index));
    }
    return QAccessible::accessibleInterface(place->second);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* row = dynamic_cast<const TListBoxRow*>(child);
    if (!row || !row->isValid() || child->parent() != this) return -1;
    return row->Row();
  }

 private:
  TListBox* List() const { return static_cast<TListBox*>(widget()); }

  mutable std::unordered_map<int, QAccessible::Id> rows_;
};

class TCurrentItemReader : public QObject {
 public:
  TCurrentItemReader(QWidget* widget, std::function<int()> currentRow)
      : QObject(widget), currentRow_(std::move(currentRow)) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::FocusIn || !QAccessible::isActive()) return false;
    // After the focus event that Qt sends for the widget itself, once this one is handled.
    auto* widget = static_cast<QWidget*>(watched);
    QTimer::singleShot(0, widget, [widget, currentRow = currentRow_] {
      const int row = currentRow();
      if (widget->hasFocus() && row >= 0) FocusItem(widget, row);
    });
    return false;
  }

 private:
  std::function<int()> currentRow_;
};

}  // namespace

QAccessibleInterface* FormAccessible(const QString&, QObject* object) {
  auto* form = dynamic_cast<TForm*>(object);
  return form ? new QAccessibleWidget(form, QAccessible::Window) : nullptr;
}

QAccessibleInterface* ListBoxAccessible(const QString&, QObject* object) {
  auto* list = dynamic_cast<TListBox*>(object);
  return list ? new TListBoxAccessible(list) : nullptr;
}

QString PositionText(int index, int count) {
  // Qt has no words of its own for it. English, as readers say it, unless the locale is
  // Bulgarian: Qt's own texts follow the locale too.
  const bool bulgarian = QLocale::system().language() == QLocale::Bulgarian;
  return QString(bulgarian ? "%1 от %2" : "%1 of %2").arg(index + 1).arg(count);
}

void FocusItem(QWidget* widget, int child) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent focus(widget, QAccessible::Focus);
  focus.setChild(child);
  QAccessible::updateAccessibility(&focus);
}

void ReadCurrentItemOnFocus(QWidget* widget, std::function<int()> currentRow) {
  widget->installEventFilter(new TCurrentItemReader(widget, std::move(currentRow)));
}
