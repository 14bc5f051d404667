#include "translation/column_titles.h"

#include "translation/qt_property_target.h"
#include "translation/tlangcore.h"

#include <QTableView>

namespace quorvel::translation {

void translateColumnTitles(QTableView& grid) {
    TLangCore* core = GetLangCore();
    if (core == nullptr || grid.objectName().isEmpty()) {
        return;
    }
    // The keys name the grid from its window, as the window's translation
    // reaches it.
    QWidget* window = grid.window();
    core->TranslateFormPart(*qtFormTarget(*window),
                            grid.objectName() + QStringLiteral(".Columns."));
}

}  // namespace quorvel::translation
