// What the item, book and server-driven windows ask of the floors beside and above them: the paperdolls
// of the world view windows, the mahjong table's text window, the front end's resize frame and the game
// windows' labels. One table, claimed at start-up by the frame's wiring.
#pragma once

#include <cstdint>

#include "base/boundary.h"

class CGump;
struct JournalEntry;

/// The system line's default while no label maker is claimed (the windows alone, as their tests run them):
/// the call is recorded as a call "ShowSystemMessage" with the hue, font and text (base/call_report.h);
/// no label.
CGump* ReportSystemMessage(uint16_t hue, uint16_t font, const char* text);

// Unclaimed, a slot does what its comment says: usually nothing, or false, 0 or null. Main thread only.
struct ServerWindowBoundary : BoundaryTable {
    ServerWindowBoundary() : BoundaryTable("server_windows") {}

    // ---- Paperdolls (the world view windows) ----
    /// `PaperdollLayerAtPoint`: the equipment layer under a local point of a paperdoll window. Unclaimed:
    /// -1, none.
    BoundarySlot<int32_t(CGump* paperdoll, int32_t x, int32_t y)> paperdollLayerAt{this, "paperdollLayerAt",
                                                                                   NoLayer};
    /// The serial of the mobile a paperdoll window shows.
    BoundarySlot<uint32_t(CGump* paperdoll)> paperdollMobile{this, "paperdollMobile"};
    /// Lights a layer of a paperdoll window (-1: none) and redraws it (`CPaperdollGump::Invalidate`).
    BoundarySlot<void(CGump* paperdoll, int32_t layer)> highlightPaperdoll{this, "highlightPaperdoll"};

    // ---- The journal's other windows ----
    /// Whether the mahjong game is open (it shows the journal in a window of its own).
    BoundarySlot<bool()> mahjongGameOpen{this, "mahjongGameOpen"};
    /// The oldest entry is about to be dropped: the mahjong text window moves past it when it shows it
    /// first.
    BoundarySlot<void(JournalEntry* oldest)> mahjongTextDropping{this, "mahjongTextDropping"};
    /// A line was added: the mahjong text window follows it (unless locked), syncs its thumb, redraws.
    BoundarySlot<void()> mahjongTextFollow{this, "mahjongTextFollow"};
    /// The resize grip's action on a journal window (the front end's `OnResizeColumn`).
    BoundarySlot<void(CGump* window)> startGumpResize{this, "startGumpResize"};
    /// The resize grip's action on a bulletin board message window (the front end's
    /// `OnResizeMessageColumn`).
    BoundarySlot<void(CGump* window)> startMessageResize{this, "startMessageResize"};

    // ---- The agreement window (the front end's login flow) ----
    /// The accept and back buttons' acts (`OnAgreementAccept`, `OnShardSelectBack`), with the window.
    BoundarySlot<void(CGump* window)> agreementAccept{this, "agreementAccept"};
    BoundarySlot<void(CGump* window)> agreementBack{this, "agreementBack"};
    /// The agreement window is being destroyed: the front end forgets it.
    BoundarySlot<void(CGump* window)> agreementClosed{this, "agreementClosed"};

    // ---- The help queue (the escalation window) ----
    /// The help queue's page box, or null when there is none. Unclaimed: null.
    BoundarySlot<CGump*()> helpPageBox{this, "helpPageBox"};
    /// Forgets the help queue's page box (the pointer only).
    BoundarySlot<void()> clearHelpPageBox{this, "clearHelpPageBox"};
    /// The current help page's number (-1 none, -16 a message page) and its ID text. Unclaimed: -1, "".
    BoundarySlot<int32_t()> helpPageNumber{this, "helpPageNumber", NoHelpPage};
    BoundarySlot<const char*()> helpPageIdText{this, "helpPageIdText", EmptyText};

    // ---- Shard chat (the chat settings) ----
    /// The colours of a received shard chat line: the sender's name and the text (15-bit colours).
    BoundarySlot<int32_t()> shardChatNameColour{this, "shardChatNameColour"};
    BoundarySlot<int32_t()> shardChatTextColour{this, "shardChatTextColour"};
    /// Whether the obscenity filter is on.
    BoundarySlot<bool()> obscenityFilterOn{this, "obscenityFilterOn"};

    // ---- System lines ----
    /// The label of a system line: shown over the game view when the font is loaded, with the journal's
    /// plain prefix; null when none was shown. Unclaimed: the call is reported (`ReportSystemMessage`).
    BoundarySlot<CGump*(uint16_t hue, uint16_t font, const char* text)> showSystemLabel{
        this, "showSystemLabel", ReportSystemMessage};

private:
    static int32_t NoLayer(CGump*, int32_t, int32_t) { return -1; }
    static int32_t NoHelpPage() { return -1; }
    static const char* EmptyText() { return ""; }
};

/// The table in use.
ServerWindowBoundary& GetServerWindowBoundary();
