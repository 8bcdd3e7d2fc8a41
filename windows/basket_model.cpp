/*
 * Serves basket lines to a Qt view row by row. rows_ is the count last announced, so a new line
 * stays hidden until Refresh runs.
 */
#include "windows/basket_model.h"

#include <QSize>

#include "platform/text.h"

TBasketModel::TBasketModel(const TBasket& basket, int rowHeight, QObject* parent)
    : QAbstractListModel(parent), basket_(basket), rowHeight_(rowHeight) {
  Refresh();
}

void TBasketModel::Refresh() {
  const int size = static_cast<int>(basket_.Size());
  if (size <= rows_) return;
  // Both ends are inclusive: growing from 3 lines to 5 announces rows 3 to 4.
  beginInsertRows({}, rows_, size - 1);
  rows_ = size;
  endInsertRows();
}

int TBasketModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a row, and rows of a flat list have no children.
  return parent.isValid() ? 0 : rows_;
}

QVariant TBasketModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  switch (role) {
    case Qt::DisplayRole:
      return ToQString(basket_.Line(static_cast<std::size_t>(index.row())));
    case Qt::SizeHintRole:
      return QSize(1, rowHeight_);
    default:
      return {};
  }
}
