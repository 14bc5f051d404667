#pragma once

#include <cstdint>

namespace quorvel::engine {

// How a table file is opened and shared, as six booleans that read and write
// as one number. A new object is OpenRead and ShareExclusive (16).
class TAccessMode {
  public:
    static constexpr unsigned kOpenWrite = 0x01;
    static constexpr unsigned kOpenReadWrite = 0x02;
    static constexpr unsigned kShareExclusive = 0x10;
    static constexpr unsigned kShareDenyWrite = 0x20;
    static constexpr unsigned kShareDenyNone = 0x40;

    bool OpenRead = true;
    bool OpenWrite = false;
    bool OpenReadWrite = false;
    bool ShareExclusive = true;
    bool ShareDenyWrite = false;
    bool ShareDenyNone = false;

    // Adds the bits of the true booleans and remembers the sum as the number
    // in force (the lock rules read that remembered number).
    unsigned GetAccessMode();
    // Clears every boolean, sets OpenRead, then each boolean whose bit is set.
    void SetAccessMode(unsigned value);
    // The number last computed by GetAccessMode.
    unsigned AccessModeInForce() const { return inForce_; }

  private:
    unsigned inForce_ = 16;
};

}  // namespace quorvel::engine
