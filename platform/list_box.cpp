/*
 * Shows rows it doesn't store: painting asks the callback for the text of the rows in sight only.
 * The vertical scroll bar counts in rows, not pixels, and its value is the top row, so no other
 * scroll position is kept. Clicks and keys go through SetCurrentRow, which scrolls the selection
 * into sight and repaints. A new count or size must pass through UpdateScrollRange, or the bar's
 * range goes stale.
 */
#include "platform/list_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "platform/accessible.h"
#include "platform/controls.h"

TListBox::TListBox(QWidget* parent, const char* name, QRect place, int rowHeight, TRowText rowText)
    : QAbstractScrollArea(parent), rowHeight_(rowHeight), rowText_(std::move(rowText)) {
  // The static's initialiser runs once, so the factory is installed once however many lists are
  // made.
  static const bool readable = (QAccessible::installFactory(ListBoxAccessible), true);
  (void)readable;
  setObjectName(name);
  setGeometry(place);
  setFocusPolicy(Qt::StrongFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setBackgroundRole(QPalette::Base);
  DeferContextMenu(this);
  DeferContextMenu(viewport());
  ReadCurrentItemOnFocus(this, [this] { return current_; });
  UpdateScrollRange();
}

int TListBox::VisibleRows() const {
  // At least 1, so that paging still moves in a list lower than one row.
  return std::max(1, viewport()->height() / rowHeight_);
}

int TListBox::TopRow() const {
  return verticalScrollBar()->value();
}

void TListBox::SetCount(int count) {
  if (count == count_) return;
  const int previous = count_;
  count_ = count;
  UpdateScrollRange();
  // Only rows that come into sight need drawing; the list stays where it is.
  if (previous <= TopRow() + VisibleRows()) viewport()->update();
}

void TListBox::UpdateScrollRange() {
  QScrollBar* bar = verticalScrollBar();
  bar->setSingleStep(1);
  bar->setPageStep(VisibleRows());
  // With 20 rows and 6 fitting, the top row runs from 0 to 14; a list that fits whole gets 0 to 0.
  bar->setRange(0, std::max(0, count_ - VisibleRows()));
}

void TListBox::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  const QPalette& colours = palette();
  const int width = viewport()->width();
  // One row past the whole ones, for the strip left at the bottom.
  const int last = std::min(count_, TopRow() + VisibleRows() + 1);
  for (int row = TopRow(); row < last; ++row) {
    const QRect line(0, (row - TopRow()) * rowHeight_, width, rowHeight_);
    const bool current = row == current_;
    if (current) painter.fillRect(line, colours.brush(QPalette::Highlight));
    painter.setPen(colours.color(current ? QPalette::HighlightedText : QPalette::Text));
    // Clipped, never elided: a long line is simply cut at the edge.
    painter.drawText(line.adjusted(2, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rowText_(row));
    if (current && hasFocus()) {
      painter.setPen(QPen(colours.color(QPalette::HighlightedText), 1, Qt::DotLine));
      painter.drawRect(line.adjusted(0, 0, -1, -1));
    }
  }
}

void TListBox::SetCurrentRow(int row) {
  // An empty list would give clamp an upper bound of -1, below its lower one.
  if (count_ == 0) return;
  const int previous = current_;
  current_ = std::clamp(row, 0, count_ - 1);
  if (current_ < TopRow()) verticalScrollBar()->setValue(current_);
  if (current_ >= TopRow() + VisibleRows()) {
    // The row becomes the last whole one: row 8 with 6 fitting puts row 3 on top.
    verticalScrollBar()->setValue(current_ - VisibleRows() + 1);
  }
  viewport()->update();
  if (current_ != previous && hasFocus()) FocusItem(this, current_);
}

void TListBox::mousePressEvent(QMouseEvent* event) {
  const int row = TopRow() + event->position().toPoint().y() / rowHeight_;
  if (row < count_) SetCurrentRow(row);
}

void TListBox::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Up:
      // Steps may overshoot, as SetCurrentRow clamps them: Up from -1 asks for -2 and selects row
      // 0.
      return SetCurrentRow(current_ - 1);
    case Qt::Key_Down:
      return SetCurrentRow(current_ + 1);
    case Qt::Key_PageUp:
      return SetCurrentRow(current_ - VisibleRows());
    case Qt::Key_PageDown:
      return SetCurrentRow(current_ + VisibleRows());
    case Qt::Key_Home:
      return SetCurrentRow(0);
    case Qt::Key_End:
      return SetCurrentRow(count_ - 1);
    default:
      QAbstractScrollArea::keyPressEvent(event);
  }
}

void TListBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateScrollRange();
}
