// Appearance filters.
#include "assets/definitions/appearance_filter.h"

#include "assets/definitions/object_definition.h"

// Tests another definition against the filter and writes the result only on a match, so a false
// answer leaves the caller's value untouched. Pairs are tried in stored order: with (5, 10) and
// (5, 20), key 5 gives 10. CollectResults lists both.
bool AppearanceFilter::Apply(const CObjectDefinition* other, uint32_t& result) const {
    if (other == nullptr) return false;
    if (kind_ == kGender) {
        if (other->GetGender() != gender_) return false;
        result = result_;
        return true;
    }
    const uint32_t key =
        other->HasProperty(kPropertyAppearance) ? other->GetProperty(kPropertyAppearance) : other->GetBaseValue();
    for (const auto& [match, value] : pairs_) {
        if (match == key) {
            result = value;
            return true;
        }
    }
    return false;
}

void AppearanceFilter::CollectResults(std::vector<uint32_t>& list) const {
    if (kind_ == kGender) {
        list.push_back(result_);
        return;
    }
    for (const auto& pair : pairs_) list.push_back(pair.second);
}
