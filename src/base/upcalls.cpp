// The boundary tables' registry, and the refusal of a second owner.
#include "base/upcalls.h"

#include "base/log.h"

namespace {

// Program lifetime: never destroyed, so that a clean-up at exit may still call up.
std::vector<UpcallTable*>& Registry() {
    // Built on first call, so tables constructed during static initialisation can register
    // whatever order their source files are initialised in.
    static auto* tables = new std::vector<UpcallTable*>();
    return *tables;
}

}  // namespace

UpcallTable::UpcallTable(const char* name) : name_(name) { Registry().push_back(this); }

void UpcallTable::Reset() {
    for (UpcallSlot* slot : slots_) slot->Reset();
}

const std::vector<UpcallTable*>& AllUpcallTables() { return Registry(); }

std::vector<std::string> UnclaimedUpcalls() {
    std::vector<std::string> unclaimed;
    for (const UpcallTable* table : Registry()) {
        for (const UpcallSlot* slot : table->Slots()) {
            // A plain slot reports one empty part and gives "net.Show"; a keyed slot reports kind
            // names and gives "net.Show[Box]".
            for (const std::string& part : slot->Unclaimed()) {
                std::string name = std::string(table->Name()) + "." + slot->Name();
                if (!part.empty()) name += "[" + part + "]";
                unclaimed.push_back(std::move(name));
            }
        }
    }
    return unclaimed;
}

UpcallSlot::UpcallSlot(UpcallTable* table, const char* name) : table_(table), name_(name) {
    // Runs while the derived slot is still unbuilt, so only the address is stored. The table must
    // be constructed before its slots.
    table->slots_.push_back(this);
}

bool UpcallSlot::TakeOwnership(const char*& held, const char* owner, const char* part) const {
    if (held != nullptr) {
        LogRefusal(owner, held, part);
        return false;
    }
    // The pointer is kept, not the text, so the name must outlive the claim. A null owner gets a
    // placeholder, since null would leave the slot looking unclaimed.
    held = owner != nullptr ? owner : "(unnamed)";
    return true;
}

void UpcallSlot::LogRefusal(const char* owner, const char* held, const char* part) const {
    // Without a part the brackets and the part print as empty strings, leaving "table.slot".
    const bool keyed = part != nullptr;
    LogError("%s.%s%s%s%s: %s wants the slot that %s holds; kept %s's", table_->Name(), name_, keyed ? "[" : "",
             keyed ? part : "", keyed ? "]" : "", owner != nullptr ? owner : "(unnamed)", held, held);
}
