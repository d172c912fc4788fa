// Calls up a floor: one table per boundary, whose slots start as do-nothing functions (or a documented
// default) and are each claimed once, by one named owner, when the frame wires the program at start-up.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// A lower floor never includes a higher one's headers. Where it must reach one (the world closing the windows
// of an item, the net showing the front end's box), it calls a slot of its own floor's table, which the
// frame's wiring file fills at start-up. So no caller tests for null: an unclaimed slot does nothing and
// answers false, 0 or null (or the default its table documents). A second claim is refused and logged
// with both owners' names, as the test shard's rule book refuses a second owner of a packet. An event that
// several windows hear is a list each of them joins, or a dispatch keyed by kind, never a chain of wrappers.
// Tests reset a table and stand their recorders in. Tables are made on first use and live for the whole
// program; main thread only.

class UpcallSlot;

/// One boundary's table. It registers itself when made; its slots register with it in declaration order.
class UpcallTable {
public:
    explicit UpcallTable(const char* name);
    UpcallTable(const UpcallTable&) = delete;
    UpcallTable& operator=(const UpcallTable&) = delete;

    /// The boundary's name, as logs and the ownership test print it ("world", "net").
    const char* Name() const { return name_; }
    const std::vector<UpcallSlot*>& Slots() const { return slots_; }
    /// Every slot back to its default, without owners (tests).
    void Reset();

protected:
    ~UpcallTable() = default;

private:
    friend class UpcallSlot;
    const char* name_;
    std::vector<UpcallSlot*> slots_;
};

/// Every table made so far, in the order they were made.
const std::vector<UpcallTable*>& AllUpcallTables();
/// What no owner claimed in any table made so far, as "table.slot" (a keyed slot adds "[kind]"); empty
/// when every slot has its owner.
std::vector<std::string> UnclaimedUpcalls();

/// The owner name a test's stand-in holds a slot under.
inline constexpr const char* kStandInOwner = "test stand-in";

/// What every kind of slot shares: its name, its table, and who claimed it.
class UpcallSlot {
public:
    UpcallSlot(const UpcallSlot&) = delete;
    UpcallSlot& operator=(const UpcallSlot&) = delete;

    const char* Name() const { return name_; }
    const UpcallTable& Table() const { return *table_; }
    /// The parts no owner claimed: "" for a plain slot or an empty list, the kind's name for a keyed slot.
    virtual std::vector<std::string> Unclaimed() const = 0;
    /// Back to the default, without owners.
    virtual void Reset() = 0;

protected:
    UpcallSlot(UpcallTable* table, const char* name);
    ~UpcallSlot() = default;
    /// Gives `held` to `owner` when nobody holds it; otherwise logs both owners and refuses.
    bool TakeOwnership(const char*& held, const char* owner, const char* part) const;
    /// Logs that `owner` wanted what `held` holds (`part`: a kind's name, or null).
    void LogRefusal(const char* owner, const char* held, const char* part) const;

private:
    UpcallTable* table_;
    const char* name_;
};

namespace UpcallInternal {
/// The default of a slot without a documented one: does nothing, answers false, 0 or null.
template <typename R, typename... A>
R Nothing(A...) {
    if constexpr (!std::is_void_v<R>) return R{};
}
}  // namespace UpcallInternal

template <typename Signature>
class Upcall;

/// A slot with one owner.
template <typename R, typename... A>
class Upcall<R(A...)> final : public UpcallSlot {
public:
    using Fn = R (*)(A...);

    /// A slot whose default does nothing.
    Upcall(UpcallTable* table, const char* name) : Upcall(table, name, &UpcallInternal::Nothing<R, A...>) {}
    /// A slot with a documented default.
    Upcall(UpcallTable* table, const char* name, Fn fallback)
        : UpcallSlot(table, name), fn_(fallback), fallback_(fallback) {}

    R operator()(A... args) const { return fn_(std::forward<A>(args)...); }

    /// The wiring's claim; false (and a logged line naming both owners) when the slot has an owner already.
    bool Claim(Fn fn, const char* owner) {
        if (fn == nullptr || !TakeOwnership(owner_, owner, nullptr)) return false;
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
class UpcallList;

/// An event that several parties hear: each joins once, under its own name, and hears it in the order
/// they joined. An empty list does nothing.
template <typename... A>
class UpcallList<void(A...)> final : public UpcallSlot {
public:
    using Fn = void (*)(A...);

    UpcallList(UpcallTable* table, const char* name) : UpcallSlot(table, name) {}

    void operator()(A... args) const {
        // By index: a party may join while the event runs (it hears the next one).
        const size_t count = members_.size();
        for (size_t i = 0; i < count; ++i) members_[i].fn(args...);
    }

    /// Adds a party; false (and a logged line) when that party, or that function, has joined already.
    bool Join(Fn fn, const char* owner) {
        if (fn == nullptr || owner == nullptr) return false;
        for (const Member& member : members_) {
            if (member.fn == fn || std::string_view(member.owner) == std::string_view(owner)) {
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
        for (const Member& member : members_) names.push_back(member.owner);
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
class UpcallByKind;

/// A dispatch keyed by kind (an enum whose values run from 0 to N - 1): each kind has its own owner and
/// its own default. A kind outside the range does nothing.
template <typename Kind, size_t N, typename R, typename... A>
class UpcallByKind<Kind, N, R(A...)> final : public UpcallSlot {
public:
    using Fn = R (*)(A...);

    /// `kindNames` name the kinds in logs and in the ownership test.
    UpcallByKind(UpcallTable* table, const char* name, const std::array<const char*, N>& kindNames)
        : UpcallSlot(table, name), kindNames_(kindNames) {
        Reset();
    }

    R operator()(Kind kind, A... args) const {
        const size_t index = static_cast<size_t>(kind);
        if (index >= N) return UpcallInternal::Nothing<R, A...>(args...);
        return entries_[index].fn(std::forward<A>(args)...);
    }

    /// The wiring's claim of one kind; false (and a logged line) when the kind has an owner already.
    bool Claim(Kind kind, Fn fn, const char* owner) {
        const size_t index = static_cast<size_t>(kind);
        if (index >= N || fn == nullptr) return false;
        if (!TakeOwnership(entries_[index].owner, owner, kindNames_[index])) return false;
        entries_[index].fn = fn;
        return true;
    }
    /// A test's recorder for one kind.
    void StandIn(Kind kind, Fn fn) {
        const size_t index = static_cast<size_t>(kind);
        if (index >= N) return;
        entries_[index] = {fn != nullptr ? fn : &UpcallInternal::Nothing<R, A...>, kStandInOwner};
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
        for (Entry& entry : entries_) entry = {&UpcallInternal::Nothing<R, A...>, nullptr};
    }

private:
    struct Entry {
        Fn fn;
        const char* owner;
    };
    std::array<const char*, N> kindNames_;
    std::array<Entry, N> entries_{};
};
