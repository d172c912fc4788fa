// The desktop layout: the file's writer and reader, the pending places, the reopen queue and the
// remembered placements.
#include "gumps/desktop_layout.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/little_endian_writer.h"
#include "base/log.h"
#include "base/time_source.h"
#include "gumps/icon_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_seams.h"
#include "gumps/standard_gumps.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/client_state.h"
#include "net/net_boundary.h"
#include "net/user_folders.h"
#include "net/world_requests.h"
#include "platform/file_replace.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"

namespace {

// The single copy of the layout state, shared by the writer, the reader, the pending list and the
// reopen queue. GetDesktopState hands out a reference to it, so a change made through that
// reference is seen by all of them at once.
DesktopState g_desktop;

constexpr uint32_t kReopenIntervalMs = 3000;
// Set on the player's serial in the double-click request that the paperdoll record sends: serial
// 0x00001234 goes out as 0x80001234.
constexpr uint32_t kPaperdollRequestBit = 0x80000000u;
constexpr int32_t kBackpackLayer = 21;
constexpr uint8_t kStatusRequestStats = 4;
constexpr uint8_t kStatusRequestSkills = 5;
// Slots 0 to 5 have a fallback file, desktop.kz1 to desktop.kz6; for a slot outside that range
// nothing is written there.
constexpr int32_t kFallbackSlots = 6;

// Record types.
enum : uint8_t {
    // These values are the type bytes stored in the file, so renumbering one breaks saved layouts.
    // Types 8, 11, 17 and 19 are still read but the writer does not produce them. 18 has no
    // record, and meeting it ends the reading.
    kPaperdoll = 0,
    kStatusBar = 1,
    kJournal = 2,
    kContainer = 3,
    kSkills = 4,
    kSpellbook = 5,
    kClientCfg = 6,
    kFighting = 7,
    kOldSpellIcon = 8,
    kHelp = 9,
    kChat = 10,
    kOldMainWindow = 11,
    kGMChat = 12,
    kMessengerPage = 13,
    kMail = 14,
    kRadar = 15,
    kMainWindow = 16,
    kLongContainer = 17,
    kSkipped = 19,
    kSkillIcon = 20,
    kAbilityIcon = 21,
    kAbilityBook = 22,
    kNewItemProp = 23,
    kSpellIcon = 24,
    kMenuBar = 25,
    kBuffBar = 26,
    kTargetHealthBar = 27,
    kRacialBook = 28,
    kRacialAbilityIcon = 29,
    kShardChat = 30,
};
// The payload after the type byte. The reader must step over exactly this many bytes, or it would
// take the middle of the record for the next type.
constexpr int32_t kSkippedRecordBytes = 24;

// Art numbers of the standard windows the reader opens.
constexpr int32_t kClientCfgArt = 5000;
/// The radar's stored byte: 1 names art 5010 (the small radar), anything else art 5011 (the large one).
constexpr int32_t kSmallRadarArt = 5010;
constexpr int32_t kLargeRadarArt = 5011;
constexpr int32_t kShardChatArt = 1596;
constexpr int32_t kAbilityBookArt = 11010;
constexpr int32_t kRacialBookArt = 11049;

// ---- Little-endian bytes ----

/// Reads inside the file's bytes only: a read past the end gives 0 and clears `ok` for good.
struct ByteSource {
    // A cursor over bytes it does not own; they must outlive it. `pos` never passes `size`, and
    // once `ok` is false every later read fails too, so a caller can read a whole record and test
    // `ok` once at the end.
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
    bool ok = true;
    bool Take(size_t n) {
        // Comparing with the bytes left, rather than adding n to pos, cannot wrap around. The
        // subtraction is sound because pos never exceeds size.
        if (!ok || n > size - pos) {
            ok = false;
            return false;
        }
        pos += n;
        return true;
    }
    // Take has already moved pos, so the value starts at pos - n. Bytes 34 12 with n = 2 give 0x34
    // | 0x12 << 8 = 0x1234. n must be at most 4, or the shift would pass the 32 bits of v.
    uint32_t Le(size_t n) {
        if (!Take(n)) return 0;
        uint32_t v = 0;
        for (size_t i = 0; i < n; ++i)
            v |= static_cast<uint32_t>(data[pos - n + i]) << (8 * i);
        return v;
    }
    uint8_t U8() { return static_cast<uint8_t>(Le(1)); }
    uint16_t U16() { return static_cast<uint16_t>(Le(2)); }
    uint32_t U32() { return Le(4); }
    int32_t I32() { return static_cast<int32_t>(Le(4)); }
};

// 0 stands for no player; the reader tests for it before it sends a request about the player.
uint32_t PlayerSerial() { return g_player != nullptr ? GetPlayerSerial(g_player) : 0; }

/// The serial of the object a window shows: its own note of it, else its owner's.
uint32_t WindowSerial(const CGump* gump) {
    // The result is 0 when the window has neither a serial of its own nor an owner.
    if (gump->ownerSerial != 0 || gump->owner == nullptr) return gump->ownerSerial;
    return GetGumpSeams().objectSerial(gump->owner);
}

// The test for a player is needed: without one PlayerSerial gives 0, and a window with no serial
// would then count as the player's.
bool IsPlayerWindow(const CGump* gump) { return g_player != nullptr && WindowSerial(gump) == PlayerSerial(); }

/// The number of parent links from an object to the top, and whether the top is the player.
int32_t DepthInsidePlayer(const CItem* object) {
    // The player gives 0, an object whose parent is the player 1, and one inside that object 2. A
    // null object, a missing player or a chain that ends elsewhere gives -1.
    int32_t depth = 0;
    for (const CItem* at = object; at != nullptr; at = at->parent) {
        if (g_player != nullptr && at == static_cast<const CItem*>(g_player)) return depth;
        ++depth;
    }
    return -1;
}

// Above 0 leaves out both the player (0) and anything outside (-1).
bool IsInsidePlayer(const CItem* object) { return DepthInsidePlayer(object) > 0; }

// Used for the books and the item property window, whose places are stored as 0 when they lie
// beyond the left or top edge.
int32_t NotNegative(int32_t v) { return v < 0 ? 0 : v; }
// Keeps the low 16 bits and reads them as signed: 0x0000FFF6 becomes -10, and 70000 becomes 4464.
int32_t Low16(int32_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }

/// Where a window stands when shown: a minimised one keeps its place to restore to.
int32_t ShownX(const CGump* gump) { return gump->minimized != 0 ? gump->restoreX : gump->x; }
// Must use the same rule as ShownX, or a minimised window would be saved with one coordinate of
// its small form and one of its full form.
int32_t ShownY(const CGump* gump) { return gump->minimized != 0 ? gump->restoreY : gump->y; }

// The common start of the window records: the type byte and two 4-byte coordinates, 9 bytes in
// all. Records carry no length, so any change here needs the same change in ReadRecord.
void WriteXY(LittleEndianWriter& out, uint8_t type, const CGump* gump) {
    out.U8(type);
    out.I32(ShownX(gump));
    out.I32(ShownY(gump));
}

// 10 bytes: the 9 of WriteXY and a flag stored as exactly 0 or 1, since the reader minimises only
// on 1.
void WriteWindow(LittleEndianWriter& out, uint8_t type, const CGump* gump) {
    WriteXY(out, type, gump);
    out.U8(gump->minimized != 0 ? 1 : 0);
}

// 14 bytes. The sizes are cut to 16 bits, so a width or height must lie between 0 and 65535 to
// come back unchanged.
void WriteSizedWindow(LittleEndianWriter& out, uint8_t type, const CGump* gump) {
    WriteWindow(out, type, gump);
    out.U16(static_cast<uint16_t>(gump->width));
    out.U16(static_cast<uint16_t>(gump->height));
}

// The type byte and six 4-byte values. The last is the open flag, fixed at 1 because this is
// called only for a window found in the list. The state field is not stored, so the reader keeps
// the one it has.
void WritePlacement(LittleEndianWriter& out, uint8_t type, const DesktopPlacement& place) {
    out.U8(type);
    out.I32(place.x);
    out.I32(place.y);
    out.I32(place.width);
    out.I32(place.height);
    out.I32(place.minimized);
    out.I32(1);
}

// Copies the window into the remembered placement, so the place outlives the window. The state
// field is left as it was.
void RememberWindow(DesktopPlacement& place, const CGump* gump) {
    place.x = ShownX(gump);
    place.y = ShownY(gump);
    place.width = gump->width;
    place.height = gump->height;
    place.minimized = gump->minimized != 0 ? 1 : 0;
    place.open = 1;
    place.known = true;
}

/// The messenger's windows share one type test; the page window and the mailbox are told apart by kind,
/// since the dialogs, the message view and the compose window answer it too and are not saved.
constexpr const char* kPageWindowKind = "HTMLGump";
constexpr const char* kMailWindowKind = "MailGump";
// The type test alone is too wide, and the kind name is compared by its text, not by its pointer.
bool IsMessengerWindow(const CGump* gump, const char* kind) {
    return gump->IsHTMLBaseGump() && std::strcmp(gump->kindName, kind) == 0;
}

/// An icon's index: the icon kinds are icon gumps and name their own.
int32_t IconNumber(CGump* gump) {
    // The cast is valid only for these four kinds, so the test must cover every kind that reaches
    // it; any other window gives 0.
    if (gump->IsSkillIconGump() || gump->IsSpellIconGump() || gump->IsAbilityIconGump() ||
        gump->IsRacialAbilityIconGump())
        return static_cast<CIconGump*>(gump)->IconIndex();
    return 0;
}

/// A book's state byte: whether it shows its small picture.
uint8_t BookState(const CGump* gump) { return gump->minimized != 0 ? 1 : 0; }

/// Step 4: the first pass, head to tail, the first matching case of each window.
void WriteTopLevelWindows(LittleEndianWriter& out) {
    // The order of the tests matters, as a window gets at most one record. A paperdoll or status
    // bar that is not the player's fails its own case and goes on to the later ones. Windows that
    // match nothing here, such as containers and books, are left to WriteDepthPass.
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) continue;
        if (gump->IsPaperdollGump() && IsPlayerWindow(gump)) {
            WriteWindow(out, kPaperdoll, gump);
        } else if (gump == MenuBarGump) {
            WriteWindow(out, kMenuBar, gump);
        } else if (gump->IsStatusGump() && IsPlayerWindow(gump)) {
            WriteWindow(out, kStatusBar, gump);
        } else if (gump->IsTextGump()) {
            WriteSizedWindow(out, kJournal, gump);
        } else if (gump->IsSpellIconGump()) {
            WriteXY(out, kSpellIcon, gump);
            // A spell icon stores its index in 4 bytes, the other icons in one; the reader picks
            // the width by the same types.
            out.I32(IconNumber(gump));
        } else if (gump->IsAbilityIconGump() || gump->IsRacialAbilityIconGump() || gump->IsSkillIconGump()) {
            const uint8_t type = gump->IsAbilityIconGump()         ? kAbilityIcon
                                 : gump->IsRacialAbilityIconGump() ? kRacialAbilityIcon
                                                                   : kSkillIcon;
            WriteXY(out, type, gump);
            // One byte holds the index, so it must stay within 0 to 255.
            out.U8(static_cast<uint32_t>(IconNumber(gump)));
        } else if (gump->IsSkillGump()) {
            WriteSizedWindow(out, kSkills, gump);
        } else if (gump->IsOptionsGump()) {
            WriteWindow(out, kClientCfg, gump);
        } else if (gump->IsFightingGump()) {
            WriteWindow(out, kFighting, gump);
        } else if (gump->IsGMChatGump()) {
            // The placement is refreshed first and the record is written from it, so memory and
            // file agree after a save.
            RememberWindow(g_desktop.gmChat, gump);
            WritePlacement(out, kGMChat, g_desktop.gmChat);
        } else if (IsMessengerWindow(gump, kPageWindowKind)) {
            RememberWindow(g_desktop.messengerPage, gump);
            WritePlacement(out, kMessengerPage, g_desktop.messengerPage);
        } else if (IsMessengerWindow(gump, kMailWindowKind)) {
            RememberWindow(g_desktop.mail, gump);
            WritePlacement(out, kMail, g_desktop.mail);
        } else if (gump->IsChatGump()) {
            // Only remembered here. WriteChatAndMainWindow writes the chat record for every save,
            // with or without a chat window, and must therefore run after this pass.
            RememberWindow(g_desktop.chat, gump);
        } else if (gump->IsRadarGump()) {
            WriteXY(out, kRadar, gump);
            out.U8(gump->artId == kSmallRadarArt ? 1 : 0);
        } else if (gump->IsShardChatGump()) {
            WriteSizedWindow(out, kShardChat, gump);
        }
    }
}

/// Step 5: the chat placement and the main window's.
void WriteChatAndMainWindow(LittleEndianWriter& out) {
    const DesktopPlacement& chat = g_desktop.chat;
    out.U8(kChat);
    // Eight values, the fifth a constant 0 that holds its position in the record. Dropping it
    // would shift state and minimised for the reader, which takes them from the sixth and seventh.
    for (int32_t v : {chat.x, chat.y, chat.width, chat.height, 0, chat.state, chat.minimized, chat.open})
        out.I32(v);
    const MainWindowPlacement main = GetGumpBoundary().mainWindowPlacement();
    out.U8(kMainWindow);
    for (int32_t v : {main.viewX, main.viewY, main.left, main.top, main.width, main.height})
        out.I32(v);
    // This closing byte is what sets the record apart from the older main window type, which ends
    // after the six values.
    out.U8(main.maximized ? 1 : 0);
}

/// Step 6 for one depth: the containers and spellbooks inside the player at that depth, the books and the
/// item property gump. True when a container record was written.
bool WriteDepthPass(LittleEndianWriter& out, int32_t depth) {
    // Each call walks the whole window list but writes a container or spellbook only when its
    // object lies at exactly this depth. The caller raises the depth until a call writes no
    // container, which puts an outer container ahead of those inside it.
    bool wroteContainer = false;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) continue;
        const bool container = gump->IsContainerGump();
        if (container || gump->IsSpellBookGump()) {
            const uint32_t serial = WindowSerial(gump);
            const CItem* object = FindObjBySerial(serial);
            // An object that is gone or outside the player is left out: its depth of -1 never
            // equals a pass, as passes start at 1.
            if (object == nullptr || DepthInsidePlayer(object) != depth) continue;
            if (container) {
                WriteXY(out, kContainer, gump);
                // The serial stands before the minimised flag here but last in a spellbook record;
                // the reader follows both orders.
                out.U32(serial);
                out.U8(gump->minimized != 0 ? 1 : 0);
                wroteContainer = true;
            } else {
                out.U8(kSpellbook);
                out.I32(NotNegative(ShownX(gump)));
                out.I32(NotNegative(ShownY(gump)));
                out.U8(gump->minimized != 0 ? 1 : 0);
                // Both bytes come from the same flag, so they are equal in a file written here.
                // The reader still accepts either one as a request to minimise.
                out.U8(BookState(gump));
                out.U32(serial);
            }
        } else if (gump->IsAbilityBookGump() || gump->IsRacialBookGump()) {
            out.U8(gump->IsAbilityBookGump() ? kAbilityBook : kRacialBook);
            out.I32(NotNegative(ShownX(gump)));
            out.I32(NotNegative(ShownY(gump)));
            out.U8(gump->minimized != 0 ? 1 : 0);
            out.U8(BookState(gump));
        } else if (gump->IsNewItemPropGump()) {
            // Where the window is anchored: its icon's place while the icon stands in for it.
            int32_t anchorX = gump->x;
            int32_t anchorY = gump->y;
            // The coordinates are passed by reference and start as the window's own place, which
            // stands unless the call changes them.
            GetGumpBoundary().itemPropAnchor(gump, anchorX, anchorY);
            g_desktop.newItemProp.x = anchorX;
            g_desktop.newItemProp.y = anchorY;
            g_desktop.newItemProp.known = true;
            out.U8(kNewItemProp);
            // Only the file gets the value raised to 0; the remembered place keeps the anchor as
            // it was given.
            out.I32(NotNegative(anchorX));
            out.I32(NotNegative(anchorY));
        }
    }
    return wroteContainer;
}

// ---- Reading ----

void AddPendingEntry(const PendingDesktopEntry& entry) {
    // The list is a fixed array. An entry beyond its capacity is dropped with a warning, and the
    // reading goes on with the next record.
    if (g_desktop.pendingCount >= kMaxPendingDesktopEntries) {
        LogWarning("CGumpManager::LoadDesktop, too many desktop items\n");
        return;
    }
    g_desktop.pending[g_desktop.pendingCount++] = entry;
}

void MinimizeIf(CGump* gump, uint8_t minimized) {
    // Only the value 1 counts. A window already minimised is left alone, so a book record may ask
    // twice, once for each of its two bytes.
    if (gump != nullptr && minimized == 1 && gump->minimized == 0) gump->Minimize();
}

void PlaceAt(CGump* gump, int32_t x, int32_t y) {
    if (gump == nullptr) return;
    // A minimised window gets only a new place to restore to, and its small form does not move.
    // Otherwise both pairs are set. Callers place a window before they minimise it, so the
    // restored place is the saved one.
    if (gump->minimized != 0) {
        gump->restoreX = x;
        gump->restoreY = y;
        return;
    }
    gump->x = gump->restoreX = x;
    gump->y = gump->restoreY = y;
}

void ApplyMainWindow(const MainWindowPlacement& saved) {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.restoreMainWindow(saved);
    // OpenDesktopFile clears this flag before reading, so it tells whether this load brought a
    // main window record.
    g_desktop.placementRestored = true;
}

/// One record of a type; false when the record was cut short or the type is outside the table.
bool ReadRecord(ByteSource& in, uint8_t type, bool& sawBuffBar) {
    // Each case reads its whole record before it tests `in.ok`, so a record cut short changes
    // nothing. A complete record returns true even when its window could not be opened: its bytes
    // are used up and the next record starts where it should.
    const uint32_t player = PlayerSerial();
    PendingDesktopEntry entry;
    entry.type = type;
    switch (type) {
        case kPaperdoll: {
            entry.x = in.I32();
            entry.y = in.I32();
            entry.minimized = in.U8();
            if (!in.ok) return false;
            // No window is made here. The place waits in the pending list until
            // TakePendingDesktopEntry is called for this type, while the request asks the server
            // for the paperdoll.
            AddPendingEntry(entry);
            if (player != 0) SendDoubleClickRequest(player | kPaperdollRequestBit);
            return true;
        }
        case kStatusBar: {
            const int32_t x = in.I32();
            const int32_t y = in.I32();
            const uint8_t minimized = in.U8();
            if (!in.ok) return false;
            if (g_player == nullptr) return true;
            // Unlike the paperdoll, the bar is made at once and takes its minimised form from the
            // creating call. Both pairs of coordinates are then set directly, whichever form it
            // has.
            CGump* bar = GetGumpBoundary().createStatusGump(g_player, minimized == 1);
            if (bar != nullptr) {
                bar->x = bar->restoreX = x;
                bar->y = bar->restoreY = y;
                CGump::Attach(bar, nullptr);
            }
            SendStatusRequest(kStatusRequestStats, player);
            return true;
        }
        case kJournal:
        case kSkills:
        case kShardChat: {
            entry.x = in.I32();
            entry.y = in.I32();
            const uint8_t minimized = in.U8();
            entry.minimized = minimized;
            entry.width = in.U16();
            entry.height = in.U16();
            if (!in.ok) return false;
            // The skill window is not opened here: its place goes on the pending list, the skills
            // are requested, and the boundary is told the window is wanted.
            if (type == kSkills) {
                AddPendingEntry(entry);
                if (player != 0) SendStatusRequest(kStatusRequestSkills, player);
                GetGumpBoundary().setSkillGumpWanted(true);
                return true;
            }
            CGump* window = OpenGumpByArtId(nullptr, type == kJournal ? 7 : kShardChatArt, 0, 0, 0);
            if (window == nullptr) return true;
            // The journal is resized before it is placed; the shard chat is placed first and
            // resized after.
            if (type == kJournal) window->Resize(entry.width, entry.height, 0);
            PlaceAt(window, entry.x, entry.y);
            if (type == kShardChat) {
                window->Resize(entry.width, entry.height, 0);
                // Its contacts panel is a window of its own that follows it down, not a child.
                if (minimized == 1 && window->minimized == 0) GetGumpBoundary().minimizeShardChat(window);
                return true;
            }
            MinimizeIf(window, minimized);
            return true;
        }
        case kContainer:
        case kLongContainer: {
            entry.x = in.I32();
            entry.y = in.I32();
            entry.serial = in.U32();
            entry.minimized = in.U8();
            // The long form carries two more 16-bit values after the flag. They must be read even
            // though placing the container does not use them, or the next record would start 4
            // bytes early.
            if (type == kLongContainer) {
                entry.width = in.U16();
                entry.height = in.U16();
            }
            if (!in.ok) return false;
            // A generic layout is not tied to this character, so its container serials mean
            // nothing here. Each is replaced by the serial of the player's own backpack; without a
            // backpack the record is passed over.
            if (g_desktop.genericMode) {
                const CItem* pack = g_player != nullptr ? g_player->GetEquipment(kBackpackLayer) : nullptr;
                if (pack == nullptr) return true;
                entry.serial = pack->serial;
            }
            // The entry holds the place and the queue drives the requests to the server.
            // TakeReopenPlacement joins the two again by serial when the window opens.
            AddPendingEntry(entry);
            QueueContainerReopen(entry.serial);
            return true;
        }
        case kSpellbook: {
            // Only the low 16 bits count, as signed numbers, so a stored 65526 places the book at
            // -10.
            entry.x = Low16(in.I32());
            entry.y = Low16(in.I32());
            entry.minimized = in.U8();
            entry.state = in.U8();
            entry.serial = in.U32();
            if (!in.ok) return false;
            AddPendingEntry(entry);
            QueueContainerReopen(entry.serial);
            return true;
        }
        case kClientCfg:
        case kFighting:
        case kMenuBar: {
            const int32_t x = in.I32();
            const int32_t y = in.I32();
            const uint8_t minimized = in.U8();
            if (!in.ok) return false;
            CGump* window = nullptr;
            if (type == kClientCfg) {
                window = OpenGumpByArtId(nullptr, kClientCfgArt, 0, 0, 0);
            } else if (type == kFighting) {
                window = GetGumpBoundary().createFightingGump(x, y);
            } else {
                // An existing valid bar is moved instead of making a second one. MenuBarGump is
                // set even when the creation fails, so it does not keep pointing at an invalid
                // window.
                window = MenuBarGump;
                if (window == nullptr || !IsValidObject(window)) {
                    window = GetGumpBoundary().createMenuBar();
                    if (window != nullptr) CGump::Attach(window, nullptr);
                    MenuBarGump = window;
                }
            }
            PlaceAt(window, x, y);
            // The menu bar's flag is read to stay in step with the file but is not applied.
            if (type != kMenuBar) MinimizeIf(window, minimized);
            return true;
        }
        case kOldSpellIcon:
        case kSkillIcon:
        case kAbilityIcon:
        case kRacialAbilityIcon:
        case kSpellIcon: {
            const int32_t x = in.I32();
            const int32_t y = in.I32();
            int32_t number = type == kSpellIcon ? in.I32() : in.U8();
            if (!in.ok) return false;
            // The older record counts spells from 0 and the newer from 1: a stored 4 means icon 5.
            if (type == kOldSpellIcon) number += 1;
            const GumpBoundary& boundary = GetGumpBoundary();
            CGump* icon = nullptr;
            if (type == kSkillIcon) {
                icon = boundary.createSkillIcon(x, y, number);
            } else if (type == kAbilityIcon) {
                icon = boundary.createAbilityIcon(x, y, number);
            } else if (type == kRacialAbilityIcon) {
                icon = boundary.createRacialAbilityIcon(x, y, number);
            } else {
                icon = boundary.createSpellIcon(x, y, number);
            }
            // Attaches the icon only if it is not in the list yet. The head of the list also has
            // no `prev`, so it is told apart by comparing with TopGumpList; attaching a listed
            // window again would damage the links.
            if (icon != nullptr && icon->prev == nullptr && icon != TopGumpList) CGump::Attach(icon, nullptr);
            return true;
        }
        case kHelp:
        case kTargetHealthBar: {
            // Only x, y and `known` change, and only after both values were read in full.
            DesktopPlacement& place = type == kHelp ? g_desktop.help : g_desktop.targetHealthBar;
            const int32_t x = in.I32();
            const int32_t y = in.I32();
            if (!in.ok) return false;
            place.x = x;
            place.y = y;
            place.known = true;
            return true;
        }
        case kChat: {
            // The values come in the order WriteChatAndMainWindow stores them. The open flag keeps
            // the value it has in memory.
            int32_t v[8];
            for (int32_t& value : v)
                value = in.I32();
            if (!in.ok) return false;
            // The fifth and eighth values are not used.
            g_desktop.chat = {v[0], v[1], v[2], v[3], v[5], v[6], g_desktop.chat.open, true};
            return true;
        }
        case kOldMainWindow:
        case kMainWindow: {
            MainWindowPlacement saved;
            saved.viewX = in.I32();
            saved.viewY = in.I32();
            saved.left = in.I32();
            saved.top = in.I32();
            saved.width = in.I32();
            saved.height = in.I32();
            // The older record has no such byte, so `maximized` keeps its initial value; reading
            // one anyway would swallow the next record's type.
            if (type == kMainWindow) saved.maximized = in.U8() == 1;
            if (!in.ok) return false;
            ApplyMainWindow(saved);
            return true;
        }
        case kGMChat:
        case kMessengerPage:
        case kMail: {
            int32_t v[6];
            for (int32_t& value : v)
                value = in.I32();
            if (!in.ok) return false;
            DesktopPlacement& place = type == kGMChat          ? g_desktop.gmChat
                                      : type == kMessengerPage ? g_desktop.messengerPage
                                                               : g_desktop.mail;
            // The record holds no state, so the present one is put back in its position among the
            // fields.
            place = {v[0], v[1], v[2], v[3], place.state, v[4], v[5], true};
            // A GM chat placement is only remembered; the messenger page and the mailbox are also
            // reopened when their open value is not 0.
            if (type != kGMChat && v[5] != 0) GetGumpBoundary().reopenMessengerWindow(type);
            return true;
        }
        case kRadar: {
            const int32_t x = in.I32();
            const int32_t y = in.I32();
            const uint8_t small = in.U8();
            if (!in.ok) return false;
            PlaceAt(OpenGumpByArtId(nullptr, small == 1 ? kSmallRadarArt : kLargeRadarArt, 0, 0, 0), x, y);
            return true;
        }
        case kSkipped:
            // Steps over the payload undecoded, and fails when fewer than 24 bytes are left.
            return in.Take(kSkippedRecordBytes);
        case kAbilityBook:
        case kRacialBook: {
            const int32_t x = in.I32();
            const int32_t y = in.I32();
            const uint8_t minimized = in.U8();
            const uint8_t state = in.U8();
            if (!in.ok) return false;
            CGump* book = OpenGumpByArtId(nullptr, type == kAbilityBook ? kAbilityBookArt : kRacialBookArt, 0, 0, 0);
            if (book == nullptr) return true;
            PlaceAt(book, Low16(x), Low16(y));
            // The state byte is the book's minimised flag.
            MinimizeIf(book, minimized == 1 || state == 1 ? 1 : 0);
            // Runs last, after the book has its place and its final form.
            CGump::ClampToScreen(book);
            return true;
        }
        case kNewItemProp: {
            const int32_t x = Low16(in.I32());
            const int32_t y = Low16(in.I32());
            if (!in.ok) return false;
            g_desktop.newItemProp.x = x;
            g_desktop.newItemProp.y = y;
            g_desktop.newItemProp.known = true;
            // Besides remembering the place, this moves any such window that is already open.
            for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
                if (IsValidObject(gump) && gump->IsNewItemPropGump()) PlaceAt(gump, x, y);
            }
            return true;
        }
        case kBuffBar: {
            const int32_t x = in.I32();
            const int32_t y = in.I32();
            const uint8_t open = in.U8();
            if (!in.ok) return false;
            g_desktop.buffBar.x = x;
            g_desktop.buffBar.y = y;
            g_desktop.buffBar.open = open;
            g_desktop.buffBar.known = true;
            // Set even when the bar was stored as closed: the record supplies the place, so
            // LoadDesktop must not put the default over it.
            sawBuffBar = true;
            // The call carries no coordinates, so the stored place is set before it.
            if (open != 0) OpenBuffIconsGump();
            return true;
        }
        default:
            // With no length in the records, an unknown type cannot be stepped over, and the
            // reading has to end here.
            return false;
    }
}

// ---- Files ----

std::string NativePath(const std::string& clientPath) {
    // No separator is put between the current directory and the path.
    return PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + clientPath);
}

bool ReadWholeFile(const std::string& clientPath, std::vector<uint8_t>& out) {
    std::FILE* file = std::fopen(NativePath(clientPath).c_str(), "rb");
    if (file == nullptr) return false;
    out.clear();
    uint8_t chunk[4096];
    size_t got = 0;
    // The size is capped, and the last piece is trimmed to fit: with 100 bytes of room left and
    // 4096 read, 100 are kept. A read error ends the loop like the end of the file, so true means
    // the file was opened, not that all of it was read.
    while (out.size() < kMaxDesktopFileBytes && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        out.insert(out.end(), chunk, chunk + std::min(got, kMaxDesktopFileBytes - out.size()));
    std::fclose(file);
    return true;
}

// Both names are needed to choose a character's file; without either, reading and writing fall
// back to files in the current directory.
bool HasAccountAndShard() { return !g_loginSettings.acctId.empty() && !g_loginChoices.shardName.empty(); }

/// This character's desktop file in its folder or, when that folder refuses it, in the desktop folder.
CharacterFile CharacterDesktopFile() {
    return CharacterFile(FileManager::getCurrentDir(), CurrentCharacterFolder(), kDesktopFileName);
}

bool WriteFile(const std::string& clientPath, const std::vector<uint8_t>& bytes) {
    return Platform::ReplaceFileContents(NativePath(clientPath), bytes.data(), bytes.size()) ==
           Platform::ReplaceResult::Written;
}

bool MakeFolder(const std::string& clientPath) {
    std::error_code error;
    std::filesystem::create_directories(NativePath(clientPath), error);
    // The error from creating the folders is passed over. What counts is whether the folder exists
    // now, so one that was already there is a success.
    if (!std::filesystem::is_directory(NativePath(clientPath), error)) {
        LogError("Could not create directory: %s\n", clientPath.c_str());
        return false;
    }
    return true;
}

/// Step 1 of the writer: the places tried in order. False when none took the file.
bool WriteDesktopFile(const std::vector<uint8_t>& bytes) {
    // A failure in either branch does not end the attempt: control falls through to the numbered
    // file of the selected slot. Only when that fails too, or the slot is out of range, is the
    // result false.
    if (HasAccountAndShard()) {
        if (GetNetBoundary().usesServerFiles()) {
            const std::string path = std::string("Desktop/common/") + kDesktopFileName;
            if (WriteFile(path, bytes)) return true;
            // The folder is made only after a first write has failed, and the write is then tried
            // once more.
            if (MakeFolder("Desktop/common") && WriteFile(path, bytes)) return true;
            LogError("Could not open file for writing: %s\n", path.c_str());
        } else if (CharacterDesktopFile().Write(bytes.data(), bytes.size()) != CharacterFile::Place::None) {
            return true;
        }
    }
    const int32_t slot = GetLoginFlow().selectedSlot;
    if (slot < 0 || slot >= kFallbackSlots) return false;
    // The number in the name is one above the slot: slot 0 writes desktop.kz1 and slot 5 writes
    // desktop.kz6.
    const std::string fallback = "desktop.kz" + std::to_string(slot + 1);
    if (WriteFile(fallback, bytes)) return true;
    LogError("Could not open file for writing: %s\n", fallback.c_str());
    return false;
}

/// Reads a desktop file's bytes; a damaged file says where and why its reading stopped, naming the file.
void LoadDesktopFile(const std::string& clientPath, const std::vector<uint8_t>& bytes) {
    std::string problem;
    LoadDesktop(bytes.data(), bytes.size(), &problem);
    if (!problem.empty()) LogDamagedFile("desktop layout", clientPath, problem);
}

/// Step 6 of the reader's file choice: the generic desktop.
void ReadGenericDesktop(const std::string& clientPath, const std::vector<uint8_t>& bytes) {
    // The flag must cover the whole load, since the container records test it, and is cleared
    // afterwards so that a later load keeps its own serials.
    g_desktop.genericMode = true;
    GetGumpBoundary().genericDesktopOpened();
    LoadDesktopFile(clientPath, bytes);
    g_desktop.genericMode = false;
}

}  // namespace

DesktopState& GetDesktopState() { return g_desktop; }

// Serves tests.
void ResetDesktopState() { g_desktop = DesktopState(); }

// Building the bytes also updates the shared state: the GM chat, messenger, mail, chat, item
// property and buff bar placements take the places of their open windows. The containers are
// written outer ones first, which is also the order in which the reader queues them.
std::vector<uint8_t> BuildDesktopLayout() {
    LittleEndianWriter out;
    // 3. The player's serial.
    out.U32(PlayerSerial());
    // 4.-5. The top-level windows, the chat and the main window.
    WriteTopLevelWindows(out);
    WriteChatAndMainWindow(out);
    // 6. Containers inside the player by depth, parents first, while a pass wrote one.
    for (int32_t depth = 1; WriteDepthPass(out, depth); ++depth) {
    }
    // 7. The remembered positions.
    out.U8(kHelp);
    out.I32(g_desktop.help.x);
    out.I32(g_desktop.help.y);
    out.U8(kTargetHealthBar);
    out.I32(g_desktop.targetHealthBar.x);
    out.I32(g_desktop.targetHealthBar.y);
    // An open bar refreshes the remembered place. A closed one leaves it alone, so the file still
    // carries the last known place with an open byte of 0.
    CGump* buffBar = FindBuffIconsGump();
    if (buffBar != nullptr) {
        g_desktop.buffBar.x = buffBar->x;
        g_desktop.buffBar.y = buffBar->y;
    }
    out.U8(kBuffBar);
    out.I32(g_desktop.buffBar.x);
    out.I32(g_desktop.buffBar.y);
    out.U8(buffBar != nullptr ? 1 : 0);
    // A member of a local object is not moved on return by itself; without the explicit move the
    // whole buffer would be copied.
    return std::move(out.bytes);
}

// Returns the number of complete records, including those that opened no window. A null pointer
// with size 0 is allowed: the first read fails before it touches the data, the pending list is
// emptied and the buff bar gets its default place.
int LoadDesktop(const uint8_t* bytes, size_t size, std::string* problem) {
    ByteSource in{bytes, size};
    // 1. The stored serial is read; the current player's stands in its place.
    in.U32();
    if (!in.ok && problem != nullptr) *problem = size == 0 ? "the file is empty" : "the file is shorter than its header";
    // Raised before the first record, so windows opened during the reading already see it. It
    // stays up afterwards as long as entries are pending. Entries left from an earlier load are
    // discarded here.
    g_desktop.restoring = true;
    g_desktop.pendingCount = 0;
    bool sawBuffBar = false;
    int applied = 0;
    // 2.-3. Records until the end, a truncated record or an unknown type.
    while (in.ok && in.pos < in.size) {
        // The offset of the type byte, kept for the message. The first record is at 4, after the
        // stored serial. If its type is 18, the message begins "an unknown record type 18 at byte
        // 4 ends the reading"; `in.ok` separates this case from a record cut short.
        const size_t at = in.pos;
        const uint8_t type = in.U8();
        if (!ReadRecord(in, type, sawBuffBar)) {
            if (problem != nullptr) {
                *problem = (in.ok ? "an unknown record type " : "a record of type ") + std::to_string(type) +
                           " at byte " + std::to_string(at) + (in.ok ? " ends" : " is cut short, which ends") +
                           " the reading; the records after it are skipped";
            }
            break;
        }
        ++applied;
    }
    // 4. Without entries nothing is being restored; the buff bar has its default place.
    if (g_desktop.pendingCount == 0) g_desktop.restoring = false;
    if (!sawBuffBar) {
        g_desktop.buffBar.x = kDefaultBuffBarX;
        g_desktop.buffBar.y = kDefaultBuffBarY;
    }
    return applied;
}

void SaveDesktopLayout() {
    // 1. Only while in the game.
    if (!g_worldEntered || g_player == nullptr) return;
    // 2.-7. The character's files; the options' save writes the desktop between its two files.
    GetGumpBoundary().saveCharacterFilesAndDesktop();
}

void SaveDesktopFile() {
    // Without a player the layout would carry serial 0 and no containers, and would replace a good
    // file.
    if (!g_worldEntered || g_player == nullptr) return;
    // 3.-7. The layout, written whole or not at all.
    if (!WriteDesktopFile(BuildDesktopLayout())) LogError("The desktop layout was not saved\n");
}

std::string DesktopReadPath() {
    // An empty path means no character file can be named; OpenDesktopFile then goes on to the
    // generic one.
    if (!HasAccountAndShard()) return {};
    if (GetNetBoundary().usesServerFiles()) return std::string("Desktop/common/") + kDesktopFileName;
    const CharacterFile file = CharacterDesktopFile();
    return file.ClientPath(file.ChooseRead());
}

void OpenDesktopFile() {
    // 1. The reopen clock starts now; the main window's placement is not restored yet.
    g_desktop.reopenClock = g_timeSource();
    // Must be cleared before the load, since a main window record sets it.
    g_desktop.placementRestored = false;
    // 2.-4. The character's other files, the configuration reset, music and sound.
    GetGumpBoundary().loadCharacterFiles();
    // 5. This character's desktop.
    std::vector<uint8_t> bytes;
    std::string path = DesktopReadPath();
    const bool opened = !path.empty() && ReadWholeFile(path, bytes);
    const bool serverFiles = HasAccountAndShard() && GetNetBoundary().usesServerFiles();
    // The creation flag is asked for only when the server's files are in use.
    const bool newCharacter = serverFiles && GetGumpBoundary().characterCreationFlag();
    // The file in the common folder then counts as a generic desktop for a new character, so its
    // container records are turned to that character's own backpack.
    if (opened && newCharacter) {
        ReadGenericDesktop(path, bytes);
    } else if (opened) {
        g_desktop.genericMode = false;
        LoadDesktopFile(path, bytes);
    } else if (path = kGenericDesktopFileName; ReadWholeFile(path, bytes)) {
        // 6. The generic desktop.
        ReadGenericDesktop(path, bytes);
    } else {
        // With no file at all an empty load still runs, to clear the pending list and the
        // restoring flag and to give the buff bar its default place.
        LoadDesktop(nullptr, 0);
    }
    // 7. The buff bar asked for at start-up opens once.
    GetGumpBoundary().buffBarAtStartup();
}

// Hands out the oldest entry of the type and removes it. On false `out` is left untouched.
bool TakePendingDesktopEntry(uint8_t type, PendingDesktopEntry& out) {
    for (int32_t i = 0; i < g_desktop.pendingCount; ++i) {
        if (g_desktop.pending[i].type != type) continue;
        out = g_desktop.pending[i];
        // Closes the gap and keeps the order: taking B from A, B, C leaves A, C. Copying forwards
        // is valid because the destination starts before the source.
        std::copy(g_desktop.pending + i + 1, g_desktop.pending + g_desktop.pendingCount, g_desktop.pending + i);
        // Taking the last entry is what ends the restoring state.
        if (--g_desktop.pendingCount == 0) g_desktop.restoring = false;
        return true;
    }
    return false;
}

// ---- Reopen queue ----

void QueueContainerReopen(uint32_t serial) {
    // A ghost queues nothing, though the reader has already stored the pending entry by then.
    if (g_player != nullptr && g_player->IsGhost()) return;
    // The same serial can stand in the queue more than once. Each addition also lifts the
    // restriction that TakeReopenPlacement sets once the backpack has opened.
    g_desktop.reopenQueue.push_back(serial);
    g_desktop.reopenDone = false;
    g_desktop.reopenRestrict = false;
}

void ReopenQueuedContainers() {
    // 1. Every 3 s.
    const uint32_t now = g_timeSource();
    if (ElapsedTicks(now, g_desktop.reopenClock) < kReopenIntervalMs) return;
    // The clock restarts on every pass, even with an empty queue, so a serial added later may wait
    // less than the full interval.
    g_desktop.reopenClock = now;
    // 2. Outside the game the queue empties.
    if (!g_worldEntered || g_player == nullptr) {
        ClearReopenQueue();
        return;
    }
    if (g_desktop.reopenQueue.empty()) return;
    // 3. The first serial: asked for while it is inside the player, else dropped when gone or outside.
    const uint32_t serial = g_desktop.reopenQueue.front();
    const CItem* object = FindObjBySerial(serial);
    const CItem* pack = g_player->GetEquipment(kBackpackLayer);
    // An object no longer known is dropped, and the next serial waits for the next pass: one pass
    // handles one serial.
    if (object == nullptr) {
        g_desktop.reopenQueue.erase(g_desktop.reopenQueue.begin());
    } else if (IsInsidePlayer(object)) {
        // The serial stays at the front and is asked for again on each pass until
        // TakeReopenPlacement removes it.
        SendDoubleClickRequest(serial);
    } else if (object != pack && g_desktop.reopenRestrict) {
        // Before the backpack has opened, an object outside the player is kept and holds up those
        // behind it. Afterwards it is dropped. With the pack and then a bag queued, opening the
        // pack sets the restriction, and the bag is dropped if it is found outside.
        g_desktop.reopenQueue.erase(g_desktop.reopenQueue.begin());
    }
    if (g_desktop.reopenQueue.empty()) g_desktop.reopenDone = true;
}

// Only the queue is emptied; the pending entries keep their places.
void ClearReopenQueue() {
    g_desktop.reopenQueue.clear();
    g_desktop.reopenDone = true;
}

bool IsContainerReopenQueueDone() { return g_desktop.reopenDone; }

bool TakeReopenPlacement(CGump* gump, uint32_t serial) {
    auto& queue = g_desktop.reopenQueue;
    const auto at = std::find(queue.begin(), queue.end(), serial);
    // False means this serial was not queued, so the window opened for some other reason and keeps
    // its own place.
    if (at == queue.end()) return false;
    // Removes one occurrence; a duplicate stays queued and will be asked for again.
    queue.erase(at);
    const CItem* pack = g_player != nullptr ? g_player->GetEquipment(kBackpackLayer) : nullptr;
    // The backpack has opened, so from now on queued objects found outside the player may be
    // dropped.
    if (pack != nullptr && pack->serial == serial) g_desktop.reopenRestrict = true;
    if (queue.empty()) g_desktop.reopenDone = true;
    // The serial has left the queue by now, so the answer is true even when there is no window to
    // place.
    if (gump == nullptr || !IsValidObject(gump)) return true;
    const bool spellbook = gump->IsSpellBookGump();
    for (int32_t i = 0; i < g_desktop.pendingCount; ++i) {
        const PendingDesktopEntry& entry = g_desktop.pending[i];
        // The search does not stop at a match, so the last entry for a serial decides. In generic
        // mode several entries can share the backpack's serial: with places (10, 10) and (200,
        // 50), neither minimised, the window ends at (200, 50). The entries stay in the pending
        // list.
        if (entry.serial != serial) continue;
        PlaceAt(gump, entry.x, entry.y);
        MinimizeIf(gump, static_cast<uint8_t>(entry.minimized));
        if (spellbook) {
            // The state byte is the book's minimised flag.
            MinimizeIf(gump, static_cast<uint8_t>(entry.state));
            CGump::ClampToScreen(gump);
        }
    }
    return true;
}
