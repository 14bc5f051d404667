#include "engine/errors.h"
#include "engine/filter_expression.h"

namespace quorvel::engine {

namespace {

// Stands in until the filter language is built: any non-empty filter is
// refused with a clear message instead of being silently ignored.
class UnavailableFilterExpression : public FilterExpression {
public:
    void Prepare(const std::string& text, unsigned) override {
        for (char c : text) {
            if (static_cast<unsigned char>(c) > 32) {
                throw EDatabaseError("Filter expressions are not supported by this build");
            }
        }
    }
    bool HasExpression() const override { return false; }
    bool EvaluateAsBoolean() override { return false; }
};

}  // namespace

std::unique_ptr<FilterExpression> makeFilterExpression(ExprHost&) {
    return std::make_unique<UnavailableFilterExpression>();
}

}  // namespace quorvel::engine
