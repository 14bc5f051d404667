#pragma once

#include <QString>

class QAbstractButton;
class QComboBox;

namespace quorvel::store {
class TextCodec;
}

namespace quorvel::browser {

class GridSide;
class ProductList;

// The filter panel above the main grid: a column (`fieldlist`), a value chosen
// or typed (`filtervalue`), "Filter" and "Disable Filter". Its filter and the
// product choice share the main table's one filter text.
class ColumnFilter {
  public:
    struct Controls {
        QComboBox* fieldlist = nullptr;
        QComboBox* filtervalue = nullptr;
        QAbstractButton* filterbtn = nullptr;
        QAbstractButton* PicButton1 = nullptr;
    };

    ColumnFilter(Controls controls, GridSide& main, ProductList& products,
                 const store::TextCodec& codec);

    // The change of `fieldlist`: the chosen column's values within the
    // selected product, the main table narrowed to that product.
    void columnChoice();
    // "Filter": the column and value, within the selected product.
    void filter();
    // "Disable Filter": every main issue and the product list anew.
    void disableFilter();
    // Empties the value text; its entries stay.
    void clearValueText();
    // The index of the chosen entry of the values; -1 when the value text is
    // typed rather than one of the entries.
    int chosenValueIndex() const;

  private:
    Controls controls_;
    GridSide& main_;
    ProductList& products_;
    const store::TextCodec& codec_;
};

}  // namespace quorvel::browser
