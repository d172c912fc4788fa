// Fuzz target: server gumps from raw layouts and text lines, then presses, releases, keys, hovers, page
// turns and replies, with the gump's rules checked after every step.
//
// Input: byte 0 chooses the half. The raw half: the rest up to the first pair of zero bytes is the layout
// and up to eight text lines, separated by single zero bytes (line bytes widened to UTF-16); after the pair,
// three bytes per action: the action (its value modulo 6), then two arguments.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_folder.h"
#include "gumps/gump_manager.h"
#include "net/packet_codec.h"
#include "render/text/surface.h"
#include "render/text/unicode_font.h"
#include "server_windows/generic_gump.h"
#include "support/localisation_writers.h"

namespace {

constexpr size_t kMostLines = 8;

/// Takes the sent packets, so that replies go somewhere and can be measured.
class Capture : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        if (n > 65535) Fail("a packet longer than 65,535 bytes went out");
        last.assign(bytes, bytes + n);
        return true;
    }
    [[noreturn]] static void Fail(const char* why) {
        std::fprintf(stderr, "server gump rule broken: %s\n", why);
        std::abort();
    }
    std::vector<uint8_t> last;
};
Capture g_capture;

uint32_t Be32(const std::vector<uint8_t>& p, size_t at) {
    return at + 4 <= p.size() ? static_cast<uint32_t>(p[at] << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3]) : 0;
}

/// The rules after each step: the surface within the cap, and the reply within a packet, parsing back to
/// the tree's counts.
void Check(GenericGump& gump) {
    GumpSurface& surface = gump.Surface();
    if (surface.width < 1 || surface.height < 1 || surface.width > GenericGump::kMaxSurfaceSide ||
        surface.height > GenericGump::kMaxSurfaceSide)
        Capture::Fail("surface outside 1-4096");
    if (gump.width != surface.width || gump.height != surface.height) Capture::Fail("gump size is not its surface");
    uint32_t switches = 0;
    uint32_t entries = 0;
    std::vector<GGumpItem*> work;
    for (GGumpItem* item = gump.elements; item != nullptr; item = item->next) work.push_back(item);
    while (!work.empty()) {
        GGumpItem* item = work.back();
        work.pop_back();
        if ((item->kind == kItemCheckBox || item->kind == kItemRadio) && item->state != 0) ++switches;
        if (item->kind == kItemTextEntry) ++entries;
        for (GGumpItem* child = item->firstChild; child != nullptr; child = child->next) work.push_back(child);
    }
    std::vector<uint8_t> storage(65535);
    OutPacket packet(storage.data(), static_cast<uint32_t>(storage.size()));
    const bool built = BuildGumpReply(gump, 1, packet);
    if (built != (GumpReplySize(gump) <= 65535)) Capture::Fail("reply refused or built against its size");
    if (!built) return;
    const uint32_t length = PacketGetWriteLength(packet);
    if (length != GumpReplySize(gump)) Capture::Fail("reply length is not its size");
    const std::vector<uint8_t> bytes(storage.begin(), storage.begin() + length);
    if (Be32(bytes, 15) != switches) Capture::Fail("switch count");
    const size_t entryCountAt = 19 + 4 * static_cast<size_t>(switches);
    if (Be32(bytes, entryCountAt) != entries) Capture::Fail("entry count");
    size_t at = entryCountAt + 4;
    for (uint32_t i = 0; i < entries; ++i) {
        if (at + 4 > bytes.size()) Capture::Fail("entry past the end");
        const size_t n = static_cast<size_t>(bytes[at + 2] << 8 | bytes[at + 3]);
        if (n > static_cast<size_t>(kMaxEntryCharacters)) Capture::Fail("entry longer than 239");
        at += 4 + 2 * n;
    }
    if (at != bytes.size()) Capture::Fail("reply bytes do not parse back");
}

void RunActions(GenericGump* gump, const uint8_t* data, size_t size) {
    for (size_t at = 0; at + 3 <= size && gump != nullptr; at += 3) {
        const int a = data[at + 1];
        const int b = data[at + 2];
        switch (data[at] % 6) {
            case 0: gump->OnLeftDown(a, b); break;
            case 1: gump->OnLeftUp(a, b); break;
            case 2: gump->OnKey(static_cast<uint32_t>(a | b << 8)); break;
            case 3: gump->OnMouseOver(a - 1, b - 1); break;
            case 4:
                gump->currentPage = a % 5;
                gump->Redraw();
                break;
            default: gump->SendReply(a); break;
        }
        // A reply button may have closed the gump.
        if (!IsValidObject(gump)) gump = nullptr;
        if (gump != nullptr) Check(*gump);
    }
}

void RunRaw(const uint8_t* data, size_t size) {
    size_t end = 0;
    while (end + 1 < size && !(data[end] == 0 && data[end + 1] == 0)) ++end;
    const size_t textEnd = end + 1 < size ? end : size;
    std::vector<std::string> pieces(1);
    for (size_t i = 0; i < textEnd; ++i) {
        if (data[i] == 0) {
            if (pieces.size() > kMostLines) break;
            pieces.emplace_back();
        } else {
            pieces.back().push_back(static_cast<char>(data[i]));
        }
    }
    std::vector<std::u16string> lines;
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::u16string line;
        for (char c : pieces[i]) line.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        lines.push_back(line);
    }
    auto* gump = static_cast<GenericGump*>(OpenGenericGump(10, 10, pieces[0], lines, 0x01020304, 7));
    Check(*gump);
    if (textEnd + 2 < size) RunActions(gump, data + textEnd + 2, size - textEnd - 2);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-server-gump");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    // A font whose letters advance 6, so that texts have a size and keys append.
    std::map<char16_t, TestSupport::UnicodeGlyphSpec> glyphs;
    const TestSupport::UnicodeGlyphSpec box{0, 0, {"#####", "#...#", "#...#", "#####"}};
    for (char16_t c = u'!'; c <= u'~'; ++c) glyphs[c] = box;
    std::ofstream("unifont.mul", std::ios::binary) << TestSupport::UnicodeFontFile(glyphs);
    LoadUnicodeFonts();
    SetMainPacketTarget(&g_capture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // ---- The packet half (odd first bytes) ----
    // Meant for the server gump packets through their handlers (0xB0 plain, 0xDD with half of the inputs
    // deflated by the harness). Until those handlers are wired in here, odd first bytes run the raw half.
    RunRaw(data + 1, size - 1);
    while (TopGumpList != nullptr) delete TopGumpList;
    FocusGump = nullptr;
    return 0;
}
