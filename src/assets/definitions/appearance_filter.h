// Appearance filters: the rules by which an object definition picks a variant of itself for the body that
// wears or shows it.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class CObjectDefinition;

/// One filter of an object definition. Kinds 0 (appearance) and 2 (body appearance) hold (match, result)
/// pairs that are matched against the other definition's appearance; kind 1 (gender) holds one gender and
/// its result. Kind 2 filters serve `CObjectDefinition::ResolveBodyAppearance`, the others
/// `CObjectDefinition::ResolveAppearance`.
class AppearanceFilter {
public:
    enum Kind : uint8_t { kAppearance = 0, kGender = 1, kBodyAppearance = 2 };

    /// A kind-0 or kind-2 filter with its pairs.
    AppearanceFilter(Kind kind, std::vector<std::pair<uint32_t, uint32_t>> pairs)
        : kind_(kind), pairs_(std::move(pairs)) {}
    /// A kind-1 filter.
    AppearanceFilter(uint8_t gender, uint32_t result) : kind_(kGender), gender_(gender), result_(result) {}

    /// Kinds 0 and 2: the key is the other definition's appearance property when it has one, else its base
    /// value; the first pair matching the key writes its result. Kind 1: when the other definition's gender
    /// equals the stored one, writes the result. True when the result was written; false for no other.
    bool Apply(const CObjectDefinition* other, uint32_t& result) const;
    /// Appends every result the filter can give (kind 1: its one result).
    void CollectResults(std::vector<uint32_t>& list) const;
    Kind GetKind() const { return kind_; }
    const std::vector<std::pair<uint32_t, uint32_t>>& GetPairs() const { return pairs_; }

private:
    Kind kind_;
    std::vector<std::pair<uint32_t, uint32_t>> pairs_;
    uint8_t gender_ = 0;
    uint32_t result_ = 0;
};
