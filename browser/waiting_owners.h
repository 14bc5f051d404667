#pragma once

#include "browser/reminder_fields.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quorvel::browser::reminder_fields {

// The ISSUEIDs that due sub-issues wait for, each with the sub-issues that
// want its product, and a test that tells nearly every main record that owns
// none of them by a few operations on its raw ISSUEID bytes, so that only the
// few others have their identifier trimmed, hashed and compared in full.
//
// The test is a bitmap of a cheap hash of the field's bytes as a main record
// holding the identifier has them: the text and blanks to the field's width.
// A record whose text is a waiting identifier either holds exactly those
// bytes, or has a NUL in its field (the text ends there), which the test
// lets through.
class WaitingOwners {
  public:
    explicit WaitingOwners(const CharField& mainIssueId)
        : field_(mainIssueId), bits_(kBits / 64, 0) {}

    bool empty() const { return subIssues_.empty(); }

    void add(std::string_view id, std::size_t subIssue) {
        if (const auto hash = rawHashOf(id, static_cast<std::size_t>(field_.width))) {
            const std::uint32_t bit = bitOf(*hash);
            bits_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
        auto owner = subIssues_.find(id);
        if (owner == subIssues_.end()) {
            owner = subIssues_.emplace(std::string(id), std::vector<std::size_t>()).first;
        }
        owner->second.push_back(subIssue);
    }

    // Whether the main record may be the owner of a waiting sub-issue.
    bool mayOwn(const unsigned char* record) const {
        if (field_.width == 0) {
            return false;
        }
        const RawHash raw = rawHash(record + field_.offset, static_cast<std::size_t>(field_.width));
        const std::uint32_t bit = bitOf(raw.hash);
        return raw.mayHoldNul || (bits_[bit / 64] & (std::uint64_t{1} << (bit % 64)));
    }

    // Hands the sub-issues waiting for `id` to `take` and forgets them: only
    // the first main issue with an ISSUEID is its sub-issues' owner.
    template <typename Take>
    void takeFor(std::string_view id, Take&& take) {
        const auto owner = subIssues_.find(id);
        if (owner == subIssues_.end()) {
            return;
        }
        for (const std::size_t subIssue : owner->second) {
            take(subIssue);
        }
        subIssues_.erase(owner);
    }

  private:
    static constexpr std::uint32_t kBits = 1u << 16;

    static std::uint32_t bitOf(std::uint64_t hash) {
        return static_cast<std::uint32_t>(hash >> 48) % kBits;
    }

    // Looks identifiers up by view, so a main record's is tested without a
    // copy.
    struct IdentifierHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view id) const noexcept {
            return std::hash<std::string_view>{}(id);
        }
    };

    CharField field_;
    std::vector<std::uint64_t> bits_;
    std::unordered_map<std::string, std::vector<std::size_t>, IdentifierHash, std::equal_to<>>
        subIssues_;
};

}  // namespace quorvel::browser::reminder_fields
