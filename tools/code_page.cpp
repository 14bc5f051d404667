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
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[4096];
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        std::size_t result = iconv(converter, &in, &inLeft, &outPtr, &outLeft);
        out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
        if (result != static_cast<std::size_t>(-1)) {
            continue;
        }
        if (errno == E2BIG) {
            continue;
        }
        std::size_t offset = static_cast<std::size_t>(in - input.data());
        std::size_t skip = onInvalid(offset, out);
        in += skip;
        inLeft -= skip;
    }
    char* outPtr = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outPtr - buffer));
    return out;
}

}  // namespace

CodePage::CodePage(const std::string& name)
    : name_(name),
      decoder_(iconv_open("UTF-8", name.c_str())),
      encoder_(iconv_open(name.c_str(), "UTF-8")) {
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
    return convert(decoder_, bytes, [](std::size_t, std::string& out) {
        out += kReplacementUtf8;
        return std::size_t{1};
    });
}

std::string CodePage::fromUtf8(std::string_view text) {
    return convert(encoder_, text, [&](std::size_t, std::string&) -> std::size_t {
        throw EConvertError("'" + std::string(text) + "' cannot be written in code page " + name_);
    });
}

}  // namespace quorvel::tools
