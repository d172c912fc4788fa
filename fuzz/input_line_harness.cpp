// The fuzz harness of the speech input line.
#include "input_line_harness.h"

#include <tinyxml2.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "chat/chat_boundary.h"
#include "chat/chat_options.h"
#include "chat/input_window.h"
#include "chat/input_window_keys.h"
#include "frame/boundary_wiring.h"
#include "game_windows/party_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "net/packet_codec.h"
#include "net/party_requests.h"
#include "net/prompt.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "render/text/bitmap_font.h"
#include "render/text/spam_limiter.h"
#include "render/text/unicode_font.h"
#include "server_windows/shard_chat_roster.h"
#include "support/index_file_writer.h"
#include "support/party_table.h"
#include "support/interface_writers.h"
#include "support/localisation_writers.h"
#include "world/character_records.h"
#include "world/player.h"
#include "fuzz_input.h"

namespace Fuzz {

namespace {

// Plays a byte script against the speech input line and answers the first broken rule as text.
// SetUpOnce makes the screen and fonts, which later inputs reuse; RunInputLine then resets the
// line, player, prompt, party and chat state and takes one of eleven actions per step. While the
// script runs, g_checker stands as the main packet target and judges what the line sends, keeping
// its first complaint. CheckLine follows each step, looks at the line and its history and passes
// that complaint on, which ends the loop.
constexpr uint32_t kPlayer = 0x00001000;
constexpr uint32_t kFriend = 0x00002000;
// Above the line's 128 characters, so one paste can overfill it; the count byte reaches 255, so
// the limit does cut.
constexpr size_t kPasteLimit = 240;
/// The characters that mean something to the line, picked by one byte.
constexpr char16_t kInteresting[] = {8,    13,   10,   u' ', u'!', u'\'', u',', u':', u';', u'\\', u'|', u'[',
                                     u'/', u'.', u'=', u't', u'T', u'0',  u'1', u'3', u'a', u'W',  17,   23};
/// Key-downs: Q, W, V, a letter, Tab, F4.
constexpr uint32_t kKeys[] = {'Q', 'W', 'V', 'A', 0x09, 0x73};

/// Checks each packet as it is queued.
struct Checker : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        // Only the first complaint is kept, since later ones may just follow from it. The sender
        // is told true either way, so it carries on as if the packet was queued.
        if (broken.empty()) broken = Check(bytes, n);
        return true;
    }
    // Answers an empty string for a well-formed packet. Bytes 1 and 2 hold the size, high byte
    // first: 01 2C for 300 bytes. The cases below test n before they index by it.
    static std::string Check(const uint8_t* p, uint32_t n) {
        if (n < 3) return "a packet too short for its length";
        const uint32_t length = static_cast<uint32_t>(p[1] << 8 | p[2]);
        if (length != n) return "a packet whose length field is not its size";
        switch (p[0]) {
            case 0xAD:
                // Twelve bytes come before the text, which is 16-bit units closed by a zero unit:
                // three characters make 12 + 6 + 2 = 20 bytes, and 14 is the terminator alone.
                if (n < 14 || p[n - 1] != 0 || p[n - 2] != 0 || (n - 12) % 2 != 0) return "speech not ended by a 0 unit";
                return "";
            case 0x12:
                if (n < 5 || p[n - 1] != 0) return "a text command without its terminator";
                return "";
            case 0xBF:
                if (n < 6 || p[3] != 0 || p[4] != 6) return "a party request of another sub-command";
                if ((p[5] == 3 || p[5] == 4) && (p[n - 1] != 0 || p[n - 2] != 0)) return "party text not ended";
                // The most is 6 bytes of head, 4 more, 118 two-byte units and the closing zero
                // unit, 248 in all.
                if (n > 6 + 4 + 2 * 118 + 2) return "party text longer than one request takes";
                return "";
            case 0x9A:
                if (n < 16 || p[n - 1] != 0) return "a prompt answer without its terminator";
                // The text starts at byte 15 and the loop stops before the terminator, so a
                // 16-byte answer is an empty text and passes.
                for (uint32_t i = 15; i + 1 < n; ++i)
                    if (p[i] >= 0x80) return "a narrowed prompt answer with a character above 127";
                return "";
            case 0xC2:
                // The first test also keeps n - 19 from wrapping. No terminator is asked for here;
                // 255 units make the largest packet, 529 bytes.
                if (n < 19 || (n - 19) % 2 != 0 || (n - 19) / 2 > 255) return "a Unicode prompt answer out of shape";
                return "";
            case 0xF9: {
                if (n < 5 || p[n - 1] != 0 || p[3] != 1) return "a stanza packet out of shape";
                tinyxml2::XMLDocument document;
                // The text lies between the 4-byte head and the terminator. A packet of 5 bytes
                // leaves it empty, which tinyxml2 refuses as an empty document, so it is reported
                // too.
                const std::string text(reinterpret_cast<const char*>(p + 4), n - 5);
                if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS) return "a stanza that does not parse";
                return "";
            }
            case 0x02: return "";  // a walk request
            default: return "an unexpected packet";
        }
    }
    std::string broken;
};

Checker g_checker;
bool g_ready = false;
bool g_ctrlHeld = false;

/// Fonts 0 to 3 with every character from 32 to 255; a Unicode font of boxes for printable ASCII.
void SetUpOnce() {
    // The flag alone is not enough: other code in the process may have freed the back buffer or
    // changed the screen size since.
    if (g_ready && GetBackBufferBits() != nullptr && GetScreenWidth() == 800) return;
    SetCommandLineArgs({"fuzz"});
    FileManager::shutdown();
    FileManager::init();
    std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
    for (int f = 0; f < 4; ++f) {
        fonts[static_cast<size_t>(f)].present = true;
        for (int c = 32; c < 256; ++c) {
            TestSupport::GlyphSpec glyph;
            // Each glyph is a solid block of 6 x 12, 72 pixels, except the space, which is 4 wide
            // and blank. The pixel count has to match the stated width and height.
            glyph.width = static_cast<uint8_t>(c == 32 ? 4 : 6);
            glyph.height = 12;
            glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, c == 32 ? 0 : 0x7FFF);
            fonts[static_cast<size_t>(f)].glyphs.push_back(glyph);
        }
    }
    const std::string fontsFile = TestSupport::BuildFontsFile(fonts);
    // Written to disk first because LoadUnicodeFonts takes no bytes, unlike the loader of the
    // plain fonts.
    TestSupport::WriteBytesToFile("unifont1.mul", TestSupport::BoxGlyphUnicodeFontFile(5, 3, 0));
    SetScreenSize(800, 600);
    InitGumpSystem();
    SetGameViewSize(640, 480);
    LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(fontsFile.data()), fontsFile.size());
    FreeUnicodeFonts();
    LoadUnicodeFonts();
    g_ready = true;
}

std::string CheckLine() {
    const CInputWindow* line = GetInputWindow();
    if (line == nullptr) return "the line is gone";
    if (line->Length() > CInputWindow::kMaxLength) return "the line holds more than 128 characters";
    if (line->History().size() > static_cast<size_t>(CInputWindow::kHistorySize)) return "the history holds more than 50";
    if (InputHistoryWriteIndex < 0 || InputHistoryWriteIndex > CInputWindow::kHistorySize)
        return "the history's write index out of range";
    // The cursor may equal the number of entries, one past the last, so with an empty history 0 is
    // the one legal value.
    if (line->HistoryCursor() < 0 || line->HistoryCursor() > static_cast<int32_t>(line->History().size()))
        return "the history cursor out of range";
    return g_checker.broken;
}

}  // namespace

std::string RunInputLine(const uint8_t* data, size_t size) {
    SetUpOnce();
    WireGumpPass();
    WireSpeechLine();
    GetGumpBoundary().showSystemMessage.StandIn([](uint16_t, uint16_t, const char*) {});
    // Ctrl (0x11) is the one key that can read as held; every other key reads as up.
    GetGumpBoundary().isKeyDown.StandIn([](uint32_t key) { return key == 0x11 && g_ctrlHeld; });
    g_checker.broken.clear();
    SetMainPacketTarget(&g_checker);
    // Step 5 writes through g_player, so the player has to exist for the whole script.
    CreatePlayerObject(kPlayer);
    GetLoginFlow().inWorld = true;
    g_pendingPrompt = PendingPrompt();
    g_loginSettings.spamLimit = 1000000;
    ClearSpeechQueue();
    ClearPartyMembers();
    PartyInvitePending = false;
    ResetShardChatRoster();
    UnicodeSpeech = true;
    IgnoreGuildChat = false;
    g_ctrlHeld = false;
    InputWindowInternal::ResetForTests();

    FuzzInput in(data, size);
    std::string broken;
    // More is asked only between steps, so a step near the end can read fields beyond the input
    // and relies on FuzzInput to answer them.
    while (in.More() && broken.empty()) {
        switch (in.U8() % 11) {
            case 0: InputWindowOnChar(in.U16()); break;
            case 1: InputWindowOnChar(kInteresting[in.U8() % std::size(kInteresting)]); break;
            case 2: {
                // A paste: at most 240 characters, stopping at a carriage return.
                const size_t count = in.U8();
                for (size_t i = 0; i < count && i < kPasteLimit; ++i) {
                    // An even byte picks a character that means something to the line, an odd one
                    // takes any 16-bit unit, lone surrogates and controls included.
                    const uint16_t unit = in.U8() % 2 == 0 ? kInteresting[in.U8() % std::size(kInteresting)] : in.U16();
                    if (unit == 13) break;
                    InputWindowOnChar(unit);
                }
                break;
            }
            case 3: {
                const uint8_t key = in.U8();
                // The top bit is Ctrl and the rest picks the key: 0x81 is Ctrl+W. Ctrl then stays
                // as set for the steps that follow, until the next key-down.
                g_ctrlHeld = (key & 0x80) != 0;
                InputWindowHandleKeyDown(kKeys[(key & 0x7F) % std::size(kKeys)], 1);
                break;
            }
            case 4: {
                const uint8_t kind = in.U8();
                // Braces evaluate their values left to right, so the two 32-bit reads take the
                // input in the same order with every compiler and a kept input replays alike.
                g_pendingPrompt = PendingPrompt{1, kind & 1u, in.U32(), in.U32()};
                break;
            }
            case 5: g_player->graphic = (in.U8() & 1) != 0 ? kGmBody : 400; break;
            case 6: {
                const uint8_t slot = in.U8();
                const uint32_t serials[3] = {0, kPlayer, kFriend};
                // One byte gives it all: 0x28 is 40, so slot 0, serial index 2 (kFriend), bit 3
                // set for the name and no invitation.
                SetPartyMemberForTests(slot % 10, serials[(slot >> 4) % 3], (slot & 8) != 0 ? "Ann" : "");
                PartyInvitePending = (slot & 0x80) != 0;
                break;
            }
            case 7: GetLoginFlow().inWorld = !GetLoginFlow().inWorld; break;
            case 8:
                if (IsInputWindowEditing()) InputWindowCancelPrompt();
                break;
            case 9: {
                const uint8_t flags = in.U8();
                UnicodeSpeech = (flags & 1) != 0;
                IgnoreGuildChat = (flags & 2) != 0;
                IgnoreAllianceChat = (flags & 4) != 0;
                break;
            }
            case 10: {
                // Shard chat: the own presence and address, a contact and its presence.
                const uint8_t flags = in.U8();
                std::snprintf(ShardChatOwnAddress, sizeof ShardChatOwnAddress, "%s", (flags & 1) != 0 ? "me@s" : "");
                ShardChatPresence = (flags >> 1) & 1;
                // The name holds characters XML must escape, so a stanza that carries it raw fails
                // the parse in Check. When the add answers false, neither branch runs and the
                // contact stays as it was.
                if ((flags & 4) != 0 && AddShardChatContact("ann@s", "Ann <&>")) {
                    ShardChatContact = &ShardChatRoster()[FindShardChatContact("ann@s")];
                    ShardChatContact->presence = (flags >> 3) & 1;
                } else if ((flags & 4) == 0) {
                    ShardChatContact = nullptr;
                }
                break;
            }
            default: break;
        }
        broken = CheckLine();
    }

    // CheckLine reports a missing line as a failure, so the line may go only after the last step.
    DeleteInputWindow();
    DeletePlayerObject();
    GetLoginFlow().inWorld = false;
    g_pendingPrompt = PendingPrompt();
    SetMainPacketTarget(nullptr);
    ClearSpeechQueue();
    ClearPartyMembers();
    ResetShardChatRoster();
    InputSwallowNextChar = false;
    InputHistoryWriteIndex = 0;
    // These two are reset singly, so the other claims on the gump boundary stay until EndInputLine
    // resets it whole.
    GetGumpBoundary().showSystemMessage.Reset();
    GetGumpBoundary().isKeyDown.Reset();
    GetChatBoundary().Reset();
    return broken;
}

// Does nothing unless the set-up ran. The gumps still open are deleted before the gump system
// ends, and clearing g_ready makes the next RunInputLine build everything anew.
void EndInputLine() {
    if (!g_ready) return;
    while (TopGumpList != nullptr) delete TopGumpList;
    ShutdownGumpSystem();
    FreeBackBufferDib();
    FreeFonts();
    FreeUnicodeFonts();
    SetGameViewSize(640, 480);
    GetGumpBoundary().Reset();
    g_ready = false;
}

}  // namespace Fuzz
