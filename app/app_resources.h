#pragma once

namespace quorvel::app {

// Makes the program's pictures (":/icons/...") available; safe to call often.
void ensureAppResources();

}  // namespace quorvel::app
