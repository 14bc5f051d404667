#pragma once

#include <QDateTime>

namespace quorvel::store {

// The clock the issue database stamps its records by. The desktop services
// answer it, so tests set the time a record is stamped with.
class Clock {
  public:
    virtual ~Clock() = default;

    virtual QDateTime now() const = 0;
};

}  // namespace quorvel::store
