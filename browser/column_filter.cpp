#include "browser/column_filter.h"

#include "browser/distinct_field_texts.h"
#include "browser/filter_text.h"
#include "browser/grid_side.h"
#include "browser/product_list.h"
#include "browser/table_filter.h"
#include "store/issue_schema.h"
#include "store/text_codec.h"

#include <QComboBox>

#include <algorithm>
#include <memory>

namespace quorvel::browser {

ColumnFilter::ColumnFilter(Controls controls, GridSide& main, ProductList& products,
                           const store::TextCodec& codec)
    : controls_(controls), main_(main), products_(products), codec_(codec) {}

void ColumnFilter::columnChoice() {
    engine::TDbfTable& maindb = main_.table();
    if (!maindb.Active()) {
        return;
    }
    controls_.filtervalue->clear();
    controls_.filtervalue->setEditText(QString());
    const QString product = products_.selected();
    const QByteArray column = codec_.encode(controls_.fieldlist->currentText());
    const std::string_view columnName(column.constData(), static_cast<size_t>(column.size()));
    // When the filter change makes the grid read its rows again, the values
    // are gathered in that pass. A name the table lacks gathers nothing and
    // fails below, after the filter change, as the walk would.
    DistinctFieldTexts gathered(maindb.FindFieldIndex(columnName), codec_);
    {
        GatheringScope gathering(main_.model(), gathered);
        if (product.isNull()) {
            switchFilterOff(maindb);
        } else {
            applyFilter(maindb, codec_, productFilter(product));
        }
    }
    const int field = maindb.FieldByName(columnName);
    QStringList values = distinctFieldTexts(maindb, field, codec_, &gathered);
    std::stable_sort(values.begin(), values.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    controls_.filtervalue->addItems(values);
    // No entry is chosen until the user picks one.
    controls_.filtervalue->setCurrentIndex(-1);
    controls_.filtervalue->setEditText(QString());
}

void ColumnFilter::filter() {
    const QString column = controls_.fieldlist->currentText();
    const QString value = controls_.filtervalue->currentText();
    if (!main_.table().Active() || column.isEmpty() || value.isEmpty()) {
        return;
    }
    const QString product = products_.selected();
    applyFilter(main_.table(), codec_,
                product.isNull() ? columnFilter(column, value)
                                 : productColumnFilter(product, column, value));
}

void ColumnFilter::disableFilter() {
    engine::TDbfTable& maindb = main_.table();
    if (!maindb.Active()) {
        return;
    }
    clearValueText();
    DistinctFieldTexts gathered(store::main_table::PRODUCT, codec_);
    {
        GatheringScope gathering(main_.model(), gathered);
        switchFilterOff(maindb);
    }
    products_.select(-1);
    products_.fill(maindb, store::main_table::PRODUCT, codec_, &gathered);
}

void ColumnFilter::clearValueText() {
    controls_.filtervalue->setEditText(QString());
}

int ColumnFilter::chosenValueIndex() const {
    const QComboBox& values = *controls_.filtervalue;
    const int index = values.currentIndex();
    // Typing leaves the index of the entry chosen before; only an entry whose
    // text still stands in the box counts as chosen.
    return index >= 0 && values.itemText(index) == values.currentText() ? index : -1;
}

}  // namespace quorvel::browser
