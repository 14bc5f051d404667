#pragma once

#include <stdexcept>
#include <string>

namespace quorvel {

// Every failure of the system is an exception that carries the exact message
// shown to the user and the class name that is shown in front of it
// ("EDatabaseError: maindb: Field 'FOO' not found").
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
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
