#include "engine/code_page.h"

#include <cerrno>

#include "engine/errors.h"

namespace quorvel::engine {

namespace {

// iconv reports failure as -1 cast to the handle or size type, so a test for null or zero would
// miss it.
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr std::size_t kFailed = static_cast<std::size_t>(-1);

iconv_t openConverter(const std::string& to, const std::string& from) {
    return ::iconv_open(to.c_str(), from.c_str());
}

// A code page's decoding of one byte on its own: the character, nullopt when
// the code page leaves the byte undefined, or "starts a longer sequence"
// (more is true) when the code page has several bytes per character.
struct ByteReading {
    std::optional<char32_t> character;
    bool more = false;
};

ByteReading readByte(iconv_t toUtf32, unsigned char byte) {
    char in = static_cast<char>(byte);
    unsigned char out[8] = {};
    char* inPtr = &in;
    std::size_t inLeft = 1;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t outLeft = sizeof out;
    ::iconv(toUtf32, nullptr, nullptr, nullptr, nullptr);
    const std::size_t result = ::iconv(toUtf32, &inPtr, &inLeft, &outPtr, &outLeft);
    if (result == kFailed) {
        // EINVAL means the input ended inside a sequence, so this byte is the start of a longer
        // one. With other errors the byte counts as undefined.
        return {std::nullopt, errno == EINVAL};
    }
    if (sizeof out - outLeft != 4) {
        return {};  // one byte, several characters: no single character of its own
    }
    // UTF-32LE puts the lowest byte first whatever the machine's own order: 0x80 in CP1252 arrives
    // as AC 20 00 00 and becomes U+20AC.
    return {static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24))};
}

// The characters every text the program makes of its own is written in.
std::string asciiProbe() {
    std::string text = "\t\n\r";
    for (char c = 0x20; c < 0x7F; ++c) {
        text += c;
    }
    return text;
}

// Whether the converter gives `text` back byte for byte, counting what it
// adds to end in its initial shift state.
bool convertsUnchanged(iconv_t converter, const std::string& text) {
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string in = text;
    // Room for a byte order mark and four bytes a character, the most any
    // code page iconv knows takes.
    char out[1024];
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out;
    std::size_t outLeft = sizeof out;
    const bool converted = ::iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft) != kFailed &&
                           ::iconv(converter, nullptr, nullptr, &outPtr, &outLeft) != kFailed;
    ::iconv(converter, nullptr, nullptr, nullptr, nullptr);
    return converted && std::string_view(out, static_cast<std::size_t>(outPtr - out)) == text;
}

}  // namespace

std::string asciiRefusal(const std::string& name) {
    return "The code page " + name +
           " cannot be used: it does not hold ASCII characters as single bytes";
}

std::optional<char32_t> nextUtf8(std::string_view text, std::size_t& at) {
    // Needs at < text.size(). The step past the lead byte comes before the checks, so a failure
    // leaves `at` one byte on and callers' loops always advance.
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    // 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could only begin overlong forms, and
    // 0xF5 upwards would pass U+10FFFF.
    const int extra = lead >= 0xF5   ? -1
                      : lead >= 0xF0 ? 3
                      : lead >= 0xE0 ? 2
                      : lead >= 0xC2 ? 1
                                     : -1;
    if (extra < 0 || at + static_cast<std::size_t>(extra) > text.size()) {
        return std::nullopt;
    }
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F: 2,
    // then 0x82, then 0x20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // The lead byte does not rule these out: E0 80 80 decodes to 0, below the 0x800 that three
    // bytes require, and F4 90 80 80 to 0x110000.
    if (c < kSmallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    at += static_cast<std::size_t>(extra);
    return c;
}

void appendUtf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

CodePage::CodePage(const std::string& name)
    : name_(name),
      decoder_(name.empty() ? kNoConverter : openConverter("UTF-8", name)),
      encoder_(name.empty() ? kNoConverter : openConverter(name, "UTF-8")) {
    if (decoder_ == kNoConverter || encoder_ == kNoConverter) {
        if (decoder_ != kNoConverter) {
            ::iconv_close(decoder_);
        }
        if (encoder_ != kNoConverter) {
            ::iconv_close(encoder_);
        }
        throw Exception("Unknown code page \"" + name + "\"");
    }
    const std::string probe = asciiProbe();
    holdsAscii_ = convertsUnchanged(encoder_, probe) && convertsUnchanged(decoder_, probe);
    loadSingleByteTables();
}

CodePage::~CodePage() {
    ::iconv_close(decoder_);
    ::iconv_close(encoder_);
}

void CodePage::loadSingleByteTables() {
    const iconv_t toUtf32 = openConverter("UTF-32LE", name_);
    if (toUtf32 == kNoConverter) {
        return;  // iconv converts to UTF-8 only: leave every text to iconv
    }
    std::array<bool, 256> defined{};
    singleByte_ = true;
    // Stops at the first byte that begins a longer sequence. The part of characters_ filled by
    // then goes unused, because singleByte_ is false.
    for (int b = 0; b < 256 && singleByte_; ++b) {
        const ByteReading reading = readByte(toUtf32, static_cast<unsigned char>(b));
        singleByte_ = !reading.more;
        defined[static_cast<std::size_t>(b)] = reading.character.has_value();
        characters_[static_cast<std::size_t>(b)] =
            reading.character.value_or(static_cast<char32_t>(b));
    }
    ::iconv_close(toUtf32);
    if (!singleByte_) {
        return;
    }
    asciiCompatible_ = true;
    for (std::size_t b = 0; b < 256; ++b) {
        // The qualifier is needed: inside the class the plain name finds the member function,
        // which takes bytes.
        engine::appendUtf8(characters_[b], utf8_[b]);
        if (b < 0x80 && characters_[b] != b) {
            asciiCompatible_ = false;
        }
    }
    // Defined bytes first, so that an undefined byte never takes over a
    // character the code page has a byte of its own for.
    for (const bool pass : {true, false}) {
        for (std::size_t b = 0; b < 256; ++b) {
            if (defined[b] == pass) {
                // emplace keeps an existing entry, so if two defined bytes decode to the same
                // character, the lower one is used for writing it.
                bytes_.emplace(characters_[b], static_cast<unsigned char>(b));
            }
        }
    }
}

std::optional<unsigned char> CodePage::byteOf(char32_t character) const {
    const auto found = bytes_.find(character);
    if (found == bytes_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CodePage::appendUtf8(std::string_view bytes, std::string& out) {
    if (singleByte_) {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            // When the low half is ASCII, such a byte is its own UTF-8 form and is copied without
            // a table lookup.
            if (byte < 0x80 && asciiCompatible_) {
                out += c;
            } else {
                out += utf8_[byte];
            }
        }
        return;
    }
    ::iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(decoder_, &in, &inLeft, &outPtr, &outLeft);
        // Saved at once, because the append below may allocate memory and change errno.
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // E2BIG only means the buffer is full. iconv has moved in and inLeft past what it
        // converted, so the loop goes on from there.
        if (result != kFailed || error == E2BIG) {
            continue;
        }
        engine::appendUtf8(kReplacementCharacter, out);
        if (error == EINVAL) {
            break;  // a sequence cut off at the end: one broken character
        }
        // Only one byte is skipped, so the bytes after it get a fresh chance to decode from the
        // initial state.
        ++in;
        --inLeft;
        ::iconv(decoder_, nullptr, nullptr, nullptr, nullptr);
    }
}

std::string CodePage::fromUtf8(std::string_view text) {
    return encode(text, nullptr);
}

std::string CodePage::fromUtf8(std::string_view text, char substitute) {
    return encode(text, &substitute);
}

// A null substitute means refuse: the first character that cannot be converted throws, and the
// output built so far is discarded.
std::string CodePage::encode(std::string_view text, const char* substitute) {
    const auto refused = [&]() {
        return EConvertError("'" + std::string(text) + "' cannot be written in code page " + name_);
    };
    std::string out;
    out.reserve(text.size());
    if (singleByte_) {
        for (std::size_t at = 0; at < text.size();) {
            const std::optional<char32_t> c = nextUtf8(text, at);
            // Broken UTF-8 and a character without a byte both end as nullopt. With a substitute,
            // an unencodable three-byte character gives one substitute, while three stray bytes
            // give three.
            const std::optional<unsigned char> byte = c ? byteOf(*c) : std::nullopt;
            if (byte) {
                out += static_cast<char>(*byte);
            } else if (substitute) {
                out += *substitute;
            } else {
                throw refused();
            }
        }
        return out;
    }
    ::iconv(encoder_, nullptr, nullptr, nullptr, nullptr);
    char buffer[4096];
    std::size_t at = 0;
    while (at < text.size()) {
        char* in = const_cast<char*>(text.data() + at);
        std::size_t inLeft = text.size() - at;
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t result = ::iconv(encoder_, &in, &inLeft, &outPtr, &outLeft);
        const int error = errno;
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        // On a refusal iconv leaves in at the start of the refused sequence, which is where
        // nextUtf8 must begin to step over it.
        at = static_cast<std::size_t>(in - text.data());
        if (result != kFailed || error == E2BIG) {
            continue;
        }
        if (!substitute) {
            throw refused();
        }
        out += *substitute;
        nextUtf8(text, at);  // past the character, or the first byte that is not UTF-8
    }
    // A code page with shift states ends in its initial state.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    ::iconv(encoder_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

}  // namespace quorvel::engine
