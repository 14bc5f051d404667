#include "engine/table/dbf_mem_mgr.h"

#include <cstdlib>
#include <new>
#include <utility>

#include "engine/errors.h"

namespace quorvel::engine {

TDbfMemMgr& TDbfMemMgr::instance() {
    static TDbfMemMgr registry;
    return registry;
}

TDbfMemMgr::~TDbfMemMgr() {
    for (auto& [address, entry] : blocks_) {
        std::free(entry.address);
    }
}

void* TDbfMemMgr::Alloc(std::size_t size, const void* owner, const std::string& ownerName) {
    if (size == 0) {
        throw Exception("TDbfOneAlloc: Can not allocate 0 bytes memory!");
    }
    void* block = std::calloc(1, size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    blocks_[reinterpret_cast<std::uintptr_t>(block)] =
        TDbfOneAlloc{block, size, owner, ownerName, serial_++};
    return block;
}

void* TDbfMemMgr::Alloc(std::size_t size, const std::string& place) {
    if (size == 0) {
        return nullptr;
    }
    return Alloc(size, nullptr, place);
}

void TDbfMemMgr::Free(void* address) {
    auto it = blocks_.find(reinterpret_cast<std::uintptr_t>(address));
    if (it == blocks_.end()) {
        return;
    }
    std::free(it->second.address);
    blocks_.erase(it);
}

std::size_t TDbfMemMgr::BytesHeld() const {
    std::size_t total = 0;
    for (const auto& [address, entry] : blocks_) {
        total += entry.size;
    }
    return total;
}

DbfBlock::DbfBlock(DbfBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

DbfBlock& DbfBlock::operator=(DbfBlock&& other) noexcept {
    if (this != &other) {
        reset();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void DbfBlock::allocate(std::size_t size, const void* owner, const std::string& ownerName) {
    reset();
    data_ = static_cast<unsigned char*>(TDbfMemMgr::instance().Alloc(size, owner, ownerName));
    size_ = size;
}

void DbfBlock::reset() {
    if (data_ != nullptr) {
        TDbfMemMgr::instance().Free(data_);
        data_ = nullptr;
        size_ = 0;
    }
}

}  // namespace quorvel::engine
