#pragma once

#include "engine/errors.h"

namespace quorvel::exports {

// A document file that cannot be created (a missing folder, no write access).
class EFCreateError : public Exception {
  public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EFCreateError"; }
};

// Bytes the output refused (a full disk).
class EWriteError : public Exception {
  public:
    using Exception::Exception;
    const char* className() const noexcept override { return "EWriteError"; }
};

// The user stopped the export in its progress window; nothing is reported.
class EExportCancelled : public Exception {
  public:
    EExportCancelled() : Exception("Export cancelled") {}
    const char* className() const noexcept override { return "EAbort"; }
};

}  // namespace quorvel::exports
