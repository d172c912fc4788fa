// A floor's boundary: the one table of slots through which it calls what it may not include (the floors
// above it) or what the frame hands it at start-up; each slot starts as a do-nothing function (or a
// documented default) and is claimed once, by one named owner, when the frame wires the program.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A lower floor never includes a higher one's headers. Where it must reach one (the world closing the windows
// of an item, the net showing the front end's box), it calls a slot of its own floor's boundary table, which
// the frame's wiring file (frame/boundary_wiring.cpp) fills at start-up. So no caller tests for null: an
// unclaimed slot does nothing and answers false, 0 or null (or the default its table documents). A second
// claim is refused and logged with both owners' names, as the test shard's rule book refuses a second owner
// of a packet (only a test's stand-in gives way to a claim, as the last thing a test set up holds). An event
// that several windows hear is a list each of them joins, or a dispatch keyed by kind, never a chain of
// wrappers. Tests reset the tables and stand their recorders in. Tables are made on first use and live for
// the whole program; main thread only.

class BoundarySlotBase;

/// One boundary's table. It registers itself when made; its slots register with it in declaration order.
class BoundaryTable {
public:
    explicit BoundaryTable(const char* name);
    BoundaryTable(const BoundaryTable&) = delete;
    BoundaryTable& operator=(const BoundaryTable&) = delete;

    /// The boundary's name, as logs and the ownership test print it ("world", "net").
    const char* Name() const { return name_; }
    const std::vector<BoundarySlotBase*>& Slots() const { return slots_; }
    /// Every slot back to its default, without owners (tests).
    void Reset();

protected:
    ~BoundaryTable() = default;

private:
    friend class BoundarySlotBase;
    const char* name_;
    std::vector<BoundarySlotBase*> slots_;
};

// Serves tests: the ownership test walks the tables and asks what no owner claimed, and fixtures put every
// table back to its defaults between tests.
/// Every table made so far, in the order they were made.
const std::vector<BoundaryTable*>& AllBoundaryTables();
/// Every table made so far back to its defaults, without owners.
void ResetAllBoundaries();
/// What no owner claimed in any table made so far, as "table.slot" (a keyed slot adds "[kind]"); empty
/// when every slot has its owner.
std::vector<std::string> UnclaimedBoundarySlots();

/// The owner name a test's stand-in holds a slot under.
inline constexpr const char* kStandInOwner = "test stand-in";

/// What every kind of slot shares: its name, its table, and who claimed it.
class BoundarySlotBase {
public:
    BoundarySlotBase(const BoundarySlotBase&) = delete;
    BoundarySlotBase& operator=(const BoundarySlotBase&) = delete;

    const char* Name() const { return name_; }
    const BoundaryTable& Table() const { return *table_; }
    /// The parts no owner claimed: "" for a plain slot or an empty list, the kind's name for a keyed slot.
    virtual std::vector<std::string> Unclaimed() const = 0;
    /// Back to the default, without owners.
    virtual void Reset() = 0;

protected:
    BoundarySlotBase(BoundaryTable* table, const char* name);
    ~BoundarySlotBase() = default;
    /// Gives `held` to `owner` when nobody holds it; otherwise logs both owners and refuses.
    bool TakeOwnership(const char*& held, const char* owner, const char* part) const;
    /// Logs that `owner` wanted what `held` holds (`part`: a kind's name, or null).
    void LogRefusal(const char* owner, const char* held, const char* part) const;
    /// Whether a holder and a claimant are the same owner (by name).
    static bool IsSameClaim(const char* held, const char* owner) {
        return held != nullptr && owner != nullptr && std::string_view(held) == std::string_view(owner);
    }

private:
    BoundaryTable* table_;
    const char* name_;
};

namespace BoundaryInternal {
/// The default of a slot without a documented one: does nothing, answers false, 0 or null.
template <typename R, typename... A>
R Nothing(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
}
}  // namespace BoundaryInternal

template <typename Signature>
class BoundarySlot;

/// A slot with one owner.
template <typename R, typename... A>
class BoundarySlot<R(A...)> final : public BoundarySlotBase {
public:
    using Fn = R (*)(A...);

    /// A slot whose default does nothing.
    BoundarySlot(BoundaryTable* table, const char* name)
        : BoundarySlot(table, name, &BoundaryInternal::Nothing<R, A...>) {}
    /// A slot with a documented default.
    BoundarySlot(BoundaryTable* table, const char* name, Fn fallback)
        : BoundarySlotBase(table, name), fn_(fallback), fallback_(fallback) {}

    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

    /// The wiring's claim; false (and a logged line naming both owners) when another owner, or another
    /// function, holds the slot. The same claim made again changes nothing.
    bool Claim(Fn fn, const char* owner) {
        if (fn == nullptr) return false;
        if (IsSameClaim(owner_, owner) && fn == fn_) return true;
        if (!TakeOwnership(owner_, owner, nullptr)) return false;
        fn_ = fn;
        return true;
    }
    /// A test's recorder in place of whatever holds the slot (null: the default).
    void StandIn(Fn fn) {
        fn_ = fn != nullptr ? fn : fallback_;
        owner_ = kStandInOwner;
    }
    /// The owner's name, null while unclaimed.
    const char* Owner() const { return owner_; }

    std::vector<std::string> Unclaimed() const override {
        return owner_ != nullptr ? std::vector<std::string>{} : std::vector<std::string>{""};
    }
    void Reset() override {
        fn_ = fallback_;
        owner_ = nullptr;
    }

private:
    Fn fn_;
    Fn fallback_;
    const char* owner_ = nullptr;
};

template <typename Signature>
class BoundaryList;

/// An event that several parties hear: each joins once, under its own name, and hears it in the order
/// they joined. An empty list does nothing.
template <typename... A>
class BoundaryList<void(A...)> final : public BoundarySlotBase {
public:
    using Fn = void (*)(A...);

    BoundaryList(BoundaryTable* table, const char* name) : BoundarySlotBase(table, name) {}

    void operator()(A... args) const {
        // By index: a party may join while the event runs (it hears the next one).
        const size_t count = members_.size();
        for (size_t i = 0; i < count; ++i)
            members_[i].fn(args...);
    }

    /// Adds a party; false (and a logged line) when that party joined with another function, or that
    /// function under another party. The same party joining again with the same function changes nothing.
    bool Join(Fn fn, const char* owner) {
        if (fn == nullptr || owner == nullptr) return false;
        for (const Member& member : members_) {
            const bool sameParty = IsSameClaim(member.owner, owner);
            if (sameParty && member.fn == fn) return true;
            if (member.fn == fn || sameParty) {
                LogRefusal(owner, member.owner, nullptr);
                return false;
            }
        }
        members_.push_back({fn, owner});
        return true;
    }
    /// A test's recorder as the only party.
    void StandIn(Fn fn) {
        members_.clear();
        if (fn != nullptr) members_.push_back({fn, kStandInOwner});
    }
    /// The parties' names in the order they joined.
    std::vector<const char*> Owners() const {
        std::vector<const char*> names;
        for (const Member& member : members_)
            names.push_back(member.owner);
        return names;
    }

    std::vector<std::string> Unclaimed() const override {
        return members_.empty() ? std::vector<std::string>{""} : std::vector<std::string>{};
    }
    void Reset() override { members_.clear(); }

private:
    struct Member {
        Fn fn;
        const char* owner;
    };
    std::vector<Member> members_;
};

template <typename Kind, size_t N, typename Signature>
class BoundaryByKind;

/// A dispatch keyed by kind (an enum whose values run from 0 to N - 1): each kind has its own owner and
/// its own default. A kind outside the range does nothing.
template <typename Kind, size_t N, typename R, typename... A>
class BoundaryByKind<Kind, N, R(A...)> final : public BoundarySlotBase {
public:
    using Fn = R (*)(A...);

    /// `kindNames` name the kinds in logs and in the ownership test.
    BoundaryByKind(BoundaryTable* table, const char* name, const std::array<const char*, N>& kindNames)
        : BoundarySlotBase(table, name), kindNames_(kindNames) {
        Reset();
    }

    R operator()(Kind kind, A... args) const {
        const size_t index = static_cast<size_t>(kind);
        if (index >= N) return BoundaryInternal::Nothing<R, A...>(args...);
        return entries_[index].fn(std::forward<A>(args)...);
    }

    /// The wiring's claim of one kind; false (and a logged line) when the kind has an owner already.
    bool Claim(Kind kind, Fn fn, const char* owner) {
        const size_t index = static_cast<size_t>(kind);
        if (index >= N || fn == nullptr) return false;
        if (IsSameClaim(entries_[index].owner, owner) && entries_[index].fn == fn) return true;
        if (!TakeOwnership(entries_[index].owner, owner, kindNames_[index])) return false;
        entries_[index].fn = fn;
        return true;
    }
    /// A test's recorder for one kind.
    void StandIn(Kind kind, Fn fn) {
        const size_t index = static_cast<size_t>(kind);
        if (index >= N) return;
        entries_[index] = {fn != nullptr ? fn : &BoundaryInternal::Nothing<R, A...>, kStandInOwner};
    }
    const char* Owner(Kind kind) const {
        const size_t index = static_cast<size_t>(kind);
        return index < N ? entries_[index].owner : nullptr;
    }

    std::vector<std::string> Unclaimed() const override {
        std::vector<std::string> parts;
        for (size_t i = 0; i < N; ++i)
            if (entries_[i].owner == nullptr) parts.emplace_back(kindNames_[i]);
        return parts;
    }
    void Reset() override {
        for (Entry& entry : entries_)
            entry = {&BoundaryInternal::Nothing<R, A...>, nullptr};
    }

private:
    struct Entry {
        Fn fn;
        const char* owner;
    };
    std::array<const char*, N> kindNames_;
    std::array<Entry, N> entries_{};
};
