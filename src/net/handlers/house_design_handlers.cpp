// The house design packet 0xD8.
#include "net/handlers/house_design_handlers.h"

#include <zlib.h>

#include <algorithm>
#include <memory>
#include <span>

#include "assets/definitions/multi_collection.h"
#include "house/custom_house_state.h"
#include "net/packet_reader.h"
#include "world/design_cache.h"
#include "world/item.h"
#include "world/object_lists.h"
#include "world/player.h"

namespace {

enum class DesignEncoding : uint8_t { List = 0, CompressedList = 1, Empty = 2, Planes = 3 };
enum class PlaneKind : uint8_t { Positioned = 0, Level = 1, Grid = 2 };

inline constexpr uint16_t kAcknowledgeCommand = 15;
// Component 0 of every design stands for the house item itself.
inline constexpr DesignEntry kHouseEntry{1, 0, 0, 0, 0};

/// Reads the fields of design entries out of a block of bytes; a field that the block's end cuts off
/// reads as zero, so an entry cut short keeps what arrived of it.
class EntryBytes {
public:
    explicit EntryBytes(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool AtEnd() const { return position_ >= bytes_.size(); }
    uint8_t U8() {
        const size_t at = position_++;
        return at < bytes_.size() ? bytes_[at] : 0;
    }
    uint16_t U16() {
        const uint8_t high = U8();
        return static_cast<uint16_t>(high << 8 | U8());
    }
    int8_t S8() { return static_cast<int8_t>(U8()); }

private:
    std::span<const uint8_t> bytes_;
    size_t position_ = 0;
};

/// Fills a design up to its capacity (count + 1 entries).
class DesignFiller {
public:
    explicit DesignFiller(HouseDesign& design) : design_(design), capacity_(static_cast<size_t>(design.count) + 1) {
        design_.components.clear();
        design_.components.reserve(std::min<size_t>(capacity_, 4096));
        design_.components.push_back(kHouseEntry);
    }
    bool Full() const { return design_.components.size() >= capacity_; }
    void Add(uint16_t graphic, int32_t x, int32_t y, int32_t z) {
        if (Full()) return;
        design_.components.push_back(
            {graphic, 0, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(z)});
    }

private:
    HouseDesign& design_;
    size_t capacity_;
};

/// Inflates one zlib block into at most `inflatedLength` bytes; what inflated before an error or the end
/// of the input is kept. The returned bytes live until the next call.
class BlockInflater {
public:
    BlockInflater() : output_(new uint8_t[kMostInflatedBytes]) { ready_ = inflateInit(&stream_) == Z_OK; }
    ~BlockInflater() {
        if (ready_) inflateEnd(&stream_);
    }
    BlockInflater(const BlockInflater&) = delete;
    BlockInflater& operator=(const BlockInflater&) = delete;

    std::span<const uint8_t> Inflate(std::span<const uint8_t> compressed, uint32_t inflatedLength) {
        inflatedLength = std::min(inflatedLength, kMostInflatedBytes);
        if (!ready_ || inflatedLength == 0 || compressed.empty()) return {};
        if (inflateReset(&stream_) != Z_OK) return {};
        stream_.next_in = const_cast<Bytef*>(compressed.data());
        stream_.avail_in = static_cast<uInt>(compressed.size());
        stream_.next_out = output_.get();
        stream_.avail_out = inflatedLength;
        // Inflate all it can: the output stops at the stated length and the input at its end.
        int result = Z_OK;
        while (result == Z_OK && stream_.avail_out > 0 && stream_.avail_in > 0) result = inflate(&stream_, Z_NO_FLUSH);
        return {output_.get(), inflatedLength - stream_.avail_out};
    }

private:
    // The stated lengths are 16-bit (a compressed list) or 12-bit (a plane).
    static constexpr uint32_t kMostInflatedBytes = 0xFFFF;
    z_stream stream_{};
    bool ready_ = false;
    std::unique_ptr<uint8_t[]> output_;
};

/// One stream and its window for the whole run (main thread only): a design of many planes would otherwise
/// pay zlib's set-up, and its 32 KB window, for every packet.
BlockInflater& SharedInflater() {
    static BlockInflater inflater;
    return inflater;
}

/// Entries of {u16 graphic, i8 x, i8 y, i8 z}, at most `limit`, while bytes remain.
void ReadPositionedEntries(std::span<const uint8_t> bytes, size_t limit, DesignFiller& filler) {
    EntryBytes in(bytes);
    for (size_t i = 0; i < limit && !in.AtEnd() && !filler.Full(); ++i) {
        const uint16_t graphic = in.U16();
        const int8_t x = in.S8();
        const int8_t y = in.S8();
        const int8_t z = in.S8();
        filler.Add(graphic, x, y, z);
    }
}

/// Entries of {u16 graphic, i8 x, i8 y} on the level of the plane.
void ReadLevelEntries(std::span<const uint8_t> bytes, int32_t z, DesignFiller& filler) {
    EntryBytes in(bytes);
    while (!in.AtEnd() && !filler.Full()) {
        const uint16_t graphic = in.U16();
        const int8_t x = in.S8();
        const int8_t y = in.S8();
        filler.Add(graphic, x, y, z);
    }
}

/// A grid of graphics laid column by column over the house's rectangle: y runs up and, past its last row,
/// starts again while x moves one column on. The ground plane (index 0) has one row more; the floors of
/// indices 1-4 start one column and one row in. A graphic 0 leaves its cell empty.
void ReadGridEntries(std::span<const uint8_t> bytes, int32_t index, const HouseDesignBounds& bounds,
                     DesignFiller& filler) {
    if (!bounds.valid) return;
    const int32_t inset = index >= 1 && index <= 4 ? 1 : 0;
    const int32_t lastY = bounds.maxY + (index == 0 ? 1 : 0);
    const int32_t z = PlaneLevelZ(index);
    int32_t x = bounds.minX + inset;
    int32_t y = bounds.minY + inset;
    EntryBytes in(bytes);
    while (!in.AtEnd() && !filler.Full()) {
        if (y > lastY) {
            y = bounds.minY + inset;
            ++x;
        }
        const uint16_t graphic = in.U16();
        if (graphic != 0) filler.Add(graphic, x, y, z);
        ++y;
    }
}

void DecodePlanes(std::span<const uint8_t> data, const HouseDesignBounds& bounds, DesignFiller& filler) {
    if (data.empty()) return;
    BlockInflater& inflater = SharedInflater();
    const uint8_t planes = data[0];
    size_t position = 1;
    for (uint8_t plane = 0; plane < planes && data.size() - position >= 4; ++plane) {
        const DesignPlaneHeader header = ReadDesignPlaneHeader(data.data() + position);
        position += 4;
        const PlaneKind kind = static_cast<PlaneKind>(header.kind);
        const int32_t index = header.index;
        const uint32_t inflatedLength = header.inflatedLength;
        const uint32_t compressedLength = header.compressedLength;
        // A block cut off by the data's end inflates what arrived of it; it is the last plane.
        const size_t taken = std::min<size_t>(compressedLength, data.size() - position);
        const std::span<const uint8_t> bytes = inflater.Inflate(data.subspan(position, taken), inflatedLength);
        position += taken;
        switch (kind) {
            case PlaneKind::Positioned:
                ReadPositionedEntries(bytes, SIZE_MAX, filler);
                break;
            case PlaneKind::Level:
                ReadLevelEntries(bytes, PlaneLevelZ(index), filler);
                break;
            case PlaneKind::Grid:
                ReadGridEntries(bytes, index, bounds, filler);
                break;
        }
    }
}

void SendDesignAcknowledge() {
    if (g_player == nullptr) return;
    PacketBuffer<16> packet;
    BuildEncodedCommandPacket(packet, g_player->serial, kAcknowledgeCommand, {});
    SendPacket(packet);
}

}  // namespace

int32_t PlaneLevelZ(int32_t planeIndex) {
    switch (planeIndex) {
        case 1:
        case 5:
            return 7;
        case 2:
        case 6:
            return 27;
        case 3:
        case 7:
            return 47;
        case 4:
        case 8:
            return 67;
        default:
            return 0;
    }
}

DesignPlaneHeader ReadDesignPlaneHeader(const uint8_t* bytes) {
    DesignPlaneHeader header;
    header.kind = static_cast<uint8_t>(bytes[0] >> 4);
    header.index = static_cast<uint8_t>(bytes[0] & 0x0F);
    header.inflatedLength = static_cast<uint32_t>((bytes[3] >> 4) << 8 | bytes[1]);
    header.compressedLength = static_cast<uint32_t>((bytes[3] & 0x0F) << 8 | bytes[2]);
    return header;
}

bool DecodeHouseDesign(PacketView packet, const HouseDesignBounds& bounds, HouseDesign& design) {
    PacketReader in(packet);
    design.encoding = in.U8();
    design.acknowledge = in.U8();
    design.serial = in.U32();
    design.revision = in.U32();
    design.count = in.U16();
    const uint16_t dataLength = in.U16();
    if (!in.Ok()) return false;
    DesignFiller filler(design);
    // The data as it arrived: a stated length past the packet's end takes the bytes present.
    const std::span<const uint8_t> bytes = in.Take(std::min<uint32_t>(dataLength, in.Remaining()));
    switch (static_cast<DesignEncoding>(design.encoding)) {
        case DesignEncoding::List:
            ReadPositionedEntries(bytes, design.count, filler);
            break;
        case DesignEncoding::CompressedList: {
            EntryBytes lengths(bytes);
            const uint16_t inflatedLength = lengths.U16();
            const uint16_t compressedLength = lengths.U16();
            const std::span<const uint8_t> rest = bytes.size() > 4 ? bytes.subspan(4) : std::span<const uint8_t>();
            const std::span<const uint8_t> inflated =
                SharedInflater().Inflate(rest.first(std::min<size_t>(compressedLength, rest.size())), inflatedLength);
            ReadPositionedEntries(inflated, design.count, filler);
            break;
        }
        case DesignEncoding::Planes:
            DecodePlanes(bytes, bounds, filler);
            break;
        case DesignEncoding::Empty:
        default:
            break;
    }
    return true;
}

HouseDesignBounds HouseBoundsOf(const CItem& house) {
    HouseDesignBounds bounds;
    if (house.multiComponents == nullptr || house.multiComponents->multiNumber < 0) return bounds;
    const auto definition = GetMultiDefinition(static_cast<uint32_t>(house.multiComponents->multiNumber));
    if (definition == nullptr || definition->componentCount == 0) return bounds;
    int32_t minimum[3] = {};
    int32_t maximum[3] = {};
    definition->GetBounds(minimum, maximum);
    bounds = {true, minimum[0], minimum[1], maximum[0], maximum[1]};
    return bounds;
}

void HandleHouseDesignPacket(PacketView packet) {
    // The serial first: a design for a house the client does not know is dropped unread.
    PacketReader peek(packet);
    peek.Skip(2);
    const uint32_t serial = peek.U32();
    if (!peek.Ok()) return;
    CItem* house = FindObjBySerial(serial);
    if (house == nullptr) return;
    HouseDesign decoded;
    if (!DecodeHouseDesign(packet, HouseBoundsOf(*house), decoded)) return;

    CachedDesign design;
    design.age = 1;
    design.serial = serial;
    design.revision = decoded.revision;
    design.x = static_cast<int16_t>(house->x);
    design.y = static_cast<int16_t>(house->y);
    design.z = static_cast<int16_t>(house->z);
    design.entries = std::move(decoded.components);
    TrimMultiCache(serial);
    AddCachedDesign(std::move(design), true);
    ApplyCachedDesign(serial);
    GetCustomHouseState().OnDesignData(serial);
    if (decoded.acknowledge != 0) SendDesignAcknowledge();
}
