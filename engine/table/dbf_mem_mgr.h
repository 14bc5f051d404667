#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace quorvel::engine {

// One registered block of the engine's memory registry.
struct TDbfOneAlloc {
    void* address = nullptr;
    std::size_t size = 0;
    const void* owner = nullptr;
    std::string ownerName;
    std::uint64_t serial = 0;
};

// The process-wide registry every engine buffer is taken from and given back
// to; what is left at program end is freed with it. Diagnosis can ask what is
// held and by whom.
class TDbfMemMgr {
  public:
    static TDbfMemMgr& instance();
    ~TDbfMemMgr();

    // A zero-filled block for an owner object; 0 bytes is refused with
    // "TDbfOneAlloc: Can not allocate 0 bytes memory!".
    void* Alloc(std::size_t size, const void* owner, const std::string& ownerName);
    // A block for a place text (no owner); 0 bytes gives nullptr.
    void* Alloc(std::size_t size, const std::string& place);
    // Gives a block back; an unknown address or nullptr is ignored.
    void Free(void* address);

    std::size_t BlockCount() const { return blocks_.size(); }
    std::size_t BytesHeld() const;

  private:
    std::map<std::uintptr_t, TDbfOneAlloc> blocks_;  // in address order
    std::uint64_t serial_ = 10;
};

// An owning handle of one registry block.
class DbfBlock {
  public:
    DbfBlock() = default;
    ~DbfBlock() { reset(); }
    DbfBlock(const DbfBlock&) = delete;
    DbfBlock& operator=(const DbfBlock&) = delete;
    DbfBlock(DbfBlock&& other) noexcept;
    DbfBlock& operator=(DbfBlock&& other) noexcept;

    void allocate(std::size_t size, const void* owner, const std::string& ownerName);
    void reset();
    unsigned char* data() const { return data_; }
    std::size_t size() const { return size_; }

  private:
    unsigned char* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace quorvel::engine
