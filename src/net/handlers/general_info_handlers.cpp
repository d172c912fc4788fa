// The general-information packet (0xBF).
#include "net/handlers/general_info_handlers.h"

#include <string>

#include "assets/legacy/allocation.h"
#include "assets/legacy/difference_lists.h"
#include "chat/mail_text.h"
#include "chat/send_mail_gump.h"
#include "frontend/race_change_gump.h"
#include "game_windows/damage_numbers.h"
#include "game_windows/status_bars.h"
#include "gumps/context_menu.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "house/custom_house_state.h"
#include "net/facet_table.h"
#include "net/game_connection.h"
#include "net/general_info_requests.h"
#include "net/handlers/help_handlers.h"
#include "net/handlers/party_handlers.h"
#include "net/handlers/property_list_handlers.h"
#include "net/handlers/status_handlers.h"
#include "net/login_flow.h"
#include "net/packet_reader.h"
#include "net/messenger_protocol.h"
#include "world/design_cache.h"
#include "world/facet_map.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/multi.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/spell_tables.h"
#include "world/walking.h"
#include "world/weapon_abilities.h"

namespace {

// The sub-command numbers that HandleGeneralInformation switches on. The enum is unscoped so that
// its values compare directly with the u16 read from the packet.
enum SubCommand : uint16_t {
    kFastWalkKeys = 1,
    kAddFastWalkKey = 2,
    kMailNotice = 3,
    kCloseServerGump = 4,
    kParty = 6,
    kFacet = 8,
    kItemProperties = 0x10,
    kMapPatchesTwoFacets = 0x11,
    kContextMenuEntries = 0x14,
    kCloseGumps = 0x16,
    kContextHelp = 0x17,
    kMapPatches = 0x18,
    kExtendedStatus = 0x19,
    kSpellbookContents = 0x1B,
    kHouseRevision = 0x1D,
    kHouseCustomising = 0x20,
    kClearAbility = 0x21,
    kDamage = 0x22,
    kAbilityToggle = 0x25,
    kMovementMode = 0x26,
    kUnusedNotice = 0x27,
    kRaceChange = 0x2A,
    kMobileAction = 0x2B,
};

// Both the number of keys sub-command 1 carries and the number of slots searched in a connection
// record, so the two must change together.
constexpr int kKeySlots = 5;
// Facets 0 to 5 take patch counts; ReadMapPatches reads pairs for higher facets but does not store
// them.
constexpr int kFacets = 6;
constexpr int32_t kMessengerMailCommand = 7;

// Null means either that no object has the serial or that the object is not a mobile, so callers
// need one test only. The IsMobile check must come before the downcast.
CMobile* FindMobile(uint32_t serial) {
    CItem* object = FindObjBySerial(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

// Reads all five keys into a local array before storing any, so a packet that ends early leaves
// the previous keys as they were. The main connection's keys go to StoreFastWalkKeys, those of
// another connection into its own record.
void ReadFastWalkKeys(PacketReader& reader) {
    uint32_t keys[kKeySlots];
    for (uint32_t& key : keys)
        key = reader.U32();
    if (!reader.Ok()) return;
    if (IsMainConnectionDelivery()) {
        StoreFastWalkKeys(keys);  // without a player they are dropped
        return;
    }
    CConnectionRecord* record = GetCurrentRecord();
    for (int i = 0; i < kKeySlots; ++i)
        record->fastWalkKeys[i] = keys[i];
}

// Adds one key, on the main connection only. With a player the key goes to AddFastWalkKey; before
// there is one it waits in the connection record.
void ReadAddedFastWalkKey(PacketReader& reader) {
    const uint32_t key = reader.U32();
    if (!reader.Ok() || !IsMainConnectionDelivery()) return;
    if (g_player != nullptr) {
        AddFastWalkKey(key);
        return;
    }
    if (GetCurrentRecord() == nullptr) return;
    uint32_t* slots = GetCurrentRecord()->fastWalkKeys;
    for (int i = 0; i < kKeySlots; ++i) {
        // Zero marks a free slot, and the key takes the first one: with slots 7, 0, 9, 0, 0 it
        // lands in slot 1. When all five are taken the key is dropped.
        if (slots[i] != 0) continue;
        slots[i] = key;
        return;
    }
}

// Maps each byte to the UTF-16 unit of the same value. The step through uint8_t matters where char
// is signed: byte 0xE9 becomes 0x00E9, and without it would be sign-extended to 0xFFE9.
std::u16string Widen(std::string_view text) {
    std::u16string wide;
    for (char c : text)
        wide.push_back(static_cast<char16_t>(static_cast<uint8_t>(c)));
    return wide;
}

// Reads four fixed fields, 224 bytes in all, and passes them on once the whole packet proved long
// enough. The three flags are 0, so ComposeMessengerMail sends the mail at once instead of opening
// the compose window. The address serves as both recipient and sender.
void ReadMailNotice(PacketReader& reader) {
    const std::u16string address = Widen(reader.FixedText(32));
    const std::u16string name = Widen(reader.FixedText(32));
    const std::u16string subject = Widen(reader.FixedText(32));
    const std::u16string body = Widen(reader.FixedText(128));
    if (!reader.Ok()) return;
    ComposeMessengerMail(0, address.c_str(), name.c_str(), false, 0, subject.c_str(), 0, body.c_str(), u"",
                         address.c_str());
}

void ReadFacet(PacketReader& reader) {
    const uint8_t facet = reader.U8();
    if (!reader.Ok()) return;
    if (IsMainConnectionDelivery()) {
        SetCurrentFacet(facet);
        return;
    }
    // For another connection the byte is kept in that connection's record, and the current facet
    // is set again from GetCurrentFacet, not from the byte received.
    GetCurrentRecord()->facet = facet;
    SetCurrentFacet(GetCurrentFacet());
}

// The packet holds both statics counts first and then both map counts, unlike ReadMapPatches,
// where the two counts of one facet stand together.
void ReadTwoFacetPatches(PacketReader& reader) {
    const uint32_t statics0 = reader.U32();
    const uint32_t statics1 = reader.U32();
    const uint32_t map0 = reader.U32();
    const uint32_t map1 = reader.U32();
    if (!reader.Ok()) return;
    SetStaticsDiffCount(0, static_cast<int32_t>(statics0));
    SetStaticsDiffCount(1, static_cast<int32_t>(statics1));
    SetMapDiffCount(0, static_cast<int32_t>(map0));
    SetMapDiffCount(1, static_cast<int32_t>(map1));
    // The reload comes after all four counts are set, so that it does not run on a mix of old and
    // new ones.
    ReloadMapDiffs();
}

// Reads one pair of counts, statics then map, for each facet from 0 up. Facets the packet does not
// reach keep their counts, and the reload runs even when no pair was read.
void ReadMapPatches(PacketReader& reader) {
    const uint32_t count = reader.U32();
    if (!reader.Ok()) return;
    // The count is the server's word only: pairs are read while the packet holds them.
    for (uint32_t facet = 0; facet < count && reader.Remaining() >= 8; ++facet) {
        // A pair is two u32 values, hence the 8 bytes asked for above. A count of 8 with 40 bytes
        // left gives five pairs, for facets 0 to 4.
        const uint32_t statics = reader.U32();
        const uint32_t map = reader.U32();
        // The pair has already been read at this point, so skipping it keeps the reader in step.
        if (facet >= kFacets) continue;
        SetStaticsDiffCount(static_cast<int>(facet), static_cast<int32_t>(statics));
        SetMapDiffCount(static_cast<int>(facet), static_cast<int32_t>(map));
    }
    ReloadMapDiffs();
}

/// The gump kinds of sub-command 0x16, by the gump type tests.
bool IsGumpOfKind(const CGump& gump, uint32_t kind) {
    switch (kind) {
        case 1:
            return gump.IsPaperdollGump();
        case 2:
            return gump.IsStatusGump();
        case 3:
            return gump.IsTextGump();
        case 4:
            return gump.IsSkillGump();
        case 5:
            return gump.IsSpellBookGump();
        case 6:
            return gump.IsOptionsGump();
        case 7:
            return gump.IsRadarGump();
        case 8:
            return gump.IsProfGump();
        case 9:
            return gump.IsPartyGump();
        case 10:
            return gump.IsChatGump();
        case 11:
            return gump.IsShopGump();
        case 12:
            return gump.IsContainerGump();
        case 13:
            // Kind 13 stands for two window types, the shard chat and its contacts; the other
            // kinds have one test each.
            return gump.IsShardChatGump() || gump.IsShardChatContactsGump();
        default:
            return false;
    }
}

// The serial stored in the gump wins over that of its owner object. The owner is cast to CItem
// only after IsDynamic holds. A result of 0 means no serial is known, and CloseGumpsOfKind never
// matches it, since it compares only when the requested serial is not 0.
uint32_t GumpOwnerSerial(const CGump& gump) {
    if (gump.ownerSerial != 0) return gump.ownerSerial;
    return gump.owner != nullptr && gump.owner->IsDynamic() ? static_cast<const CItem*>(gump.owner)->serial
                                                            : 0;
}

// Closes the open gumps of one kind, 1 to 13. Serial 0 closes them whoever owns them; any other
// serial limits it to the gumps with that owner.
void CloseGumpsOfKind(PacketReader& reader) {
    const uint32_t kind = reader.U32();
    const uint32_t serial = reader.U32();
    if (!reader.Ok() || kind < 1 || kind > 13) return;
    // Each close may take other windows with it, so the search starts again from the top every time.
    for (;;) {
        CGump* match = nullptr;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
            // An entry that fails the validity test ends this walk, because its next pointer is
            // not to be followed.
            if (!IsValidObject(gump)) break;
            if (!IsGumpOfKind(*gump, kind)) continue;
            if (serial != 0 && GumpOwnerSerial(*gump) != serial) continue;
            match = gump;
            break;
        }
        if (match == nullptr) return;
        // The outer loop relies on the deletion taking the gump out of TopGumpList: a gump still
        // listed would be matched again on the next search. The walk's own pointer is not used
        // after this.
        delete match;
    }
}

// The packet grows with its version: 6 bytes after the sub-command below version 2, 7 with the
// locks byte from version 2, and 12 with the action fields from version 5. Fields a version lacks
// stay 0, so an older version also clears the mobile's serverPoseFlag.
void ReadExtendedStatus(PacketReader& reader) {
    const uint8_t version = reader.U8();
    const uint32_t serial = reader.U32();
    const uint8_t deadFlag = reader.U8();
    uint8_t locks = 0;
    if (version >= 2) locks = reader.U8();
    uint8_t actionFlag = 0;
    uint16_t action = 0;
    uint16_t parameter = 0;
    if (version >= 5) {
        actionFlag = reader.U8();
        action = reader.U16();
        parameter = reader.U16();
    }
    if (!reader.Ok()) return;
    CMobile* mobile = FindMobile(serial);
    if (version >= 2 && mobile != nullptr) {
        // Two bits for each stat, with strength highest: 0x24 gives strength 2, dexterity 1 and
        // intelligence 0.
        const int32_t strength = (locks >> 4) & 3;
        const int32_t dexterity = (locks >> 2) & 3;
        const int32_t intelligence = locks & 3;
        // The value 3 in any one of the stats leaves all three locks unchanged.
        if (strength != 3 && dexterity != 3 && intelligence != 3)
            SetStatusGumpLocks(serial, strength, dexterity, intelligence);
    }
    if (mobile == nullptr) return;
    mobile->dead = deadFlag != 0 ? 1 : 0;
    mobile->Invalidate();
    mobile->serverPoseFlag = actionFlag;
    // The flag is stored in either case, but an action starts only when both the flag and the
    // action number are set.
    if (actionFlag != 0 && action != 0) mobile->SetServerAction(action, parameter);
}

// Compares the server's revision of a house design with the cached one. An equal revision is
// applied from the cache without a request; a different or absent one is requested from the
// server.
void ReadHouseRevision(PacketReader& reader) {
    const uint32_t house = reader.U32();
    const uint32_t revision = reader.U32();
    if (!reader.Ok()) return;
    if (const CachedDesign* cached = FindCachedDesign(house)) {
        if (cached->revision == revision) {
            ApplyCachedDesign(house);
        } else {
            // The cached pointer is not used after this call, which may change the cache it points
            // into.
            TrimMultiCache(house);
            SendHouseDesignRequest(house);
        }
    } else {
        SendHouseDesignRequest(house);
    }
    // Runs on all three paths, after the design was applied or requested.
    GetCustomHouseState().OnDesignRevision(house);
}

// Every component of the house at the offset goes, and the rest is placed again where the house stands;
// nothing when the house has no component list.
void RemoveHouseComponentsAt(uint32_t house, int16_t x, int16_t y, int8_t z) {
    CItem* item = FindObjBySerial(house);
    if (item == nullptr || item->multiComponents == nullptr) return;
    RemoveComponentsAt(*item->multiComponents, x, y, z);
    // The offset given to RemoveComponentsAt is relative to the house, whereas this takes the
    // house's own position in the world.
    PlaceComponents(*item, item->x, item->y, item->z);
}

// One layout serves every type, so all 12 bytes must be present even for types 4 and 5, which use
// neither graphic nor offset. Type 3 ignores the graphic and removes by offset alone. Unknown
// types change nothing.
void ReadHouseCustomising(PacketReader& reader) {
    const uint32_t house = reader.U32();
    const uint8_t type = reader.U8();
    const uint16_t graphic = reader.U16();
    const int16_t x = reader.S16();
    const int16_t y = reader.S16();
    const int8_t z = reader.S8();
    if (!reader.Ok()) return;
    switch (type) {
        case 1:
            GetCustomHouseState().AddComponent(house, {graphic, 0, x, y, z});
            break;
        case 2:
            GetCustomHouseState().RemoveComponent(house, {graphic, 0, x, y, z});
            break;
        case 3:
            RemoveHouseComponentsAt(house, x, y, z);
            break;
        case 4:
            GetCustomHouseState().BeginCustomizing(house);
            break;
        case 5:
            GetCustomHouseState().EndDesign();
            break;
        default:
            break;
    }
}

// The leading byte is skipped. The amount is a single byte, so at most 255, and an amount of 0
// shows no number.
void ReadDamage(PacketReader& reader) {
    reader.U8();
    const uint32_t serial = reader.U32();
    const uint8_t amount = reader.U8();
    if (!reader.Ok() || amount == 0) return;
    ShowDamageNumber(serial, amount);
}

void ReadMovementMode(PacketReader& reader) {
    const uint8_t mode = reader.U8();
    // Without a player there is nowhere to keep the mode, so it is dropped and not remembered for
    // later.
    if (!reader.Ok() || g_player == nullptr) return;
    g_player->movementMode = mode;
}

void ReadRaceChange(PacketReader& reader) {
    const uint8_t first = reader.U8();
    const uint8_t second = reader.U8();
    if (!reader.Ok()) return;
    // The first byte is the sex, the second the race; a negative race asks only for the window to go.
    CloseRaceChangeGump();
    // The top bit is the sign of the race byte: 0x01 closes the old window and opens a new one,
    // 0x81 only closes.
    if ((second & 0x80) == 0) OpenRaceChangeGump(first, second);
}

// Starts an action on a mobile without touching its serverPoseFlag. Unlike ReadExtendedStatus, it
// passes an action of 0 on as well.
void ReadMobileAction(PacketReader& reader) {
    const uint16_t serial = reader.U16();
    const uint8_t action = reader.U8();
    const uint8_t parameter = reader.U8();
    if (!reader.Ok()) return;
    CMobile* mobile = FindMobile(serial);
    if (mobile != nullptr) mobile->SetServerAction(action, parameter);
}

}  // namespace

// Either sends a mail or opens the compose window with the same contents. The three flags are only
// compared with 0: all zero sends at once, any other value opens the window. Null text parts count
// as empty, and the unnamed parameter is ignored.
void ComposeMessengerMail(int32_t flagA, const char16_t* recipientId, const char16_t* recipientName,
                          bool useAccountName, int32_t flagC, const char16_t* subject, int32_t flagD,
                          const char16_t* body, const char16_t* /*further*/, const char16_t* senderId) {
    // Building a std::u16string from a null pointer is undefined, so null is replaced by an empty
    // text first.
    auto text = [](const char16_t* part) { return std::u16string(part != nullptr ? part : u""); };
    // The header parts come from the server: a line break in one would start a forged header line.
    const std::u16string to = WithoutLineBreaks(text(recipientId));
    const std::u16string name = WithoutLineBreaks(text(recipientName));
    const std::u16string about = WithoutLineBreaks(text(subject));
    // Only a null sender falls back to the account number; an empty one stays empty.
    const std::u16string from = senderId != nullptr ? WithoutLineBreaks(text(senderId)) : MessengerAccountNumber();
    if (flagA != 0 || flagC != 0 || flagD != 0) {
        // The compose window, filled in, for the player to finish and send.
        OpenCustomSendMailGump(MailRecipient{to, name, u"dummy"}, useAccountName, about, text(body), from);
        return;
    }
    // Builds the To, From and Subject lines, then a blank line and the body. Recipient 12 with the
    // name Ann begins the mail with To: <12> "Ann" (dummy). The body keeps its line breaks, since
    // it stands after the blank line that ends the headers.
    std::u16string mail = u"To: <" + to + u"> \"" + name + u"\" (dummy)\r\nFrom: <" + from;
    mail += u"@" + Widen(kMessengerMailDomain) + u"> \"" + SenderText(useAccountName);
    mail += u"\"\r\nSubject: " + about + u"\r\n\r\n" + text(body);
    // The cut is made on the assembled mail, so the headers count towards the limit along with the
    // body.
    CutAtCharacter(mail, kMostMailUnits);
    SendMessengerCommand(kMessengerMailCommand, mail.c_str());
}

// Reads the sub-command and hands the same reader on, so each function it is passed to starts at
// the first byte after that number. The functions defined here check the reader themselves before
// they change anything, which is why there is no common length check.
void HandleGeneralInformation(PacketView packet) {
    PacketReader reader(packet);
    const uint16_t subCommand = reader.U16();
    if (!reader.Ok()) return;
    switch (subCommand) {
        case kFastWalkKeys:
            ReadFastWalkKeys(reader);
            return;
        case kAddFastWalkKey:
            ReadAddedFastWalkKey(reader);
            return;
        case kMailNotice:
            ReadMailNotice(reader);
            return;
        case kCloseServerGump: {
            const uint32_t gumpId = reader.U32();
            const uint32_t buttonId = reader.U32();
            if (!reader.Ok()) return;
            // The button id is read unsigned and passed on as signed, so 0xFFFFFFFF arrives as -1.
            CloseGenericGumps(gumpId, static_cast<int32_t>(buttonId));
            return;
        }
        case kItemProperties:
            HandleGeneralPropertyNotice(reader);
            return;
        case kContextMenuEntries:
            ReadContextMenuEntries(reader);
            return;
        case kParty:
            HandlePartyPacket(reader);
            return;
        case kFacet:
            ReadFacet(reader);
            return;
        case kMapPatchesTwoFacets:
            ReadTwoFacetPatches(reader);
            return;
        case kCloseGumps:
            CloseGumpsOfKind(reader);
            return;
        case kContextHelp:
            HandleContextHelpPacket(reader);
            return;
        case kMapPatches:
            ReadMapPatches(reader);
            return;
        case kExtendedStatus:
            ReadExtendedStatus(reader);
            return;
        case kSpellbookContents:
            ReadSpellbookContents(reader);
            return;
        case kHouseRevision:
            ReadHouseRevision(reader);
            return;
        case kHouseCustomising:
            ReadHouseCustomising(reader);
            return;
        // This sub-command carries no fields that are read; its number alone clears the ability.
        case kClearAbility:
            ClearAbility();
            return;
        case kDamage:
            ReadDamage(reader);
            return;
        case kAbilityToggle:
            ReadSpellToggleState(reader);
            return;
        case kMovementMode:
            ReadMovementMode(reader);
            return;
        case kUnusedNotice:
            // Read for its shape only: it changes nothing.
            reader.U32();
            reader.Text();
            reader.U8();
            reader.U32();
            return;
        case kRaceChange:
            ReadRaceChange(reader);
            return;
        case kMobileAction:
            ReadMobileAction(reader);
            return;
        default:
            // Every other number is ignored unread.
            return;
    }
}
