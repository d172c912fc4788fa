// CDataRepository: the store of buff records, the timers it keeps and the bar's icons.
#include "game_windows/data_repository.h"

#include <algorithm>

#include "base/log.h"
#include "game_windows/timer_manager.h"

namespace {

/// The art of an icon: the second icon id, else the first, else the type.
int32_t IconArt(int32_t iconIdA, int32_t iconIdB, int32_t typeId) {
    if (iconIdB != 0) return GetBuffIconArt(iconIdB);
    if (iconIdA != 0) return GetBuffIconArt(iconIdA);
    return GetBuffIconArt(typeId);
}

/// The first 100 units of a record text into an icon text.
void CopyText(const DataRecordText& from, std::array<char16_t, kBuffIconTextUnits>& to) {
    std::copy_n(from.begin(), to.size(), to.begin());
}

}  // namespace

void CDataRecord::Clear() {
    typeId = 0;
    iconIdA = 0;
    iconIdB = 0;
    titleCliloc = extraCliloc = descriptionCliloc = -1;
    titleArgs.fill(0xFFFF);
    extraArgs.fill(0xFFFF);
    descriptionArgs.fill(0xFFFF);
    auxValue = 0.0F;
    auxByte = 0;
    flagA = flagB = flagC = false;
    duration = -1;
}

void CDataRepository::MakeIcon(const CDataRecord& record, BuffIconRecord& icon) {
    icon = BuffIconRecord();
    icon.artId = IconArt(record.iconIdA, record.iconIdB, record.typeId);
    icon.duration = record.duration;
    icon.titleCliloc = record.titleCliloc;
    CopyText(record.titleArgs, icon.titleArgs);
    icon.descriptionCliloc = record.descriptionCliloc;
    CopyText(record.descriptionArgs, icon.descriptionArgs);
    icon.masterId = record.typeId;
}

void CDataRepository::MakeIconFromEntry(const DataRepositoryEntry& entry, BuffIconRecord& icon) {
    const int32_t art = IconArt(entry.iconIdA, entry.iconIdB, entry.typeId);
    if (art == -1) return;
    icon.artId = art;
    icon.duration = entry.duration;
    icon.titleCliloc = entry.titleCliloc;
    CopyText(entry.titleArgs, icon.titleArgs);
    icon.descriptionCliloc = entry.descriptionCliloc;
    CopyText(entry.descriptionArgs, icon.descriptionArgs);
    // Filed under the type as a live record's icon is, so that the timer and the next update find it.
    icon.masterId = entry.typeId;
}

void CDataRepository::AddRecord(const CDataRecord& record) {
    if (!IsBuffType(record.typeId)) return;
    DataRepositoryEntry entry;
    entry.titleCliloc = record.titleCliloc;
    entry.titleArgs = record.titleArgs;
    entry.extraCliloc = record.extraCliloc;
    entry.extraArgs = record.extraArgs;
    entry.descriptionCliloc = record.descriptionCliloc;
    entry.descriptionArgs = record.descriptionArgs;
    entry.auxValue = record.auxValue;
    entry.flagA = record.flagA;
    entry.flagB = record.flagB;
    entry.flagC = record.flagC;
    entry.duration = record.duration;
    entry.typeId = record.typeId;
    entry.masterId = record.masterId;
    entry.iconIdA = record.iconIdA;
    entry.iconIdB = record.iconIdB;
    // A replaced entry moves to the end.
    RemoveRecord(record);
    entries_.push_back(entry);
}

void CDataRepository::RemoveRecord(const CDataRecord& record) {
    if (!IsBuffType(record.typeId)) return;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const DataRepositoryEntry& entry) { return entry.typeId == record.typeId; });
    if (found != entries_.end()) entries_.erase(found);
}

bool CDataRepository::HasRecordOfType(int32_t typeId) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const DataRepositoryEntry& entry) { return entry.typeId == typeId; });
}

void CDataRepository::UpdateFromServer(const CDataRecord& record, int32_t action, int32_t /*count*/) {
    // The icon the stored buff of this type made, if any: a removal names only the type, and an update may
    // bring another art.
    BuffIconRecord icon;
    MakeIcon(record, icon);
    BuffIconRecord previous;
    for (const DataRepositoryEntry& entry : entries_)
        if (entry.typeId == record.typeId) MakeIconFromEntry(entry, previous);
    if (action == kDataActionRemove && previous.artId != -1) icon = previous;
    // 1.-2. The store, for buff types only.
    if (action == kDataActionAdd) AddRecord(record);
    if (action == kDataActionRemove) RemoveRecord(record);
    if (!IsBuffType(record.typeId)) return;
    // 3. A buff without an art is stored but gets neither icon nor timer.
    CBuffIconsGump* bar = GetBuffIconsGump();
    if (icon.artId == -1) {
        // An update to a buff without an art leaves no icon of the buff's earlier art behind.
        if (action == kDataActionAdd && bar != nullptr && previous.artId != -1) bar->RemoveIcon(previous);
        return;
    }
    CTimerManager& timers = GetTimerManager();
    if (action == kDataActionAdd) {
        // 4. The timer first, then the icon.
        const bool timerExists = timers.DoesTimerExist(icon.masterId);
        if (record.duration > 0 && !timerExists) {
            const CTimer timer(1, record.duration, icon.masterId);
            icon.timerId = timers.AddTimer(timer);
            LogPrint("CDataRepository::UpdateFromServer - creating timer for master id %d with timeleft = %f for "
                     "timer id = %d\n",
                     icon.masterId, timer.GetTimeLeft(), icon.timerId);
        } else if (record.duration > 0) {
            timers.RestartTimer(timers.FindTimerByMaster(icon.masterId), record.duration);
        } else if (timerExists) {
            timers.RemoveTimer(timers.FindTimerByMaster(icon.masterId));
        }
        if (bar != nullptr && previous.artId != -1 && previous.artId != icon.artId) bar->RemoveIcon(previous);
        if (bar != nullptr) {
            if (bar->HasIcon(icon)) {
                LogPrint("CDataRepository::UpdateFromServer - UpdateAdd update icon for master id  = %d\n",
                         icon.masterId);
                bar->UpdateIcon(icon);
            } else {
                LogPrint("CDataRepository::UpdateFromServer - UpdateAdd add icon for master id  = %d\n",
                         icon.masterId);
                bar->AddIcon(icon, false);
            }
        }
    } else if (action == kDataActionRemove) {
        // 5. The icon, then the timer.
        LogPrint("CDataRepository::UpdateFromServer - UpdateRemove icon for master id  = %d, gumpid = %d\n",
                 icon.masterId, icon.artId);
        if (bar != nullptr) bar->RemoveIcon(icon);
        const int32_t timerId = timers.FindTimerByMaster(icon.masterId);
        if (timerId != -1) {
            LogPrint("CDataRepository::UpdateFromServer - UpdateRemove removing timer id  = %d\n", timerId);
            timers.RemoveTimer(timerId);
        } else {
            LogPrint("CDataRepository::UpdateFromServer - UpdateRemove could not find timer for master id  = %d\n",
                     icon.masterId);
        }
    }
    // 6. The bar lays itself out again.
    if (bar != nullptr) bar->Relayout();
}

void CDataRepository::RebuildBuffBar() {
    CBuffIconsGump* bar = GetBuffIconsGump();
    if (bar == nullptr) return;
    bar->ClearIcons();
    bar->BeginBatch();
    for (const DataRepositoryEntry& entry : entries_) {
        BuffIconRecord icon;
        MakeIconFromEntry(entry, icon);
        if (icon.artId != -1) bar->AddIcon(icon, true);
    }
    bar->EndBatch();
    bar->Relayout();
}

void CDataRepository::ClearAll() {
    if (CBuffIconsGump* bar = GetBuffIconsGump()) bar->ClearIcons();
    entries_.clear();
}

CDataRepository& GetDataRepository() {
    static CDataRepository repository;
    return repository;
}
