// Fuzz target: the journal and its window. Bytes are a script of operations: 8-bit and UTF-16 texts of any
// bytes and length, conversation lines, arrows and wheel, thumb positions of any value, presses and hover
// ticks on the track, resizes, the scroll lock, muting, readable hues, both log modes, and the window opened,
// minimised, restored and closed. After each step the rings' links must hold and every journal window must
// show an entry of the ring (or nothing) from a row inside it; the window is drawn after each new text.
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
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/thumb_gump.h"
#include "journal_data.h"
#include "render/back_buffer.h"
#include "render/text/bitmap_font.h"
#include "server_windows/journal.h"
#include "server_windows/shard_chat_roster.h"
#include "server_windows/server_window_options.h"
#include "server_windows/system_message.h"
#include "server_windows/text_gump.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "fuzz_input.h"

namespace fs = std::filesystem;

namespace {

constexpr char kLogName[] = "journal-log.txt";

/// Every required file with one small record, and the journal's gump art.
void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddJournalGumpArt(gumps);
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
}

/// Font 9 (the journal's) with glyphs 7 wide and 12 high.
std::string FontsFile() {
    std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
    TestSupport::FontSpec& font = fonts[CTextGump::kNarrowFont];
    font.present = true;
    for (int c = 32; c < 256; ++c) {
        TestSupport::GlyphSpec glyph;
        glyph.width = static_cast<uint8_t>(c == 32 ? 4 : 7);
        glyph.height = 12;
        glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, c == 32 ? 0 : 0x7FFF);
        font.glyphs.push_back(glyph);
    }
    return TestSupport::BuildFontsFile(fonts);
}

void CheckRing(const JournalRing& ring) {
    if (ring.count < 0 || ring.count > kJournalRingSlots || ring.start < 0 || ring.start >= kJournalRingSlots)
        std::abort();
    const JournalEntry* before = nullptr;
    int i = 0;
    for (const JournalEntry* e = ring.head; e != nullptr; e = e->next, ++i) {
        if (i >= ring.count || e != &ring.slots[(ring.start + i) % kJournalRingSlots] || e->previous != before)
            std::abort();
        before = e;
    }
    if (i != ring.count || before != ring.tail) std::abort();
}

bool InRing(const JournalRing& ring, const JournalEntry* entry) {
    for (const JournalEntry* e = ring.head; e != nullptr; e = e->next)
        if (e == entry) return true;
    return false;
}

void Check() {
    CheckRing(GetJournal());
    for (int slot = 0; slot < kConversationRingCount; ++slot) CheckRing(*GetConversationRing(slot));
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!gump->IsTextGump()) continue;
        const auto* window = static_cast<const CTextGump*>(gump);
        if (window->firstVisible == nullptr) continue;
        if (!InRing(GetJournal(), window->firstVisible) || window->offset < 0) std::abort();
    }
}

CTextGump* FirstWindow() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (gump->IsTextGump()) return static_cast<CTextGump*>(gump);
    return nullptr;
}

/// What `InitJournal` does to a ring, for the slots in use only: an input fills a few of the 5,100 slots,
/// and every other one is still as the first emptying left it.
void EmptyUsedSlots(JournalRing& ring) {
    for (int i = 0; i < ring.count; ++i) {
        JournalEntry& entry = ring.slots[(ring.start + i) % kJournalRingSlots];
        entry.text.narrow[0] = 0;
        entry.hue = 0;
        entry.wide = 0;
        entry.next = entry.previous = nullptr;
    }
    ring.count = 0;
    ring.start = 0;
    ring.head = ring.tail = nullptr;
}

/// The journal as start-up leaves it: `InitJournal` for the first input, then its work on what an input
/// can have changed (a ring only ever holds its slots start .. start + count - 1, as appending fills them).
void StartJournal() {
    static bool emptied = false;
    if (!emptied) {
        InitJournal();
        emptied = true;
        return;
    }
    EmptyUsedSlots(GetJournal());
    for (int slot = 0; slot < kConversationRingCount; ++slot) EmptyUsedSlots(*GetConversationRing(slot));
    ResetShardChatRoster();
    SetJournalPrefix(1, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-journal"));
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StartJournal();
    CloseJournalSaveFile();
    std::error_code ignored;
    fs::remove(kLogName, ignored);
    JournalSaveFile = kLogName;
    JournalSaveEnabled = true;
    JournalSaveUnicode = false;
    ReadableJournal = false;
    JournalMuted = false;

    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        CTextGump* window = FirstWindow();
        switch (op % 12) {
            case 0: {  // an 8-bit text of any bytes, up to past the entry's size
                std::string text(in.U16() % 2600, '\0');
                for (char& c : text) c = static_cast<char>(in.U8());
                AddJournalTextA(text.c_str(), in.I32());
                break;
            }
            case 1: {  // a UTF-16 text of any units
                std::u16string text(in.U16() % 1300, u'\0');
                for (char16_t& c : text) c = static_cast<char16_t>(in.U16());
                AddJournalText(text.c_str(), in.I32());
                break;
            }
            case 2: {  // a conversation line
                JournalRing* ring = GetConversationRing(in.U8() % kConversationRingCount);
                if ((op & 0x80) != 0) {
                    std::u16string text(in.U8(), u'\0');
                    for (char16_t& c : text) c = static_cast<char16_t>(in.U16());
                    AppendToJournalRing(*ring, text.c_str(), true, in.I32());
                } else {
                    std::string text(in.U8(), '\0');
                    for (char& c : text) c = static_cast<char>(in.U8());
                    AppendToJournalRing(*ring, text.c_str(), false, in.I32());
                }
                break;
            }
            case 3:
                if (window != nullptr) (op & 0x10) != 0 ? JournalScrollUp(window) : JournalScrollDown(window);
                break;
            case 4:
                if (window != nullptr) window->OnWheel(0, 0, static_cast<int8_t>(in.U8()));
                break;
            case 5: {
                const int32_t position = in.I32();
                const int32_t range = in.I32();
                if (window != nullptr) window->OnThumbMoved(position, range, window->thumb);
                break;
            }
            case 6: {  // a press, hover ticks and the release anywhere on the window
                const int px = static_cast<int16_t>(in.U16());
                const int py = static_cast<int16_t>(in.U16());
                const int ticks = in.U8() % 8;
                if (window == nullptr) break;
                window->OnLeftDown(px, py);
                for (int t = 0; t < ticks; ++t) window->OnHover();
                window->OnLeftUp(px, py);
                break;
            }
            case 7: {  // a resize, held as the frame holds it to the screen
                const int w = in.U16() % 1000;
                const int h = in.U16() % 1200;
                if (window != nullptr) window->ResizeTo(w, h);
                break;
            }
            case 8:
                if (window != nullptr) {
                    window->SetScrollLock((op & 0x10) != 0);
                    JournalScrollLockChanged(window);
                }
                break;
            case 9:
                JournalMuted = (op & 0x10) != 0;
                ReadableJournal = (op & 0x20) != 0;
                if (((op & 0x40) != 0) != JournalSaveUnicode) {
                    CloseJournalSaveFile();
                    JournalSaveUnicode = (op & 0x40) != 0;
                }
                break;
            case 10:
                OpenJournalWindow();
                break;
            default:
                if (window == nullptr) break;
                if ((op & 0x30) == 0x10) {
                    window->OnRightUp(0, 0);
                } else if (window->minimized == 0) {
                    window->Minimize();
                } else {
                    window->Maximize();
                }
                break;
        }
        Check();
        // Drawing the window reads every visible entry within its surface: after every change of what the
        // journal holds or how it shows it (the window's own steps draw it themselves).
        const uint8_t kind = op % 12;
        if ((kind == 0 || kind == 1 || kind == 9) && FirstWindow() != nullptr) FirstWindow()->Redraw();
    }
    if (FirstWindow() != nullptr) FirstWindow()->Redraw();
    while (CGump* window = FirstWindow()) delete window;
    CloseJournalSaveFile();
    return 0;
}
