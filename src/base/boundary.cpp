// The boundary tables' registry, and the refusal of a second owner.
#include "base/boundary.h"

#include "base/base_boundary.h"
#include "base/log.h"

namespace {

// Program lifetime: never destroyed, so that a clean-up at exit may still call up.
std::vector<BoundaryTable*>& Registry() {
    static auto* tables = new std::vector<BoundaryTable*>();
    return *tables;
}

}  // namespace

BoundaryTable::BoundaryTable(const char* name) : name_(name) { Registry().push_back(this); }

void BoundaryTable::Reset() {
    for (BoundarySlotBase* slot : slots_)
        slot->Reset();
}

const std::vector<BoundaryTable*>& AllBoundaryTables() { return Registry(); }

BaseBoundary& GetBaseBoundary() {
    static auto* table = new BaseBoundary();
    return *table;
}

void ResetAllBoundaries() {
    for (BoundaryTable* table : Registry())
        table->Reset();
}

std::vector<std::string> UnclaimedBoundarySlots() {
    std::vector<std::string> unclaimed;
    for (const BoundaryTable* table : Registry()) {
        for (const BoundarySlotBase* slot : table->Slots()) {
            for (const std::string& part : slot->Unclaimed()) {
                std::string name = std::string(table->Name()) + "." + slot->Name();
                if (!part.empty()) name += "[" + part + "]";
                unclaimed.push_back(std::move(name));
            }
        }
    }
    return unclaimed;
}

BoundarySlotBase::BoundarySlotBase(BoundaryTable* table, const char* name) : table_(table), name_(name) {
    table->slots_.push_back(this);
}

bool BoundarySlotBase::TakeOwnership(const char*& held, const char* owner, const char* part) const {
    // A test's recorder gives way to the wiring a test runs after it; any other holder keeps its slot.
    if (held != nullptr && !IsSameClaim(held, kStandInOwner)) {
        LogRefusal(owner, held, part);
        return false;
    }
    held = owner != nullptr ? owner : "(unnamed)";
    return true;
}

void BoundarySlotBase::LogRefusal(const char* owner, const char* held, const char* part) const {
    const bool keyed = part != nullptr;
    LogError("%s.%s%s%s%s: %s wants the slot that %s holds; kept %s's", table_->Name(), name_,
             keyed ? "[" : "", keyed ? part : "", keyed ? "]" : "", owner != nullptr ? owner : "(unnamed)",
             held, held);
}
