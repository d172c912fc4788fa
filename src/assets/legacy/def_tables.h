// The alias tables: ".def" text files that map an id without usable data to substitute ids and a hue.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

// Each file maps an identifier (art id, gump art, body, action, sound, land tile) to a list of
// substitutes and a hue. A drawer or player asks the table of its kind whether it holds an id (`Contains`,
// which a subclass may narrow), then picks a substitute (`PickRandomAlias`) and takes the hue
// (`LookupHue`). Lines: "id {alias, alias, ...} hue # comment". Main thread only.

/// The value stored for one id: the substitutes in file order (duplicates kept, possibly none) and the
/// hue as written.
struct DefAliasEntry {
    std::vector<uint16_t> aliases;
    int32_t hue = 0;
    bool operator==(const DefAliasEntry&) const = default;
};

/// Parses one line (a trailing newline counts as white space; the line ends at its first NUL). True for
/// an accepted entry line, with its id and entry; false for a comment, a blank or a malformed line.
bool ParseDefLine(std::string_view line, uint16_t* id, DefAliasEntry* entry);

class ArtTable {
public:
    ArtTable() = default;
    /// Builds the table and loads the file through the base operations (see `Load`).
    explicit ArtTable(const char* path);
    virtual ~ArtTable() = default;
    ArtTable(const ArtTable&) = delete;
    ArtTable& operator=(const ArtTable&) = delete;

    /// Reads the file (a client path) in pieces of at most 254 characters; each accepted line is stored
    /// unless `Contains` already answers true for its id, so the first accepted line of an id wins. A file
    /// that cannot be opened leaves the table as it is.
    virtual void Load(const char* path);
    virtual bool Contains(uint16_t id) const;
    /// Sets the id's entry to a copy of `entry`.
    virtual void Store(uint16_t id, const DefAliasEntry& entry);

    /// A substitute for the id, or the id itself when `Contains` says no or the list is empty: the
    /// calling thread's generator (base/std_random.h) is seeded with `seed` and drawn once, and the
    /// draw modulo the list length picks the alias. Seed 0 always draws 38.
    uint16_t PickRandomAlias(uint16_t id, uint32_t seed) const;
    /// The stored hue of an id the map holds (0 for any other); no subclass test applies.
    int32_t LookupHue(uint16_t id) const;
    /// The stored entry of an id the map holds; null for any other.
    const DefAliasEntry* GetEntry(uint16_t id) const;
    size_t Size() const { return entries_.size(); }

protected:
    /// The loading loop with an explicit choice of test and store (constructor loads use the base ones).
    void LoadWith(const char* path, bool useOverrides);

private:
    std::unordered_map<uint16_t, DefAliasEntry> entries_;
};

/// The art table: stores only ids that have no art record, and after loading clears the partial-hue flag
/// of item graphics whose alias lacks it.
class ArtTable_TileArt : public ArtTable {
public:
    void Load(const char* path) override;
    void Store(uint16_t id, const DefAliasEntry& entry) override;
};

/// The sound table: stores only sounds whose record exists and is not playable.
class ArtTable_Sound : public ArtTable {
public:
    void Store(uint16_t id, const DefAliasEntry& entry) override;
};

/// The body tables: a body below 2048 that an available animation file set supplies is not aliased,
/// although its entry may be stored.
class ArtTable_Body : public ArtTable {
public:
    explicit ArtTable_Body(const char* path) : ArtTable(path) {}
    bool Contains(uint16_t id) const override;
};

/// The ten tables in slot (and load) order; each null until built.
struct DefTableSlots {
    ArtTable_Sound* sound = nullptr;
    ArtTable* gump = nullptr;
    ArtTable* anim1 = nullptr;
    ArtTable* anim2 = nullptr;
    ArtTable* anim3 = nullptr;
    ArtTable* anim4 = nullptr;
    ArtTable_TileArt* art = nullptr;
    ArtTable* texterr = nullptr;
    ArtTable_Body* body = nullptr;
    ArtTable_Body* corpse = nullptr;
};
extern DefTableSlots DefTables;

// What the art table asks of the renderer (art records) and the world model (item flags) goes through
// assets/assets_boundary.h.

/// Builds the ten tables in slot order from the data folder's files; true when all were built.
bool LoadDefTables();
/// Destroys every table and clears the slots.
void DestroyDefTables();

/// The body table ("body.def"): true when it aliases the body, with the alias picked by seed 0.
bool LookupBodyAlias(uint32_t body, uint32_t* alias);
