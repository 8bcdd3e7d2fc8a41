#pragma once

#include <QAbstractScrollArea>
#include <QRect>
#include <functional>

// A list box over the program's own data: it keeps only the number of rows and asks for a row's
// text when it draws that row, so adding a row costs the same whatever the list's length. Rows
// have a fixed height; a row wider than the list is cut at its right edge; the list never
// scrolls sideways and never follows a new row. Screen readers read the current row, with its
// place in the list, whenever it moves and whenever the list gets the focus.
class TListBox : public QAbstractScrollArea {
 public:
  using TRowText = std::function<QString(int row)>;

  TListBox(QWidget* parent, const char* name, QRect place, int rowHeight, TRowText rowText);

  // The list now holds count rows.
  void SetCount(int count);
  int Count() const { return count_; }
  QString RowText(int row) const { return rowText_(row); }
  int RowHeight() const { return rowHeight_; }
  // Rows that fit whole.
  int VisibleRows() const;
  int TopRow() const;
  // The selected row; -1 for none.
  int CurrentRow() const { return current_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateScrollRange();
  void SetCurrentRow(int row);

  int rowHeight_;
  TRowText rowText_;
  int count_ = 0;
  int current_ = -1;
};
