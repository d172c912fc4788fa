// The server gump packets. Both carry a serial, a gump id, a position, the layout text and the text
// lines; the compressed one packs the layout and the lines into zlib blocks. Either is dropped whole when
// a field, a block or a line is missing or runs past the packet.
#include "net/handlers/server_gump_handlers.h"

#include <cstring>

#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "net/gump_blocks.h"
#include "net/packet_reader.h"
#include "server_windows/generic_gump.h"

namespace {

/// The ids whose window the server re-sends in place: a new one replaces the open one.
constexpr uint32_t kReplacedGumpIds[] = {9232, 999116, 999117};

// Program lifetime: the server windows' own calls, unless a test stood its own in.
constexpr ServerGumpSeams kServerWindows{OpenGenericGump, GenericGumpMayClose};
ServerGumpSeams g_seams = kServerWindows;

/// The layout as the window reads it: the bytes up to the first NUL.
std::string LayoutText(const uint8_t* bytes, size_t n) {
    const void* end = n != 0 ? std::memchr(bytes, 0, n) : nullptr;
    return std::string(reinterpret_cast<const char*>(bytes),
                       end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - bytes) : n);
}

CGump* OpenWindow(uint32_t x, uint32_t y, const std::string& layout, const std::vector<std::u16string>& lines,
                  uint32_t serial, uint32_t gumpId) {
    return g_seams.open(static_cast<int32_t>(x), static_cast<int32_t>(y), layout, lines, serial, gumpId);
}

bool MayClose(CGump* gump) { return g_seams.mayClose(gump); }

/// Whether a compressed gump of this id replaces an open one of the same id.
bool IsReplacedServerGumpId(uint32_t gumpId) {
    for (uint32_t id : kReplacedGumpIds)
        if (id == gumpId) return true;
    return false;
}

}  // namespace

ServerGumpSeams& GetServerGumpSeams() { return g_seams; }
void ResetServerGumpSeams() { g_seams = kServerWindows; }

void HandleServerGumpPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint32_t gumpId = in.U32();
    const uint32_t x = in.U32();
    const uint32_t y = in.U32();
    const std::span<const uint8_t> layout = in.Take(in.U16());
    const uint16_t lineCount = in.U16();
    const std::span<const uint8_t> lineBytes = in.Take(in.Remaining());
    std::vector<std::u16string> lines;
    if (!in.Ok() || !ReadGumpTextLines(lineBytes, lineCount, lines)) return;
    OpenWindow(x, y, LayoutText(layout.data(), layout.size()), lines, serial, gumpId);
}

void HandleCompressedServerGumpPacket(PacketView packet) {
    PacketReader in(packet);
    const uint32_t serial = in.U32();
    const uint32_t gumpId = in.U32();
    const uint32_t x = in.U32();
    const uint32_t y = in.U32();
    const std::span<const uint8_t> layoutBlock = in.Take(in.U32());
    const uint32_t lineCount = in.U32();
    const std::span<const uint8_t> lineBlock = in.Take(in.U32());
    if (!in.Ok()) return;

    std::vector<uint8_t> layoutBytes;
    std::vector<uint8_t> lineBytes;
    std::vector<std::u16string> lines;
    if (!InflateGumpBlock(layoutBlock, layoutBytes) || !InflateGumpBlock(lineBlock, lineBytes) ||
        !ReadGumpTextLines(lineBytes, lineCount, lines)) {
        return;
    }
    const std::string layout = LayoutText(layoutBytes.data(), layoutBytes.size());
    if (layout.empty()) return;

    if (IsReplacedServerGumpId(gumpId)) {
        if (CGump* open = FindGenericGumpById(gumpId); open != nullptr) {
            // A window the player is dragging stays, and the new one is not shown.
            if (!MayClose(open)) return;
            RememberGumpPosition(gumpId, open->x, open->y);
            delete open;
        }
    }
    OpenWindow(x, y, layout, lines, serial, gumpId);
}
