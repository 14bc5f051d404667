#include "store/code_page_choice.h"

#include "engine/code_page.h"
#include "store/settings_file.h"
#include "store/settings_keys.h"

namespace quorvel::store {

CodePageChoice chooseCodePage(const QString& codePage) {
    TextCodec asked(codePage);
    if (asked.holdsAscii()) {
        return {std::move(asked), {}};
    }
    const QString fallback = QString::fromLatin1(TextCodec::kDefaultCodePage);
    return {TextCodec(fallback),
            QString::fromStdString(engine::asciiRefusal(codePage.trimmed().toStdString())) +
                QStringLiteral("; ") + fallback + QStringLiteral(" is used instead.")};
}

CodePageChoice codePageOfSettings(const SettingsFile& settings) {
    return chooseCodePage(settings.readString(QString::fromLatin1(keys::kSettings),
                                              QString::fromLatin1(keys::kCodePage),
                                              QString::fromLatin1(keys::kCodePageDefault)));
}

}  // namespace quorvel::store
