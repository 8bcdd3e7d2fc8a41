#include "platform/accessible.h"

#include <QAccessibleWidget>
#include <vector>

#include "platform/form.h"
#include "platform/list_box.h"

namespace {

class TListBoxRow : public QAccessibleInterface {
 public:
  TListBoxRow(TListBox* list, int row) : list_(list), row_(row) {}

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
    return which == QAccessible::Name ? list_->RowText(row_) : QString();
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const QRect line(0, (row_ - list_->TopRow()) * list_->RowHeight(), list_->viewport()->width(),
                     list_->RowHeight());
    return QRect(list_->viewport()->mapToGlobal(line.topLeft()), line.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.selectable = true;
    state.selected = list_->CurrentRow() == row_;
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
    for (QAccessible::Id id : rows_) {
      if (id) QAccessible::deleteAccessibleInterface(id);
    }
  }

  int childCount() const override { return List()->Count(); }

  // Rows are made as a reader asks for them, and kept for the list's life.
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= List()->Count()) return nullptr;
    if (rows_.size() <= static_cast<std::size_t>(index)) rows_.resize(index + 1, 0);
    QAccessible::Id& id = rows_[index];
    if (!id) id = QAccessible::registerAccessibleInterface(new TListBoxRow(List(), index));
    return QAccessible::accessibleInterface(id);
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      if (rows_[i] && QAccessible::accessibleInterface(rows_[i]) == child) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

 private:
  TListBox* List() const { return static_cast<TListBox*>(widget()); }

  mutable std::vector<QAccessible::Id> rows_;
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
