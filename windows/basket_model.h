#pragma once

#include <QAbstractListModel>

#include "core/basket.h"

// The bill's ticket list as a Qt model over the basket itself: the list keeps no copy of the
// lines, and a purchase adds one row whatever the bill's size.
class TBasketModel : public QAbstractListModel {
 public:
  TBasketModel(const TBasket& basket, int rowHeight, QObject* parent);

  // Tells the view about the lines bought since the last call.
  void Refresh();

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const TBasket& basket_;
  int rowHeight_;
  int rows_ = 0;
};
