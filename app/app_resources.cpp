#include "app/app_resources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE names a function of the global namespace.
static void registerAppResources() {
    Q_INIT_RESOURCE(app_resources);
}

namespace quorvel::app {

void ensureAppResources() {
    // The pictures live in this static library, where nothing else refers to
    // them, so the linker would drop their automatic registration.
    static const bool registered = (registerAppResources(), true);
    (void)registered;
}

}  // namespace quorvel::app
