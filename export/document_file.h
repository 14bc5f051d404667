#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace quorvel::exports {

using DocumentContent = std::function<void(std::ostream& out)>;

// Writes a document to path: the content goes to a new temporary file in the
// same folder, which is renamed over path only once it is complete. A failure
// removes the temporary file and leaves whatever stood at path untouched.
// Raises EFCreateError when the folder refuses the file, EWriteError when the
// content cannot be written; a failure of the content itself passes through.
void writeDocumentFile(const std::string& path, const DocumentContent& content);

// Writes a document to a new file of the folder whose name begins with "EXP"
// and ends with "." and the extension (a free name is chosen), for viewing.
// Gives its path. A failure removes the file.
std::string writeTemporaryDocument(const std::string& folder, const std::string& extension,
                                   const DocumentContent& content);

}  // namespace quorvel::exports
