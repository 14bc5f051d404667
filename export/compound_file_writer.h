#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "export/byte_sink.h"

namespace quorvel::exports {

// Writes a compound document (the container of Office's binary files,
// version 3, 512-byte sectors) holding one stream under the root storage.
// The stream is written as it comes: its sectors follow the header in order,
// and the allocation table and directory go after them at finish, when the
// stream's size is known. A stream shorter than the mini-stream cut-off is
// kept in memory and stored in the mini stream, as the format requires.
class CompoundFileWriter {
  public:
    // rootClassId: 16 bytes, the class of the document (all zero for none).
    CompoundFileWriter(std::ostream& out, std::u16string streamName, std::string rootClassId);

    void write(std::string_view bytes);
    std::uint64_t size() const { return size_; }
    // Overwrites bytes of the stream written earlier.
    void patch(std::uint64_t at, std::string_view bytes);
    void finish();

    static constexpr std::uint32_t kSectorSize = 512;
    static constexpr std::uint32_t kMiniSectorSize = 64;
    static constexpr std::uint32_t kMiniStreamCutoff = 4096;

  private:
    void startLargeStream();
    void finishLarge();
    void finishSmall();
    std::string directorySector(std::uint32_t streamStart, std::uint64_t streamSize,
                                std::uint32_t rootStart, std::uint64_t rootSize) const;
    std::string header(std::uint32_t fatSectors, std::uint32_t firstDirectorySector,
                       std::uint32_t firstMiniFatSector, std::uint32_t miniFatSectors,
                       std::uint32_t firstDifatSector, std::uint32_t difatSectors,
                       std::uint32_t firstFatSector) const;
    void writeAllocation(std::uint32_t firstFatSector, std::uint32_t fatSectors,
                         std::uint32_t difatSectors, std::uint32_t usedSectors,
                         std::uint32_t streamSectors, std::uint32_t streamStart,
                         std::uint32_t otherChainsStart);

    ByteSink sink_;
    std::u16string streamName_;
    std::string rootClassId_;
    std::string head_;  // the stream while it is shorter than the cut-off
    bool large_ = false;
    std::uint64_t size_ = 0;
};

}  // namespace quorvel::exports
