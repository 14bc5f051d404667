#include "engine/table/access_mode.h"

namespace quorvel::engine {

unsigned TAccessMode::GetAccessMode() {
    unsigned value = 0;
    value |= OpenWrite ? kOpenWrite : 0;
    value |= OpenReadWrite ? kOpenReadWrite : 0;
    value |= ShareExclusive ? kShareExclusive : 0;
    value |= ShareDenyWrite ? kShareDenyWrite : 0;
    value |= ShareDenyNone ? kShareDenyNone : 0;
    inForce_ = value;
    return value;
}

void TAccessMode::SetAccessMode(unsigned value) {
    OpenRead = true;
    OpenWrite = (value & kOpenWrite) != 0;
    OpenReadWrite = (value & kOpenReadWrite) != 0;
    ShareExclusive = (value & kShareExclusive) != 0;
    ShareDenyWrite = (value & kShareDenyWrite) != 0;
    ShareDenyNone = (value & kShareDenyNone) != 0;
}

}  // namespace quorvel::engine
