// The world's object lists (objects, ground, lights, foliage, multi components, mobiles), lookup by
// serial, the death table and the overhead texts that wait for their object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "world/fwd.h"

// Doubly linked lists through the objects' own links. New members go to the head of each list, except
// that an object placed on the ground joins the ground list at its tail. Every link and unlink keeps a
// membership byte on the object, so leaving a list is safe in any state, and the object list also keeps
// the set of its members, so that a walk can tell whether an object it saw is still there without
// touching the object. Main thread only; the lists live as long as the program.

extern CItem* ObjectListHead;
extern CItem* ObjectListTail;
extern CObj* GroundListHead;
extern CObj* GroundListTail;
/// The light-source list, walked by the lighting pass.
extern CObj* LightSourceList;
extern CObj* LightSourceListTail;
extern CObj* FoliageListHead;
extern CObj* FoliageListTail;
extern CObj* ComponentListHead;
extern CObj* ComponentListTail;
extern CMobile* MobileListHead;
/// The placement ghosts.
extern CPreviewObj* PreviewListHead;

/// Empties every list without touching the objects (start-up).
void ResetWorldLists();

void LinkObjectList(CItem* item);
void UnlinkObjectList(CItem* item);
/// True while the address is a member of the object list; the object is not read.
bool IsInObjectList(const void* item);
/// The object list's members.
size_t GetObjectListCount();

/// Links at the ground list's tail.
void LinkGroundList(CObj* object);
void UnlinkGroundList(CObj* object);
void LinkLightList(CObj* object);
void UnlinkLightList(CObj* object);
void LinkFoliageList(CObj* object);
void UnlinkFoliageList(CObj* object);
void LinkComponentList(CObj* object);
void UnlinkComponentList(CObj* object);
void LinkMobileList(CMobile* mobile);
void UnlinkMobileList(CMobile* mobile);

/// The player when its serial matches, else the object nearest the object list's head with the serial;
/// null when none. An index by serial answers as that walk would, without walking.
CItem* FindObjBySerial(uint32_t serial);
/// The mobile (the player too) with the serial; null for serial 0, an unknown serial or an item.
CMobile* FindMobileBySerial(uint32_t serial);
/// The walk itself: the first member from the object list's head with the serial (tests check the index
/// against it).
CItem* FindObjBySerialByWalk(uint32_t serial);
/// Gives an item a new serial; the index follows. Every change of a serial goes through here.
void SetItemSerial(CItem* item, uint32_t serial);

/// After a tile-data update changed the light or animation bits: every object leaves the light list (its
/// lit area redrawn) and the animated list, then the ground list's objects join them again by their new
/// tile data.
void RebuildLightAndAnimatedLists();

// ---- Death table ----

struct DeathRecord {
    uint32_t corpseSerial = 0;
    uint32_t mobileSerial = 0;  ///< with bit 0x80000000
    uint32_t direction = 0;
    uint32_t action = 0;
};
/// Adds a record unless its corpse serial is already in the table.
void AddDeathRecord(const DeathRecord& record);
/// Yes when any record has the corpse serial or the mobile serial.
bool IsInDeathTable(uint32_t corpseSerial, uint32_t mobileSerial);
/// The object whose serial is the corpse serial of the first record with the mobile serial, or null.
CItem* FindCorpseOfDead(uint32_t mobileSerial);
/// Removes the records whose corpse serial equals a non-zero `corpseSerial` or whose mobile serial
/// equals a non-zero `mobileSerial`.
void RemoveDeathRecords(uint32_t corpseSerial, uint32_t mobileSerial);
const std::vector<DeathRecord>& GetDeathTable();
void ClearDeathTable();

// ---- Overhead texts waiting for their object ----

/// An overhead text that an object carried when it was replaced, or that came before its object.
struct PendingOverheadText {
    uint32_t serial = 0;
    bool unicode = false;
    std::string text;         ///< 8-bit text
    std::u16string wideText;  ///< UTF-16 text
    uint16_t font = 0;
    uint16_t hue = 0;
    uint32_t createdTime = 0;  ///< the two time values of the text gump
    uint32_t lifetime = 0;
    uint8_t age = 0;  ///< game-clock seconds it has waited
};
void AddPendingOverheadText(const PendingOverheadText& text);
/// Every record one second older; records that reach `maxAge` are dropped.
void AgePendingOverheadTexts(uint8_t maxAge);
/// Shows every pending text with the object's serial on it again, with the journal muted, and removes
/// those records.
void ShowPendingOverheadTexts(CItem& object);
size_t GetPendingOverheadTextCount();
void ClearPendingOverheadTexts();
