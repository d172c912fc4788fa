// The body type table ("mobtypes.txt"): the animation family and flag bits of each body number below 2048.
#pragma once

#include <cstdint>

/// The animation families, as "mobtypes.txt" names them.
enum MobType : int32_t {
    kMobMonster = 0,
    kMobSeaMonster = 1,
    kMobAnimal = 2,
    kMobHuman = 3,
    kMobEquipment = 4,
};

/// One body's entry; the type and flags count only when the body is listed.
struct MobTypeEntry {
    uint8_t listed = 0;  ///< 1 when "mobtypes.txt" names the body
    int32_t type = 0;
    uint32_t flags = 0;
};

/// Bodies 0-2047. Every query reads a body below 0 or above 2047 as body 0. Filled once at start-up on
/// the main thread and only read afterwards.
class CMobTypeTable {
public:
    static constexpr int32_t kBodyCount = 2048;

    /// Reads "mobtypes.txt" through the file manager's search paths: lines of a decimal body (1-2047), a
    /// family keyword (matched by its first letter, ignoring case) and hexadecimal flags; "#" starts a
    /// comment; other lines are skipped; a later line for a body wins. False, with the table unchanged,
    /// when the file does not open.
    bool Load();

    const MobTypeEntry& Entry(int32_t body) const;

    /// The family of a listed body; kMobEquipment for an unlisted one.
    int32_t GetType(int32_t body) const;
    bool IsHuman(int32_t body) const;
    bool IsAnimal(int32_t body) const;
    bool IsMonster(int32_t body) const;
    bool IsSeaMonster(int32_t body) const;

    bool HasFlag1(int32_t body) const;
    bool HasFlag2(int32_t body) const;
    bool HasFlag4(int32_t body) const;
    /// Reads as clear while the `FlyingAnimations` option is off.
    bool HasFlag8(int32_t body) const;
    bool HasFlag20(int32_t body) const;
    bool HasFlag40(int32_t body) const;
    bool HasFlag80(int32_t body) const;
    bool HasFlag100(int32_t body) const;
    bool HasFlag200(int32_t body) const;
    bool HasFlag400(int32_t body) const;
    bool HasFlag2000(int32_t body) const;
    bool HasFlag4000(int32_t body) const;
    bool HasFlag10000(int32_t body) const;

    /// True below body 400, for a listed ANIMAL or MONSTER body, else for a listed body with 0x2000.
    bool CheckFlag2000Rule(int32_t body) const;
    /// True for a listed HUMAN body, for an EQUIPMENT body (an unlisted body counts as EQUIPMENT, as
    /// `GetType` answers) and for a listed body with 0x1000.
    bool CheckFlag1000Rule(int32_t body) const;

    // The client never calls these: its animation choice and drawing read none of these flags and rules,
    // and nothing shows a family by its keyword.
    /// A listed body of type EQUIPMENT, or an unlisted body when `unlistedCounts` is set.
    bool IsEquipment(int32_t body, bool unlistedCounts) const;
    bool HasFlag10(int32_t body) const;
    bool HasFlag8000(int32_t body) const;
    /// 0x10000 or 0x20000.
    bool HasFlag30000(int32_t body) const;
    /// False for a listed ANIMAL or SEA_MONSTER body; otherwise listed and 0x800 clear.
    bool CheckFlag800Rule(int32_t body) const;
    /// 22 for a listed MONSTER body, 13 for a listed ANIMAL body, 35 for every other body.
    int32_t GetActionCount(int32_t body) const;
    /// The keyword of a family ("MONSTER" ... "EQUIPMENT"); "" for any other value.
    static const char* GetTypeName(int32_t type);

private:
    bool Listed(int32_t body) const { return Entry(body).listed != 0; }
    bool ListedWithFlag(int32_t body, uint32_t flag) const;

    MobTypeEntry entries_[kBodyCount];
};

/// The one table, created on first use with every body unlisted; it does not read the file.
CMobTypeTable& GetMobileTypeTable();
/// Start-up: `CMobTypeTable::Load` on the one table.
void LoadMobileTypes();
