// LittleEndianWriter: builds a byte record field by field, low byte first (the layout of the client's own
// files and records, unlike the wire's big-endian packets).
#pragma once

#include <cstdint>
#include <vector>

struct LittleEndianWriter {
    std::vector<uint8_t> bytes;
    void U8(uint32_t v) { bytes.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v);
        U8(v >> 8);
    }
    void U32(uint32_t v) {
        U16(v);
        U16(v >> 16);
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
};
