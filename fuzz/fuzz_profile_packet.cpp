// Fuzz target: the character profile window. Bytes are a script of operations: profile display packets
// (0xB8) of any length and content for a few serials (one of them the player's), then clicks, keys, wheel
// turns, slider reports and drags, resizes, minimising and closing. After each step every profile window
// keeps its texts within 1023 units, its caret inside its text, its scroll offset between 0 and its maximum,
// and no serial has two windows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "game_windows/prof_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/thumb_gump.h"
#include "journal_data.h"
#include "net/handlers/profile_handlers.h"
#include "net/packet_codec.h"
#include "render/back_buffer.h"
#include "render/text/unicode_font.h"
#include "small_windows_data.h"
#include "support/install_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/localisation_writers.h"
#include "world/player.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t kPlayer = 0x00000100;
constexpr uint32_t kSerials[4] = {kPlayer, 0x00000200, 0x00000300, 0x40000400};

[[noreturn]] void Fail(const char* why) {
    std::fprintf(stderr, "profile window rule broken: %s\n", why);
    std::abort();
}

/// The sent updates go nowhere.
class Sink : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};
Sink g_sink;

/// The scroll's, the buttons' and the separators' art, and Unicode font 1: 7-pixel boxes for printable
/// ASCII and none for the rest, so that some typed characters are refused.
void WriteInstall(const fs::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddJournalGumpArt(gumps);
    SampleData::AddSmallWindowGumpArt(gumps);
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
    const std::string font = TestSupport::BoxGlyphUnicodeFontFile(7, 5, 0);
    for (const char* name : {"unifont.mul", "unifont1.mul"}) {
        std::FILE* file = std::fopen((folder / name).c_str(), "wb");
        if (file == nullptr) continue;
        std::fwrite(font.data(), 1, font.size(), file);
        std::fclose(file);
    }
}

std::vector<ProfGump*> Windows() {
    std::vector<ProfGump*> found;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next)
        if (IsValidObject(gump) && gump->IsProfGump()) found.push_back(static_cast<ProfGump*>(gump));
    return found;
}

void Check() {
    std::set<uint32_t> serials;
    for (const ProfGump* window : Windows()) {
        if (!serials.insert(window->serial).second) Fail("two windows of one serial");
        for (const std::u16string* text : {&window->title, &window->lowerText, &window->text})
            if (text->size() > static_cast<size_t>(ProfGump::kMaxTextUnits)) Fail("a text past its field");
        if (window->caret < 0 || window->caret > static_cast<int32_t>(window->text.size())) Fail("caret outside");
        if (window->scroll < 0 || window->scroll > window->maxScroll) Fail("scroll outside its range");
    }
}

/// A display packet: a serial from the set, then the title, lower text and profile text as raw bytes that
/// may hold terminators anywhere or none (a body of up to 6,000 bytes passes every field's size); the length
/// field is right.
std::vector<uint8_t> DisplayPacket(FuzzInput& in) {
    std::vector<uint8_t> packet = {0xB8, 0, 0};
    const uint32_t serial = kSerials[in.U8() % 4];
    for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<uint8_t>(serial >> shift));
    const size_t length = in.U16() % 6000;
    const std::vector<uint8_t> body = in.Take(length);
    packet.insert(packet.end(), body.begin(), body.end());
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}

uint32_t KeyCode(uint8_t pick, FuzzInput& in) {
    static const uint32_t kKeys[] = {8, 9, 13, 27, 0xE023, 0xE024, 0xE025, 0xE026, 0xE027, 0xE028, 0xE02E, 0xE070};
    if (pick % 3 == 0) return kKeys[in.U8() % (sizeof(kKeys) / sizeof(kKeys[0]))];
    if (pick % 3 == 1) return 32 + in.U8() % 95;
    return in.U32() % 0x11000;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    WriteInstall(Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-profile-packet"));
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    LoadUnicodeFonts();
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    GetGumpBoundary().commitFocus.StandIn(FocusCommit::ProfGump, CommitProfileGump);
    SetMainPacketTarget(&g_sink);
    CreatePlayerObject(kPlayer);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    while (in.More()) {
        const uint8_t op = in.U8();
        const std::vector<ProfGump*> windows = Windows();
        ProfGump* window = windows.empty() ? nullptr : windows[in.U8() % windows.size()];
        switch (op % 8) {
            case 0: {
                const std::vector<uint8_t> packet = DisplayPacket(in);
                HandleProfilePacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
                break;
            }
            case 1:  // a click: the first starts editing the player's own profile, the second is a double click
                if (window != nullptr) {
                    window->OnLeftDown(10, 10);
                    window->OnLeftUp(10, 10);
                }
                break;
            case 2: {  // a run of keys to the focused window, or to the chosen one
                const int count = 1 + in.U8() % 16;
                for (int i = 0; i < count && in.More(); ++i) {
                    const uint32_t code = KeyCode(in.U8(), in);
                    CGump* target = FocusGump != nullptr ? FocusGump : window;
                    if (target != nullptr && IsValidObject(target)) target->OnKey(code);
                }
                break;
            }
            case 3: {
                const auto notches = static_cast<int8_t>(in.U8());
                if (window != nullptr) window->OnWheel(0, 0, notches);
                break;
            }
            case 4: {  // the slider dragged, or a report of any position and length
                const int32_t position = in.I32();
                const int32_t range = in.I32();
                if (window == nullptr) break;
                if ((op & 0x10) != 0 && window->slider != nullptr) {
                    window->slider->OnLeftDown(0, 0);
                    window->slider->OnMouseMove(0, position % 600);
                    window->slider->OnLeftUp(0, 0);
                } else {
                    window->OnThumbMoved(position, range, window->slider);
                }
                break;
            }
            case 5: {
                const int w = static_cast<int16_t>(in.U16());
                const int h = static_cast<int16_t>(in.U16());
                if (window != nullptr) window->Resize(w, h, 0);
                break;
            }
            case 6:
                if (window == nullptr) break;
                if ((op & 0x10) != 0) {
                    window->StopEditing();
                } else if (window->minimized == 0) {
                    window->Minimize();
                } else {
                    window->Maximize();
                }
                break;
            default:
                if (window != nullptr) window->OnRightUp(0, 0);
                break;
        }
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    return 0;
}
