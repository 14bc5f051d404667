#pragma once

#include "translation/tlangmanager.h"

namespace quorvel::translation {

// The name the start-up sequence and the settings dialog have long used for
// the main window's translation manager.
using TranslationManager = TLangManager;

}  // namespace quorvel::translation
