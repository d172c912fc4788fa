// PacketReader: in-order reads of a received packet whose first short read fails every later one.
#include "net/packet_reader.h"

#include <cstring>

#include "net/packet_table.h"

PacketReader::PacketReader(PacketView packet) {
    if (packet.data == nullptr || packet.size == 0) {
        ok_ = false;
        return;
    }
    // A variable packet shorter than its own header has no payload to read, not even an empty one.
    const uint32_t header = PacketHeaderSize(packet.data[0]);
    if (packet.size < header) {
        ok_ = false;
        return;
    }
    payload_ = packet.data + header;
    size_ = packet.size - header;
}

void PacketReader::Fail() { ok_ = false; }

void PacketReader::Bytes(void* destination, uint32_t n) {
    const std::span<const uint8_t> bytes = Take(n);
    if (n == 0) return;
    if (bytes.empty()) {
        std::memset(destination, 0, n);
        return;
    }
    std::memcpy(destination, bytes.data(), n);
}

uint16_t PacketReader::U16Little() {
    const std::span<const uint8_t> bytes = Take(2);
    return bytes.empty() ? 0 : static_cast<uint16_t>(bytes[1] << 8 | bytes[0]);
}

uint32_t PacketReader::U32Little() {
    const std::span<const uint8_t> bytes = Take(4);
    if (bytes.empty()) return 0;
    return static_cast<uint32_t>(bytes[3]) << 24 | static_cast<uint32_t>(bytes[2]) << 16 |
           static_cast<uint32_t>(bytes[1]) << 8 | bytes[0];
}

uint64_t PacketReader::U64() {
    const uint64_t high = U32();
    const uint64_t low = U32();
    return ok_ ? high << 32 | low : 0;
}

std::string_view PacketReader::FixedText(uint32_t width, uint32_t limit) {
    const std::span<const uint8_t> bytes = Take(width);
    if (bytes.empty()) return {};
    const void* nul = std::memchr(bytes.data(), 0, bytes.size());
    size_t length =
        nul != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - bytes.data()) : width;
    if (length > limit) length = limit;
    return {reinterpret_cast<const char*>(bytes.data()), length};
}

std::string_view PacketReader::Text() {
    if (!ok_) return {};
    const uint8_t* start = payload_ + position_;
    const void* nul = std::memchr(start, 0, size_ - position_);
    if (nul == nullptr) {
        ok_ = false;
        return {};
    }
    const uint32_t length = static_cast<uint32_t>(static_cast<const uint8_t*>(nul) - start);
    position_ += length + 1;
    return {reinterpret_cast<const char*>(start), length};
}

// Serves tests: no handler reads a text in this form.
std::u16string PacketReader::FixedUnicode(uint32_t units) {
    if (units > UINT32_MAX / 2) {
        ok_ = false;
        return {};
    }
    const std::span<const uint8_t> bytes = Take(2 * units);
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1]);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

// Serves tests: no handler reads a text in this form.
std::u16string PacketReader::UnicodeText() {
    if (!ok_) return {};
    // Find the 0 unit first, so that a text without one changes nothing but the state.
    uint32_t end = position_;
    while (end + 1 < size_ && (payload_[end] != 0 || payload_[end + 1] != 0))
        end += 2;
    if (end + 1 >= size_) {
        ok_ = false;
        return {};
    }
    std::u16string text;
    text.reserve((end - position_) / 2);
    for (uint32_t i = position_; i < end; i += 2)
        text.push_back(static_cast<char16_t>(payload_[i] << 8 | payload_[i + 1]));
    position_ = end + 2;
    return text;
}
