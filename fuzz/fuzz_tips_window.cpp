// Fuzz target: the tips window. Bytes are a script of operations: tip packets (0xA6) of every type and
// length through their handler, presses held on the scroll track, thumb moves of any value, resizes, the
// "Don't show again" toggle, the tip buttons, minimising and right clicks. After each step every tips
// window holds at most 100 lines of at most 79 characters with its first line among them, and a packet of
// type 1 has opened no window.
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
#include "gumps/toggle_control.h"
#include "journal_data.h"
#include "net/handlers/notice_handlers.h"
#include "net/packet_codec.h"
#include "render/back_buffer.h"
#include "render/text/bitmap_font.h"
#include "server_windows/tips_gump.h"
#include "small_windows_data.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "fuzz_input.h"

namespace fs = std::filesystem;

namespace {

/// Every required file with one small record, and the journal's and the tips window's art.
void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddJournalGumpArt(gumps);
    SampleData::AddSmallWindowGumpArt(gumps);
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
}

/// Fonts 6 (the tip's lines) and 9 (the toggle's label) with glyphs 6 wide and 10 high.
std::string FontsFile() {
    std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
    for (int number : {CTipsGump::kFont, 9}) {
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

int CountWindows() {
    int count = 0;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (dynamic_cast<CTipsGump*>(gump) != nullptr) ++count;
    return count;
}

CTipsGump* FirstWindow() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (auto* tips = dynamic_cast<CTipsGump*>(gump)) return tips;
    return nullptr;
}

void Check() {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        const auto* tips = dynamic_cast<const CTipsGump*>(gump);
        if (tips == nullptr) continue;
        const int32_t count = static_cast<int32_t>(tips->lines.size());
        if (count > CTipsGump::kMaxLines) std::abort();
        for (const std::string& line : tips->lines)
            if (line.size() > CTipsGump::kMaxLineLength) std::abort();
        if (tips->firstLine < 0 || tips->firstLine > (count > 0 ? count - 1 : 0)) std::abort();
    }
}

/// A tip packet: a type, a number, a length field that may disagree with the text, and the text.
std::vector<uint8_t> TipPacket(FuzzInput& in) {
    std::vector<uint8_t> packet = {0xA6, 0, 0, in.U8()};
    for (int i = 0; i < 4; ++i) packet.push_back(in.U8());
    const uint16_t said = in.U16();
    packet.push_back(static_cast<uint8_t>(said >> 8));
    packet.push_back(static_cast<uint8_t>(said));
    const size_t length = in.U16() % 4000;
    for (size_t i = 0; i < length; ++i) {
        const uint8_t byte = in.U8();
        packet.push_back(byte % 7 == 0 ? '\r' : byte);
    }
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-tips-window"));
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
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        CTipsGump* window = FirstWindow();
        switch (op % 9) {
            case 0: {  // a tip packet through its handler; type 1 opens nothing
                const std::vector<uint8_t> packet = TipPacket(in);
                const int before = CountWindows();
                HandleTipOrNoticePacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
                if (packet[3] == 1 && CountWindows() != before) std::abort();
                break;
            }
            case 1: {  // a press held on the window for some hover ticks, then released
                const int px = static_cast<int16_t>(in.U16());
                const int py = static_cast<int16_t>(in.U16());
                const int ticks = in.U8() % 8;
                if (window == nullptr) break;
                window->OnLeftDown(px, py);
                for (int t = 0; t < ticks; ++t) window->OnHover();
                window->OnLeftUp(px, py);
                break;
            }
            case 2: {  // the thumb dragged, or told any position and range
                const int32_t position = in.I32();
                const int32_t range = in.I32();
                if (window == nullptr) break;
                if ((op & 0x10) != 0 && window->thumb != nullptr) {
                    window->thumb->OnLeftDown(0, 0);
                    window->thumb->OnMouseMove(0, position % 400);
                    window->thumb->OnLeftUp(0, 0);
                } else {
                    window->OnThumbMoved(position, range, window->thumb);
                }
                break;
            }
            case 3: {  // a resize, within the screen as the resize frame keeps it (a larger one would only
                       // cost the time of making its surfaces)
                const int w = in.U16() % 641;
                const int h = in.U16() % 481;
                if (window != nullptr) window->ResizeTo(w, h);
                break;
            }
            case 4:  // the toggle
                if (window != nullptr && window->dontShow != nullptr) {
                    window->dontShow->OnLeftDown(0, 0);
                    window->dontShow->OnLeftUp(0, 0);
                }
                break;
            case 5:
                if (window != nullptr) (op & 0x10) != 0 ? TipNext(window) : TipPrevious(window);
                break;
            case 6:
                if (window != nullptr) window->OnRightUp(0, 0);
                break;
            case 7:
                if (window == nullptr) break;
                if (window->minimized == 0) {
                    window->Minimize();
                } else {
                    window->Maximize();
                }
                break;
            default:
                if (window != nullptr) {
                    const auto clickX = static_cast<int16_t>(in.U16());
                    const auto clickY = static_cast<int16_t>(in.U16());
                    window->TrackClick(clickX, clickY);
                }
                break;
        }
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    return 0;
}
