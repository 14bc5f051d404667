#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace quorvel {

// The text with every control character (below 0x20, and 0x7F) written as a
// visible "\xHH". Messages quote bytes of files and typed texts; this keeps
// every message on one line and whole (a NUL would end it early).
inline std::string visibleControlCharacters(std::string_view text) {
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string visible;
    visible.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            visible += "\\x";
            visible += kHex[byte >> 4];
            visible += kHex[byte & 0x0F];
        } else {
            visible += c;
        }
    }
    return visible;
}

// Every failure of the system is an exception that carries the exact message
// shown to the user and the class name that is shown in front of it
// ("EDatabaseError: maindb: Field 'FOO' not found"). Control characters in
// the message are made visible (visibleControlCharacters).
class Exception : public std::runtime_error {
  public:
    explicit Exception(const std::string& message)
        : std::runtime_error(visibleControlCharacters(message)) {}
    virtual const char* className() const noexcept { return "Exception"; }
    std::string message() const { return what(); }
    // "ClassName: message", the form every error box uses.
    std::string report() const { return std::string(className()) + ": " + what(); }
};

class EDatabaseError : public Exception {
  public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EDatabaseError"; }
};

// A record or append lock that another opener holds. Shown like any other
// database error; callers catch it apart to tell the user who holds what.
class ERecordLocked : public EDatabaseError {
  public:
    using EDatabaseError::EDatabaseError;
};

class EConvertError : public Exception {
  public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EConvertError"; }
};

// Raised for an index into an argument list that does not exist (a filter
// function that reads an argument its call does not have).
class EListError : public Exception {
  public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EListError"; }
};

}  // namespace quorvel
