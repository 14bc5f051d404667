#include "widgets/failure_sink.h"

#include <stdexcept>

namespace quorvel::widgets {

void sinkCurrentFailure(const FailureSink& sink) noexcept {
    try {
        try {
            throw;
        } catch (const std::exception& failure) {
            if (sink) {
                sink(failure);
            }
        } catch (...) {
            // Told as the default error display tells any other exception:
            // "Exception: Unknown failure".
            if (sink) {
                sink(std::runtime_error("Unknown failure"));
            }
        }
    } catch (...) {
    }
}

}  // namespace quorvel::widgets
