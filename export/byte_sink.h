#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

namespace quorvel::exports {

// Collects a document's bytes in a block of its own and hands the block to the
// output stream whenever it fills, so writers may put one small piece at a
// time. Raises EWriteError as soon as the stream refuses bytes. The block is
// large: documents run to several times their table's size, and the file
// system takes large writes at a lower cost per byte.
class ByteSink {
  public:
    explicit ByteSink(std::ostream& out);
    ByteSink(const ByteSink&) = delete;
    ByteSink& operator=(const ByteSink&) = delete;

    void put(char c) {
        buffer_ += c;
        if (buffer_.size() >= kBlockSize) {
            flush();
        }
    }
    void write(std::string_view bytes) {
        buffer_.append(bytes);
        if (buffer_.size() >= kBlockSize) {
            flush();
        }
    }
    // Bytes written so far.
    std::uint64_t position() const { return flushed_ + buffer_.size(); }
    // Overwrites bytes written earlier (the stream must be seekable).
    void patch(std::uint64_t at, std::string_view bytes);
    void flush();

  private:
    static constexpr std::size_t kBlockSize = 1024 * 1024;
    std::ostream& out_;
    std::string buffer_;
    std::uint64_t flushed_ = 0;
};

// Little-endian integers (of at most 8 bytes) and IEEE doubles of binary
// formats.
void appendLittleEndian(std::string& out, std::uint64_t value, int bytes);
void appendDouble(std::string& out, double value);

}  // namespace quorvel::exports
