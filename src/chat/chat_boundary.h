// What the chat windows and the speech input line ask of the window floors beside them: the typed line's
// display gump, the party table, the journal and the shard chat roster; and what channel chat asks of the
// configuration. One table, claimed at start-up by the frame's wiring.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/boundary.h"

class CGump;

/// What the speech input line reads of the shard chat roster when it sends a line.
struct ShardChatTarget {
    bool hasContact = false;        ///< a current contact is selected
    int32_t contact = -1;           ///< its record index
    std::string address;            ///< its address
    uint8_t presence = 0;           ///< its presence (1 online)
    bool hasConversation = false;   ///< a line was added to its conversation
    std::string name;               ///< its display name
    std::string ownAddress;         ///< the player's own address
    uint8_t ownPresence = 0;        ///< the player's own presence (1 online)
};

// Unclaimed, a slot does nothing and answers false, 0 or null. Main thread only.
struct ChatBoundary : BoundaryTable {
    ChatBoundary() : BoundaryTable("chat") {}

    /// Shows the typed line: makes the display gump when `display` is null, else renders the text into
    /// it. `wide` set: the UTF-16 form, else the 8-bit `narrow` text. The display gump, or null.
    BoundarySlot<CGump*(CGump* display, const char* narrow, const char16_t* wide, uint16_t hue, uint16_t font)>
        showInputLine{this, "showInputLine"};

    // ---- The party table ----
    /// The serial of party slot 0-9 (0 empty) and its name into `name` (terminated, cut to the size).
    BoundarySlot<uint32_t(int32_t slot, char* name, size_t nameSize)> partyMember{this, "partyMember"};
    /// `PartyHasMember`: the serial is in the party table.
    BoundarySlot<bool(uint32_t serial)> isPartyMember{this, "isPartyMember"};
    /// `PartyInvitePending` read and cleared.
    BoundarySlot<bool()> takePartyInvitePending{this, "takePartyInvitePending"};

    // ---- The journal and the shard chat roster ----
    /// `AddJournalText`: a UTF-16 line in a hue.
    BoundarySlot<void(const char16_t* text, int32_t hue)> addJournalText{this, "addJournalText"};
    /// Fills what the line needs of the roster.
    BoundarySlot<void(ShardChatTarget& target)> readShardChatTarget{this, "readShardChatTarget"};
    /// `AddShardChatLine`: a line into a contact's conversation in a 16-bit colour.
    BoundarySlot<void(const char16_t* text, int32_t colour, int32_t contact)> addShardChatLine{this,
                                                                                              "addShardChatLine"};

    // ---- The configuration, for channel chat ----
    /// `WriteConfigKey` (newline flag clear), the key named as in "kz.cfg": the saved channel.
    BoundarySlot<bool(const char* key, const char* value)> writeConfigKey{this, "writeConfigKey"};
    /// The obscenity filter switch, which channel messages obey.
    BoundarySlot<bool()> obscenityFilterOn{this, "obscenityFilterOn"};

    // ---- The resize grip, for the chat windows ----
    /// The grip's action on a chat window (the front end's `OnResizeFree`): the resize outline, at least
    /// 93 x 98 and at most to the screen's edge; the window's `Resize` hears the new size. Unclaimed:
    /// nothing (the window keeps its size).
    BoundarySlot<void(CGump* window)> startFreeResize{this, "startFreeResize"};

    // ---- The help queue ----
    /// Opens the escalation window of a help call for a category, with the page box it closes when sent.
    BoundarySlot<void(int32_t category, CGump* pageBox)> openEscalateGump{this, "openEscalateGump"};
};

/// The table in use.
ChatBoundary& GetChatBoundary();
