/*
 * Builds the closing line of a document; 3 records give "Records: 3".
 */
#include "export/export_value.h"

#include "export/export_settings.h"

namespace quorvel::exports {

std::string DocumentHeading::footer() const {
    return std::string(kRecordsCaption) + " " + std::to_string(recordCount);
}

}  // namespace quorvel::exports
