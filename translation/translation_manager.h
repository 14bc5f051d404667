#pragma once

#include <QString>

namespace quorvel::translation {

// The main window's translation manager: the languages folder and the current
// language, as the start-up sequence and the settings dialog set them. It holds
// the two values and nothing more; no window is translated by setting them.
class TranslationManager {
  public:
    const QString& LangsDir() const { return langsDir_; }
    void SetLangsDir(const QString& folder) { langsDir_ = folder; }

    // The language's name: its file name without ".lng"; empty for none.
    const QString& CurrentLang() const { return currentLang_; }
    void SetCurrentLang(const QString& language) { currentLang_ = language; }

  private:
    QString langsDir_;
    QString currentLang_;
};

}  // namespace quorvel::translation
