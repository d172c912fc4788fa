// The receive path driven by arbitrary bytes: shared by the fuzz target and the test that replays its corpus.
#include "receive_path_harness.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "frame/boundary_wiring.h"
#include "game_windows/object_handle_gump.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/object_handles.h"
#include "net/game_connection.h"
#include "net/packet_codec.h"
#include "net/packet_dispatch.h"
#include "net/packet_framer.h"
#include "net/packet_reader.h"
#include "net/packet_table.h"
#include "net/stream_cipher.h"
#include "net/traffic_stats.h"
#include "platform/messages.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/world_objects.h"
#include "world/world_view.h"

namespace Fuzz {
namespace {

constexpr uint32_t kSeed = 0x7F000001;

// The reader the handlers use, walked to its end by each kind of read: texts stay inside the packet, and
// once a read has failed every later one gives zeros and fails.
void CheckReaderWalks(PacketView packet) {
    PacketReader bytes(packet);
    uint32_t read = 0;
    while (bytes.Ok()) {
        bytes.U8();
        ++read;
    }
    if (read > packet.size || bytes.U32() != 0 || bytes.U16() != 0 || !bytes.FixedText(1).empty() ||
        bytes.Remaining() != 0 || bytes.Ok()) {
        std::abort();
    }
    PacketReader texts(packet);
    while (texts.Ok()) {
        if (texts.Text().size() >= packet.size) std::abort();
    }
    PacketReader wide(packet);
    while (wide.Ok()) {
        if (2 * wide.UnicodeText().size() >= packet.size) std::abort();
    }
    PacketReader fields(packet);
    while (fields.Ok()) {
        if (fields.FixedText(7).size() > 7 || fields.FixedUnicode(3).size() > 3) std::abort();
        fields.Skip(1);
    }
}

// Every delivered packet must have the length framing promises; then every reader walks it to its end.
void CheckDelivered(PacketView packet, bool compressed) {
    if (packet.data == nullptr || packet.size == 0) std::abort();
    const uint8_t id = packet.data[0];
    if (!IsKnownPacketId(id)) {
        if (compressed || packet.size != 1) std::abort();
    } else if (IsVariableLengthId(id)) {
        const uint32_t field = (uint32_t{packet.data[1]} << 8) | packet.data[2];
        const uint32_t expected = compressed ? field : std::max<uint32_t>(3, field);
        if (packet.size != expected) std::abort();
    } else if (packet.size != PacketLengthTable[id]) {
        std::abort();
    }

    int32_t position = 0;
    uint8_t u8 = 0;
    while (PacketReadU8(packet, position, u8)) {}
    for (int width : {2, 4, 8}) {
        position = 0;
        uint64_t value = 0;
        bool ok = true;
        while (ok) {
            if (width == 2) {
                uint16_t v;
                ok = PacketReadU16(packet, position, v);
                value += v;
            } else if (width == 4) {
                uint32_t v;
                ok = PacketReadU32(packet, position, v);
                value += v;
            } else {
                ok = PacketReadU64(packet, position, value);
            }
        }
        (void)value;
    }
    position = 0;
    const char* text = nullptr;
    while (PacketReadString(packet, position, text)) {
        if (std::strlen(text) >= packet.size) std::abort();
    }
    CheckReaderWalks(packet);
}

/// Objects that the world packets made without a world: released, so that no input leaves any behind.
void ReleaseWorldObjects() {
    ClearWorld();
    while (ObjectListHead != nullptr) {
        CItem* first = ObjectListHead;
        first->Release();
        if (ObjectListHead == first) UnlinkObjectList(first);
    }
    ResetMapCaches();
}

/// Ctrl and Shift held in the game: plates are made after every packet, placed over their objects (which
/// may have left or gone) and named by the name answers; all of them go at the end of the input.
class HeldPlates {
public:
    HeldPlates() {
        savedHandles_ = ObjectHandles;
        savedEntered_ = g_worldEntered;
        ObjectHandles = true;
        g_worldEntered = true;
        WireObjectHandles();
        GetGumpBoundary().isKeyDown.StandIn([](uint32_t) { return true; });
    }
    ~HeldPlates() {
        UpdateObjectHandles(false, false);
        while (TopGumpList != nullptr) delete TopGumpList;
        ClearObjectHandleRegistry();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        ObjectHandles = savedHandles_;
        g_worldEntered = savedEntered_;
    }
    static void AfterPacket(PacketView) { ObjectHandleTick(); }

private:
    bool savedHandles_ = false;
    bool savedEntered_ = false;
};

struct FuzzLink : PacketLink {
    bool compressed = false;
    bool main = true;
    bool check = true;
    void (*afterPacket)(PacketView packet) = nullptr;
    PacketFramer framer;

    bool IsLinkOpen() const override { return true; }
    bool IsCompressedLink() const override { return compressed; }
    bool IsMainConnection() const override { return main; }
    void HandlePacket(PacketView packet) override {
        if (check) CheckDelivered(packet, compressed);
        DispatchPacket(*this, packet);
        if (afterPacket != nullptr) afterPacket(packet);
    }
    void CountIncomingPacket(uint8_t id, uint32_t length) override { traffic.CountPacket(id, length); }
    PacketFramer& Framer() override { return framer; }

    // Kept across inputs, as a connection's statistics are: whatever the peer sends, the length sets stay
    // within one set per id, and every packet counted per id is counted in total.
    TrafficDirectionStats traffic;
    void CheckTraffic() const {
        if (traffic.ids.LengthSetBytes() > 256 * sizeof(CPacketIdStats::LengthSet)) std::abort();
        uint64_t perId = 0;
        for (const auto& [id, totals] : traffic.ids.Totals()) perId += totals.packets;
        if (perId != traffic.packets.Read().packets) std::abort();
    }
};

/// Hands the bytes to the framer in reads of at most `readSize` bytes; false when the framing failed.
bool Feed(FuzzLink& link, std::vector<uint8_t> wire, size_t readSize, ReceivePad* pad) {
    size_t sent = 0;
    while (sent < wire.size()) {
        const std::span<uint8_t> space = link.framer.ReceiveSpace();
        if (space.empty()) std::abort();  // framing must always leave room for the next read
        const size_t n = std::min({space.size(), readSize, wire.size() - sent});
        std::memcpy(space.data(), wire.data() + sent, n);
        if (pad != nullptr) pad->Unmask(space.data(), n);
        link.framer.CommitReceived(static_cast<uint32_t>(n));
        sent += n;
        // The packets are delivered a pass's share at a time, as the poll does, before the next read.
        FrameResult result = link.framer.ProcessReceived(link);
        while (result == FrameResult::Yielded) result = link.framer.ProcessReceived(link);
        if (result != FrameResult::Ok) {
            link.framer.Reset();  // a corrupt stream drops the connection
            return false;
        }
    }
    return true;
}

}  // namespace

bool FeedMainLink(const uint8_t* bytes, size_t size, size_t readSize,
                  void (*afterPacket)(PacketView packet)) {
    static FuzzLink link;
    link.framer.Reset();
    link.compressed = false;
    link.main = true;
    link.check = false;
    link.afterPacket = afterPacket;
    const bool framed = Feed(link, std::vector<uint8_t>(bytes, bytes + size), readSize == 0 ? size : readSize, nullptr);
    link.CheckTraffic();
    return framed;
}

void RunReceivePath(const uint8_t* data, size_t size) {
    if (size < 2) return;
    // One link object for the whole run, reset before each input, as a reconnecting connection would be.
    static FuzzLink link;
    link.framer.Reset();
    // Handlers may post window messages (a refusal can ask the program to quit); none outlive an input.
    Platform::ClearMessageQueue();
    link.compressed = (data[0] & 1) != 0;
    link.main = (data[0] & 2) == 0;
    const size_t readSize = data[1] == 0 ? size : size_t{data[1]} * 7;

    std::vector<uint8_t> wire(data + 2, data + size);
    ReceivePad pad;
    if (link.compressed) {
        CStreamCipher keystream;
        keystream.Init(kSeed);
        pad.Init(keystream.Block());
        if ((data[0] & 4) != 0) {
            ReceivePad serverSide = pad;
            serverSide.Unmask(wire.data(), wire.size());  // XOR is its own inverse
        }
    }

    if ((data[0] & 8) != 0) {
        HeldPlates plates;
        link.afterPacket = HeldPlates::AfterPacket;
        Feed(link, std::move(wire), readSize, link.compressed ? &pad : nullptr);
        link.afterPacket = nullptr;
        ReleaseWorldObjects();  // the plates still up watch their objects go
        ObjectHandleTick();
    } else {
        Feed(link, std::move(wire), readSize, link.compressed ? &pad : nullptr);
        ReleaseWorldObjects();
    }
    link.CheckTraffic();
    // The windows the packets opened (server gumps, boxes) go with the input that opened them.
    while (TopGumpList != nullptr) delete TopGumpList;
}

}  // namespace Fuzz
