#pragma once

class QTableView;

namespace quorvel::translation {

// Gives a grid's columns the titles the current language names for them (the
// keys "<grid>.Columns.Items(n)..." of its window's section). A grid has
// columns only while its table is open, which is mostly after its window was
// translated, so whoever makes the columns asks for their titles then. Does
// nothing without a translation core, a language file or such keys.
void translateColumnTitles(QTableView& grid);

}  // namespace quorvel::translation
