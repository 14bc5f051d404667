#include "export/byte_sink.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "export/export_errors.h"

namespace quorvel::exports {

ByteSink::ByteSink(std::ostream& out) : out_(out) {
    // Pieces are appended before the size is tested, so the buffer can pass kBlockSize; the extra
    // room absorbs small overruns without reallocating.
    buffer_.reserve(kBlockSize + 4096);
}

void ByteSink::flush() {
    if (buffer_.empty()) {
        return;
    }
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    if (!out_) {
        throw EWriteError("Stream write error");
    }
    flushed_ += buffer_.size();
    buffer_.clear();
}

void ByteSink::patch(std::uint64_t at, std::string_view bytes) {
    if (at >= flushed_) {
        buffer_.replace(static_cast<std::size_t>(at - flushed_), bytes.size(), bytes);
        return;
    }
    // The range may start in flushed bytes and run on into the buffer, so everything goes out
    // first.
    flush();
    out_.seekp(static_cast<std::streamoff>(at));
    out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Back to the end, or the next block would overwrite earlier bytes.
    out_.seekp(static_cast<std::streamoff>(flushed_));
    if (!out_) {
        throw EWriteError("Stream write error");
    }
}

void appendLittleEndian(std::string& out, std::uint64_t value, int bytes) {
    // Appended at once: binary formats put several of these in every cell.
    // The value's own bytes are its little-endian form on such a machine, and
    // taking them whole spares the processor reading back single bytes.
    const std::size_t count = static_cast<std::size_t>(std::clamp(bytes, 0, 8));
    if constexpr (std::endian::native == std::endian::little) {
        char little[sizeof value];
        std::memcpy(little, &value, sizeof value);
        out.append(little, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            out += static_cast<char>((value >> (8 * i)) & 0xFF);
        }
    }
}

void appendDouble(std::string& out, double value) {
    std::uint64_t bits = 0;
    static_assert(sizeof bits == sizeof value);
    std::memcpy(&bits, &value, sizeof bits);
    appendLittleEndian(out, bits, 8);
}

}  // namespace quorvel::exports
