#include "browser/text_folding.h"

#include "engine/code_page.h"
#include "store/text_codec.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <vector>

namespace quorvel::browser {

QString foldedText(QStringView text) {
    const QString decomposed = text.toString().normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing) {
            folded.append(c.toCaseFolded());
        }
    }
    return folded;
}

namespace {

std::string toStd(const QByteArray& bytes) {
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

void fillByteTables(TextFolding& folding, const store::TextCodec& codec) {
    std::array<char32_t, 256> characters{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<std::uint8_t>(b);
        const char raw = static_cast<char>(byte);
        const QString character = codec.decode(std::string_view(&raw, 1));
        const QString folded = foldedText(character);
        folding.folded[byte] = byte;
        // A character that folds to one the code page holds takes its byte;
        // one that folds to several characters (or none) stays itself.
        if (folded.size() == 1 && folded != character) {
            const QByteArray encoded = codec.encode(folded);
            if (encoded.size() == 1 && codec.decode(encoded) == folded) {
                folding.folded[byte] = static_cast<std::uint8_t>(encoded.at(0));
            }
        }
        const char foldedRaw = static_cast<char>(folding.folded[byte]);
        const QString shown = codec.decode(std::string_view(&foldedRaw, 1));
        characters[byte] = shown.isEmpty() ? 0 : shown.toUcs4().value(0);
    }
    // Dense ranks of the folded characters: at most 256 of them, so a rank
    // fits a byte.
    std::vector<char32_t> order(characters.begin(), characters.end());
    std::sort(order.begin(), order.end());
    order.erase(std::unique(order.begin(), order.end()), order.end());
    for (int b = 0; b < 256; ++b) {
        const auto at = std::lower_bound(order.begin(), order.end(), characters[b]);
        folding.weight[static_cast<size_t>(b)] = static_cast<std::uint8_t>(at - order.begin());
    }
}

}  // namespace

TextFolding textFoldingFor(const store::TextCodec& codec) {
    TextFolding folding;
    folding.singleByte = engine::CodePage(codec.codePage().toStdString()).singleByte();
    if (folding.singleByte) {
        fillByteTables(folding, codec);
        folding.foldTyped = [codec, table = folding.folded](const QString& text) {
            std::string bytes = toStd(codec.encode(foldedText(text)));
            for (char& c : bytes) {
                c = static_cast<char>(table[static_cast<std::uint8_t>(c)]);
            }
            return bytes;
        };
        return folding;
    }
    for (int b = 0; b < 256; ++b) {
        folding.folded[static_cast<size_t>(b)] = static_cast<std::uint8_t>(b);
        folding.weight[static_cast<size_t>(b)] = static_cast<std::uint8_t>(b);
    }
    folding.foldBytes = [codec](std::string_view bytes) {
        return toStd(foldedText(codec.decode(bytes)).toUtf8());
    };
    folding.foldTyped = [](const QString& text) { return toStd(foldedText(text).toUtf8()); };
    return folding;
}

std::vector<std::string> foldedWords(const QString& typed, const TextFolding& folding) {
    std::vector<std::string> words;
    for (const QString& word :
         typed.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
        words.push_back(folding.foldTyped(word));
    }
    return words;
}

}  // namespace quorvel::browser
