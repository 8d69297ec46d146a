/*
 * Lets QML reach an element by row number, going through data() and setData() so their range check
 * applies.
 */
#include "qtui/VectorModel.h"

QVariant BaseVectorModel::get(int row) const { return data(index(row, 0), ItemRole); }

void BaseVectorModel::set(int row, const QVariant& value) { setData(index(row, 0), value, ItemRole); }
