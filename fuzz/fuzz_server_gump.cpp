// Fuzz target: server gumps from raw layouts and text lines, then presses, releases, keys, hovers, page
// turns and replies, with the gump's rules checked after every step.
//
// Input: byte 0 chooses the half. The rest, up to the first pair of zero bytes, is the layout and up to
// eight text lines, separated by single zero bytes (line bytes widened to UTF-16); after the pair, three
// bytes per action: the action (its value modulo 6), then two arguments.
// - An even byte 0: the raw half. The layout and lines go straight into a `GenericGump`.
// - An odd byte 0: the packet half, through the packet handlers. Bit 1 picks the compressed packet (0xDD,
//   the harness deflates the blocks) over the plain one (0xB0); bit 2 sends the rest of the input as the
//   packet's body instead, so that its fields and blocks are whatever the bytes say; bit 3 sends the packet
//   twice (a replaceable gump id meets its open twin); bits 4-5 pick the gump id.
#include <algorithm>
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
#include "net/handlers/server_gump_handlers.h"
#include "net/packet_dispatch.h"
#include "server_windows/generic_gump.h"
#include "support/gump_wire.h"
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

/// The layout and lines of an input, and where its actions start.
struct Pieces {
    std::string layout;
    std::vector<std::u16string> lines;
    size_t actionsAt = 0;
};

Pieces Split(const uint8_t* data, size_t size) {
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
    Pieces out;
    out.layout = pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i) {
        std::u16string line;
        for (char c : pieces[i]) line.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
        out.lines.push_back(line);
    }
    out.actionsAt = std::min(size, textEnd + 2);
    return out;
}

void RunRaw(const uint8_t* data, size_t size) {
    const Pieces pieces = Split(data, size);
    auto* gump = static_cast<GenericGump*>(OpenGenericGump(10, 10, pieces.layout, pieces.lines, 0x01020304, 7));
    Check(*gump);
    RunActions(gump, data + pieces.actionsAt, size - pieces.actionsAt);
}

/// The gump ids the packet half uses: a plain one and the three a compressed gump replaces.
constexpr uint32_t kPacketGumpIds[] = {7, 9232, 999116, 999117};

void Deliver(const TestSupport::Bytes& packet) {
    if (packet.size() < 3 || packet.size() > 0xFFFF) return;
    const PacketHandler handler = GetPacketDispatchEntry(packet[0]).handler;
    if (handler == nullptr) Capture::Fail("no handler for a server gump packet");
    handler(TestSupport::View(packet));
}

void RunPackets(uint8_t mode, const uint8_t* data, size_t size) {
    const bool compressed = (mode & 0x02) != 0;
    const bool bodyAsIs = (mode & 0x04) != 0;
    const int times = (mode & 0x08) != 0 ? 2 : 1;
    TestSupport::Bytes packet;
    size_t actionsAt = size;
    if (bodyAsIs) {
        packet = {static_cast<uint8_t>(compressed ? 0xDD : 0xB0), 0, 0};
        packet.insert(packet.end(), data, data + std::min<size_t>(size, 0xFFFF - 3));
        packet[1] = static_cast<uint8_t>(packet.size() >> 8);
        packet[2] = static_cast<uint8_t>(packet.size());
    } else {
        const Pieces pieces = Split(data, size);
        TestSupport::ServerGumpFields fields;
        fields.serial = 0x01020304;
        fields.gumpId = kPacketGumpIds[(mode >> 4) & 3];
        fields.x = 10;
        fields.y = 10;
        fields.layout = pieces.layout;
        fields.lines = pieces.lines;
        packet = compressed ? TestSupport::CompressedServerGumpPacket(fields) : TestSupport::ServerGumpPacket(fields);
        actionsAt = pieces.actionsAt;
    }
    for (int i = 0; i < times; ++i) Deliver(packet);
    // The actions go to the newest server gump the packets opened, if any.
    GenericGump* gump = nullptr;
    for (CGump* g = TopGumpList; g != nullptr && gump == nullptr; g = g->next)
        if (g->IsGenericGump()) gump = static_cast<GenericGump*>(g);
    if (gump == nullptr) return;
    Check(*gump);
    RunActions(gump, data + actionsAt, size - actionsAt);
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
    if ((data[0] & 1) == 0)
        RunRaw(data + 1, size - 1);
    else
        RunPackets(data[0], data + 1, size - 1);
    while (TopGumpList != nullptr) delete TopGumpList;
    FocusGump = nullptr;
    return 0;
}
