// CDataRecord and CDataRepository: the buff records the server sends in 0xDF, kept one per buff type so
// that the buff bar can be rebuilt whenever it opens, with each buff's timer and icon kept in step.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game_windows/buff_icons_gump.h"

/// Units of a record's texts (100 and the terminator).
inline constexpr size_t kDataRecordTextUnits = 101;
/// Buff types are 1001-1194; other records are ignored here.
inline constexpr int32_t kFirstBuffType = 1001;
inline constexpr int32_t kLastBuffType = 1194;
/// `UpdateFromServer` actions.
inline constexpr int32_t kDataActionAdd = 0;
inline constexpr int32_t kDataActionRemove = 1;

using DataRecordText = std::array<char16_t, kDataRecordTextUnits>;

/// One record as the packet handler passes it.
struct CDataRecord {
    int32_t masterId = 0;
    int32_t typeId = 0;
    int32_t iconIdA = 0;
    int32_t iconIdB = 0;
    int32_t titleCliloc = -1;
    DataRecordText titleArgs{};
    int32_t extraCliloc = -1;
    DataRecordText extraArgs{};
    int32_t descriptionCliloc = -1;
    DataRecordText descriptionArgs{};
    float auxValue = 0.0F;
    int32_t auxByte = 0;
    bool flagA = false;
    bool flagB = false;
    bool flagC = false;
    int32_t duration = -1;

    /// Everything to its empty value (texts 0xFFFF, cliloc numbers -1, duration -1) except `masterId`.
    void Clear();
};

/// One stored buff. Besides the documented fields it keeps the two icon ids, so that an icon rebuilt from
/// the store is the icon the live record made.
struct DataRepositoryEntry {
    int32_t titleCliloc = -1;
    DataRecordText titleArgs{};
    int32_t extraCliloc = -1;
    DataRecordText extraArgs{};
    int32_t descriptionCliloc = -1;
    DataRecordText descriptionArgs{};
    float auxValue = 0.0F;
    bool flagA = false;
    bool flagB = false;
    bool flagC = false;
    int32_t duration = -1;
    int32_t typeId = 0;
    int32_t masterId = 0;
    int32_t iconIdA = 0;
    int32_t iconIdB = 0;
};

// One instance for the whole run, emptied at logout. Records are applied in three steps in a fixed order:
// the store, the buff's timer (filed under the buff type), the bar's icon when the bar is open. Main
// thread only.
class CDataRepository {
public:
    /// Applies one record: action 0 adds or updates, 1 removes; the count is accepted and not used.
    void UpdateFromServer(const CDataRecord& record, int32_t action, int32_t count);
    void AddRecord(const CDataRecord& record);
    void RemoveRecord(const CDataRecord& record);
    /// Whether a stored entry has the type. The client never calls it: the buff bar rebuilds from every
    /// stored entry and asks for none by type.
    bool HasRecordOfType(int32_t typeId) const;
    /// The icon of a received record: art by `iconIdB`, else `iconIdA`, else the type; filed under the type.
    static void MakeIcon(const CDataRecord& record, BuffIconRecord& icon);
    /// The icon of a stored entry, made as `MakeIcon` makes it.
    static void MakeIconFromEntry(const DataRepositoryEntry& entry, BuffIconRecord& icon);
    /// The open bar shows one icon per stored buff, in arrival order.
    void RebuildBuffBar();
    /// Forgets every stored buff (and the open bar's icons).
    void ClearAll();

    const std::vector<DataRepositoryEntry>& Entries() const { return entries_; }

private:
    std::vector<DataRepositoryEntry> entries_;
};

/// The one repository of the program.
CDataRepository& GetDataRepository();

inline bool IsBuffType(int32_t typeId) { return typeId >= kFirstBuffType && typeId <= kLastBuffType; }
