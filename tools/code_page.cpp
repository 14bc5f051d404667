/*
 * Converts text both ways between a table's code page and UTF-8, along one of two routes that the
 * constructor settles. If single-byte tables load for the name, each byte or character is mapped
 * through them; otherwise the whole text goes through convert, which drives an iconv descriptor.
 * The directions treat bad input differently: toUtf8 substitutes a character and carries on, while
 * fromUtf8 throws and returns nothing. The descriptors are reused from call to call, so convert
 * resets them before each run.
 */
#include "tools/code_page.h"

#include <cerrno>

#include "engine/errors.h"

namespace quorvel::tools {

namespace {

const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";

// Runs iconv over the whole input. onInvalid is called with the offset of a
// byte iconv refuses and returns how many input bytes to skip, after having
// appended a replacement to out, or throws.
template <typename OnInvalid>
std::string convert(iconv_t converter, std::string_view input, OnInvalid onInvalid) {
    // Null arguments return the descriptor to its initial shift state; without this, a previous
    // call that ended in an exception could leave state behind that affects this text.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        // Appended before the result is examined, because iconv may have written valid output
        // ahead of the point where it stopped.
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) {
            continue;
        }
        // A full buffer is no error: in and inLeft already stand past what was converted, so the
        // next pass resumes there with an empty buffer.
        if (errno == E2BIG) {
            continue;
        }
        // iconv leaves in at the start of the sequence it refused, whether that is invalid or cut
        // off by the end of the input.
        std::size_t offset = static_cast<std::size_t>(in - input.data());
        std::size_t skip = onInvalid(offset, out);
        in += skip;
        inLeft -= skip;
    }
    // A stateful encoding may need closing bytes to return to its initial state; this call without
    // input writes them.
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

// The code page's tables when it has one byte per character; an unknown
// name is left to iconv_open below, which reports it.
std::optional<store::SingleByteCodePage> loadSingleByte(const std::string& name) {
    try {
        return store::SingleByteCodePage::load(name);
    } catch (const Exception&) {
        return std::nullopt;
    }
}

// Packs six bits into each continuation byte, low bits last: U+00E9 becomes C3 (C0 | 3) and A9 (80
// | 29).
void appendUtf8(std::string& out, char32_t c) {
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

// The character that starts at `at` (moved past it); nullopt for bytes that
// are not UTF-8 (at then moves past the first of them).
std::optional<char32_t> nextUtf8(std::string_view text, size_t& at) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    // The number of continuation bytes, or -1 for a byte that cannot lead: 80 to BF are
    // continuations, C0 and C1 could only start overlong forms, and F5 upwards would exceed
    // U+10FFFF.
    const int extra = lead >= 0xF5   ? -1
                      : lead >= 0xF0 ? 3
                      : lead >= 0xE0 ? 2
                      : lead >= 0xC2 ? 1
                                     : -1;
    // at is already past the lead byte, so this bound keeps the loop below from reading beyond the
    // text.
    if (extra < 0 || at + static_cast<size_t>(extra) > text.size()) {
        return std::nullopt;
    }
    // Keeps the lead's payload bits: for E2 82 AC, extra is 2, the mask 0F leaves 2, and the loop
    // builds 82 and then 20AC.
    char32_t c = lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
        const auto next = static_cast<unsigned char>(text[at + static_cast<size_t>(i)]);
        if ((next & 0xC0) != 0x80) {
            return std::nullopt;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += static_cast<size_t>(extra);
    const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms, such as E0 80 80 for zero, as well as surrogates and values above
    // the Unicode range.
    if (c < smallest[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return std::nullopt;
    }
    return c;
}

}  // namespace

CodePage::CodePage(const std::string& name)
    : name_(name),
      singleByte_(loadSingleByte(name)),
      decoder_(iconv_open("UTF-8", name.c_str())),
      encoder_(iconv_open(name.c_str(), "UTF-8")) {
    // A destructor does not run for an object whose constructor throws, so whichever descriptor
    // did open is closed here. Both must open even when the single-byte tables are in use.
    if (decoder_ == kNoConverter || encoder_ == kNoConverter) {
        if (decoder_ != kNoConverter) {
            iconv_close(decoder_);
        }
        if (encoder_ != kNoConverter) {
            iconv_close(encoder_);
        }
        throw Exception("Unknown code page \"" + name + "\"");
    }
}

CodePage::~CodePage() {
    iconv_close(decoder_);
    iconv_close(encoder_);
}

std::string CodePage::toUtf8(std::string_view bytes) {
    if (singleByte_) {
        std::string out;
        out.reserve(bytes.size());
        for (const char c : bytes) {
            // The cast matters where char is signed: byte E9 must reach decode as 233, not as a
            // negative number.
            appendUtf8(out, singleByte_->decode(static_cast<unsigned char>(c)));
        }
        return out;
    }
    return convert(decoder_, bytes, [](std::size_t, std::string& out) {
        out += kReplacementUtf8;
        // Skipping a single byte lets decoding resume at the very next one, so one broken sequence
        // can yield several U+FFFD.
        return std::size_t{1};
    });
}

std::string CodePage::fromUtf8(std::string_view text) {
    const auto refuse = [&]() -> EConvertError {
        return EConvertError("'" + std::string(text) + "' cannot be written in code page " + name_);
    };
    if (singleByte_) {
        std::string out;
        out.reserve(text.size());
        for (size_t at = 0; at < text.size();) {
            const std::optional<char32_t> c = nextUtf8(text, at);
            // Malformed UTF-8 and a character without a byte in the code page both end up as an
            // empty byte, and so in the same error.
            const std::optional<unsigned char> byte = c ? singleByte_->encode(*c) : std::nullopt;
            if (!byte) {
                throw refuse();
            }
            out += static_cast<char>(*byte);
        }
        return out;
    }
    return convert(encoder_, text, [&](std::size_t, std::string&) -> std::size_t {
        throw EConvertError("'" + std::string(text) + "' cannot be written in code page " + name_);
    });
}

}  // namespace quorvel::tools
