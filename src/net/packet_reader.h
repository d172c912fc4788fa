// PacketReader: reads a received packet's fields in order, with a failure that sticks.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "net/packet_codec.h"

/// Reads the fields of a received packet in order, from the first payload byte (after the 1- or 3-byte
/// header). Integers are big-endian, as everywhere on the wire.
///
/// Why the failure sticks: a packet handler reads a dozen fields in a row. With readers that fail one at a
/// time and leave the position where it was, a short read is followed by a smaller read that succeeds at
/// the wrong place (a count taken from the middle of a name), and the handler acts on fields that were
/// never sent. Here the first read that does not fit puts the reader in a failed state: that read and
/// every later one give zeros or empty texts and fail, and the position stops. So a handler reads
/// straight through without testing each field and tests `Ok()` once, before it changes anything; a
/// packet cut short is then dropped whole.
///
/// Every sized read goes through one range check (`Take`); a terminated text must find its end inside the
/// packet. A read of 0 bytes succeeds while the reader is good, also at the end. The reader holds a view:
/// texts returned as `std::string_view` point into the packet and live as long as the packet's bytes (until
/// the handler returns). Nothing is allocated except the UTF-16 texts.
class PacketReader {
public:
    explicit PacketReader(PacketView packet);

    /// True while every read so far fitted.
    bool Ok() const { return ok_; }
    /// Puts the reader in the failed state: for a field that fitted but makes no sense (a count larger
    /// than the packet can hold), so that the handler's one test drops the packet.
    void Fail();
    /// Bytes read so far, counted from the first payload byte.
    uint32_t Position() const { return position_; }
    /// Payload bytes not yet read; 0 once the reader failed.
    uint32_t Remaining() const { return ok_ ? size_ - position_ : 0; }
    /// True when every payload byte was read (false once the reader failed).
    bool AtEnd() const { return ok_ && position_ == size_; }

    // The fixed-size reads are defined below, in this header: a packet's dozens of fields each cost a call
    // otherwise, which outweighs the read itself.
    uint8_t U8();
    uint16_t U16();
    uint32_t U32();
    /// The high 32-bit half first.
    uint64_t U64();
    int8_t S8() { return static_cast<int8_t>(U8()); }
    int16_t S16() { return static_cast<int16_t>(U16()); }
    int32_t S32() { return static_cast<int32_t>(U32()); }
    /// Fields that a packet's layout marks little-endian (low byte first).
    uint16_t U16Little();
    uint32_t U32Little();

    /// The next n bytes in place; empty (and failed) when they are not all there.
    std::span<const uint8_t> Take(uint32_t n);
    /// Copies n bytes; on failure the destination gets n zero bytes.
    void Bytes(void* destination, uint32_t n);
    /// Steps over n bytes.
    void Skip(uint32_t n) { Take(n); }

    /// An 8-bit text in a field of exactly `width` bytes: the bytes up to the first NUL, at most `limit`.
    std::string_view FixedText(uint32_t width, uint32_t limit = UINT32_MAX);
    /// A NUL-terminated 8-bit text; the NUL must lie inside the packet. The position moves past it.
    std::string_view Text();
    /// A UTF-16 big-endian text in a field of exactly `units` 16-bit units, up to the first 0 unit.
    std::u16string FixedUnicode(uint32_t units);
    /// A UTF-16 big-endian text ended by a 0 unit that lies inside the packet; the position moves past it.
    std::u16string UnicodeText();

private:
    const uint8_t* payload_ = nullptr;  // the first byte after the header
    uint32_t size_ = 0;                 // payload bytes
    uint32_t position_ = 0;
    bool ok_ = true;
};

inline std::span<const uint8_t> PacketReader::Take(uint32_t n) {
    // The one range check, in the subtraction form: no sum can wrap.
    if (!ok_ || n > size_ - position_) {
        ok_ = false;
        return {};
    }
    const uint8_t* start = payload_ + position_;
    position_ += n;
    return {start, n};
}

inline uint8_t PacketReader::U8() {
    const std::span<const uint8_t> bytes = Take(1);
    return bytes.empty() ? 0 : bytes[0];
}

inline uint16_t PacketReader::U16() {
    const std::span<const uint8_t> bytes = Take(2);
    return bytes.empty() ? 0 : static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

inline uint32_t PacketReader::U32() {
    const std::span<const uint8_t> bytes = Take(4);
    if (bytes.empty()) return 0;
    return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
           static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}
