#pragma once

#include <QString>

namespace quorvel::browser {

// The main table's filter without its product: a filter the program made
// from a product and a column (PRODUCT='Editor' and STATUS='Open') gives its
// column's part (STATUS='Open'); a filter of a product alone gives an empty
// text, which filters nothing. A filter that does not start with a product
// is given back as it is, since no part of it can be told to be the
// product's.
QString filterWithoutProduct(const QString& filter);

}  // namespace quorvel::browser
