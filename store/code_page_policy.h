#pragma once

// The one code-page policy of the program and of the command-line tool, for
// table text, list files and language files (8-bit text in a code page that
// iconv names, "CP1252" by default). Free of Qt, so the tool shares it.
//
// Reading bytes:
//  - a code page of one byte per character reads each byte as its character;
//    a byte the code page leaves undefined (0x81 in CP1252) reads as the
//    character of the same number (U+0081), so it survives being read and
//    written back unchanged;
//  - in a code page of several bytes per character a broken sequence reads
//    as U+FFFD.
// Writing characters:
//  - a character the code page defines is written as its byte, and a
//    character read from an undefined byte goes back to that byte;
//  - a character the code page cannot hold has no byte. The program writes
//    "?" in its place (an editor cannot refuse text half way through a save);
//    the tool refuses the whole value, so the command fails and nothing is
//    written.

#include <iconv.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/errors.h"

namespace quorvel::store {

// The character a broken sequence of a multi-byte code page reads as.
inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The byte <-> character tables of a code page of one byte per character.
class SingleByteCodePage {
  public:
    // The tables of the code page; nullopt when its characters can take
    // several bytes. Raises quorvel::Exception when iconv does not know it.
    static std::optional<SingleByteCodePage> load(const std::string& iconvName) {
        const iconv_t decoder = ::iconv_open("UTF-32LE", iconvName.c_str());
        if (iconvName.empty() || decoder == reinterpret_cast<iconv_t>(-1)) {
            throw Exception("Unknown code page \"" + iconvName + "\": iconv cannot convert it");
        }
        SingleByteCodePage page;
        std::array<bool, 256> defined{};
        for (int b = 0; b < 256; ++b) {
            char in = static_cast<char>(b);
            unsigned char out[8] = {};
            char* inPtr = &in;
            size_t inLeft = 1;
            char* outPtr = reinterpret_cast<char*>(out);
            size_t outLeft = sizeof out;
            ::iconv(decoder, nullptr, nullptr, nullptr, nullptr);
            const size_t result = ::iconv(decoder, &inPtr, &inLeft, &outPtr, &outLeft);
            const int error = errno;
            if (result == static_cast<size_t>(-1) && error == EINVAL) {
                ::iconv_close(decoder);  // the byte starts a longer sequence
                return std::nullopt;
            }
            if (result == static_cast<size_t>(-1) || sizeof out - outLeft != 4) {
                page.decode_[static_cast<size_t>(b)] = static_cast<char32_t>(b);
                continue;
            }
            page.decode_[static_cast<size_t>(b)] =
                static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
            defined[static_cast<size_t>(b)] = true;
        }
        ::iconv_close(decoder);
        // Defined bytes first, so an undefined byte never takes over a
        // character that the code page has a byte of its own for.
        for (const bool pass : {true, false}) {
            for (int b = 0; b < 256; ++b) {
                if (defined[static_cast<size_t>(b)] == pass) {
                    page.encode_.emplace(page.decode_[static_cast<size_t>(b)],
                                         static_cast<unsigned char>(b));
                }
            }
        }
        return page;
    }

    char32_t decode(unsigned char byte) const { return decode_[byte]; }

    // The byte of a character; nullopt when the code page cannot hold it.
    std::optional<unsigned char> encode(char32_t character) const {
        const auto it = encode_.find(character);
        if (it == encode_.end()) {
            return std::nullopt;
        }
        return it->second;
    }

    // Whether bytes 0x00 to 0x7F are the ASCII characters.
    bool asciiCompatible() const {
        for (char32_t b = 0; b < 0x80; ++b) {
            if (decode_[b] != b) {
                return false;
            }
        }
        return true;
    }

  private:
    SingleByteCodePage() = default;
    std::array<char32_t, 256> decode_{};
    std::unordered_map<char32_t, unsigned char> encode_;
};

}  // namespace quorvel::store
