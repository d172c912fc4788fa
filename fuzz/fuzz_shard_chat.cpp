// Fuzz target: the shard chat. Bytes are a script of operations: 0xF9 packets of any kind and bytes through
// their handler, stanza documents of any text (the dictionary holds the names the stanzas use), lines added
// to any conversation, the window and its panel opened, closed, minimised, restored, resized and scrolled,
// contacts chosen, and the panel's buttons. After each step at most 50 records are in use, the address
// lookup holds exactly the addresses in use, the roster order is linked both ways through records in use
// only, the current contact is none or in use, and the window shows an entry of its conversation or none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/thumb_gump.h"
#include "journal_data.h"
#include "net/handlers/shard_chat_handlers.h"
#include "render/back_buffer.h"
#include "render/text/bitmap_font.h"
#include "server_windows/journal.h"
#include "server_windows/shard_chat_contacts_gump.h"
#include "server_windows/shard_chat_gump.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/shard_chat_stanzas.h"
#include "shard_chat_data.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"

namespace fs = std::filesystem;

namespace {

/// Every required file with one small record, and the journal's and the shard chat's art.
void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddJournalGumpArt(gumps);
    SampleData::AddShardChatGumpArt(gumps);
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
}

/// Fonts 1 and 2 (the panel's) with glyphs 6 wide and 10 high.
std::string FontsFile() {
    std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
    for (int number : {1, 2}) {
        TestSupport::FontSpec& font = fonts[static_cast<size_t>(number)];
        font.present = true;
        for (int c = 32; c < 256; ++c) {
            TestSupport::GlyphSpec glyph;
            glyph.width = static_cast<uint8_t>(c == 32 ? 3 : 6);
            glyph.height = 10;
            glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, c == 32 ? 0 : 0x7FFF);
            font.glyphs.push_back(glyph);
        }
    }
    return TestSupport::BuildFontsFile(fonts);
}

bool InRing(const JournalRing* ring, const JournalEntry* entry) {
    for (const JournalEntry* e = ring->head; e != nullptr; e = e->next)
        if (e == entry) return true;
    return false;
}

void Check() {
    const RosterRecord* records = ShardChatRoster();
    size_t used = 0;
    const RosterRecord* head = nullptr;
    for (int i = 0; i < kRosterRecords; ++i) {
        const RosterRecord& r = records[i];
        if (r.index < 0) continue;
        ++used;
        if (r.index != i || FindShardChatContact(r.address) != i) std::abort();
        if (r.next != nullptr && (r.next->index < 0 || r.next->previous != &r)) std::abort();
        if (r.previous != nullptr && (r.previous->index < 0 || r.previous->next != &r)) std::abort();
        if (r.previous == nullptr) {
            if (head != nullptr) std::abort();  // two heads: the order is broken
            head = &r;
        }
    }
    if (ShardChatAddressCount() != used) std::abort();
    size_t walked = 0;
    for (const RosterRecord* r = head; r != nullptr && walked <= used; r = r->next) ++walked;
    if (walked != used) std::abort();
    if (ShardChatContact != nullptr && ShardChatContact->index < 0) std::abort();
    const CShardChatGump* window = FindShardChatGump();
    if (window != nullptr && window->firstVisible != nullptr && !InRing(window->ring, window->firstVisible))
        std::abort();
}

/// A document of the given stanza text inside the frame, or the text alone.
std::string Document(const std::string& text, bool framed) {
    if (!framed) return text;
    return R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><veloria_stanza>)" + text + "</veloria_stanza>";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-shard-chat"));
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    const std::string fonts = FontsFile();
    LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(fonts.data()), fonts.size());
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    WireJournalWindow();
    WireShardChat();
    InitJournal();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    while (TopGumpList != nullptr) delete TopGumpList;
    ResetShardChatRoster();
    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        CShardChatGump* window = FindShardChatGump();
        CShardChatContactsGump* panel = window != nullptr ? window->panel : nullptr;
        switch (op % 10) {
            case 0: {  // a raw packet
                std::vector<uint8_t> packet = {0xF9, 0, 0};
                const std::vector<uint8_t> body = in.Take(in.U16() % 1200);
                packet.insert(packet.end(), body.begin(), body.end());
                packet[1] = static_cast<uint8_t>(packet.size() >> 8);
                packet[2] = static_cast<uint8_t>(packet.size());
                HandleShardChatPacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 1: {  // a stanza of any text, framed or not
                const uint8_t kind = in.U8() % 4;
                const std::string text = in.TakeText(in.U16() % 2000);
                HandleShardChatStanza(kind, Document(text, (op & 0x80) != 0));
                break;
            }
            case 2: {  // a line into any conversation, as the speech line adds them
                const int32_t contact = static_cast<int8_t>(in.U8());
                std::u16string text(in.U8(), u'x');
                AddShardChatLine(text.c_str(), static_cast<int32_t>(in.U16()), contact);
                break;
            }
            case 3:
                if (window == nullptr) {
                    OpenShardChatWindow();
                } else if ((op & 0x80) != 0) {
                    delete window;
                } else {
                    OpenShardChatWindow();
                }
                break;
            case 4:
                if (window == nullptr) break;
                if ((op & 0x10) != 0) {
                    window->OnRightUp(1, 1);
                } else if ((op & 0x20) != 0) {
                    window->RestoreWithPanel();
                } else {
                    ShardChatContactsToggle(window);
                }
                break;
            case 5:
                if (panel == nullptr) break;
                panel->commandId = static_cast<int8_t>(in.U8());
                switch ((op >> 4) % 4) {
                    case 0: ShardChatSelectContact(panel); break;
                    case 1: SendShardChatRemoveContact(panel); break;
                    case 2: SendShardChatQuery(panel); break;
                    default: SendShardChatPresence(panel); break;
                }
                break;
            case 6:
                if (panel == nullptr) break;
                if ((op & 0x10) != 0) {
                    ShardChatContactsUp(panel);
                } else if ((op & 0x20) != 0) {
                    ShardChatContactsDown(panel);
                } else {
                    const int32_t position = in.I32();
                    panel->OnScroll(position, in.I32());
                }
                break;
            case 7:
                if (panel == nullptr) break;
                {
                    const int track = in.U8();
                    const int offset = in.U16() % 500;
                    panel->TrackClick(track, offset);
                }
                panel->OnRightUp(0, 0);
                break;
            case 8:
                if (window == nullptr) break;
                if ((op & 0x10) != 0) {
                    JournalScrollUp(window);
                } else if ((op & 0x20) != 0) {
                    JournalScrollDown(window);
                } else {
                    const int32_t position = in.I32();
                    window->OnThumbMoved(position, in.I32(), window->thumb);
                }
                break;
            default:
                if (window != nullptr) {
                    const int width = in.U16() % 1000;
                    const int height = in.U16() % 1000;
                    window->Resize(width, height, 0);
                }
                break;
        }
        Check();
    }
    return 0;
}
