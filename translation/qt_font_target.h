#pragma once

#include "translation/property_target.h"

#include <memory>

class QWidget;

namespace quorvel::translation {

// The font of a widget: its Name, Size in points, Height in pixels and Style
// ([fsBold,fsItalic,fsUnderline,fsStrikeOut]). Sizes are kept within the
// readable range of screen_fit.h. Does nothing once the widget is gone.
std::unique_ptr<PropertyTarget> fontTarget(QWidget* widget);

}  // namespace quorvel::translation
