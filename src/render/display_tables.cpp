// Start-up display tables: the grey table and the per-body movement timing table.
#include "render/display_tables.h"

#include <cstdio>

#include "base/files/file_manager.h"
#include "platform/message_box.h"

// Fills two global tables at start-up: one maps a 555 colour to its grey, the other holds two
// movement timing values per body. `InitDisplayTables` computes the first, then sets the second to
// defaults before trying the data file, so every early exit leaves usable values.
uint16_t GreyTable[kGreyTableSize];
AnimInfo AnimInfoTable[kAnimInfoCount];

namespace {

constexpr const char* kAnimInfoFileName = "animinfo.mul";
constexpr const char* kFileErrorCaption = "File Error";
constexpr const char* kAnimInfoCorruptText =
    "Your \"animinfo.mul\" file is corrupted!\n"
    "Please copy it again from the installation disc.\n"
    "\n"
    "Defaulting settings temporarily...";

void ResetAnimInfoTable() {
    for (AnimInfo& entry : AnimInfoTable) entry = AnimInfo{};
}

/// Reads the pairs; returns how many were repaired. Bytes the file does not hold count as damaged.
size_t ReadAnimInfoPairs(std::FILE* file) {
    uint8_t bytes[kAnimInfoCount * 2] = {};
    const size_t got = FileManager::read(bytes, 1, sizeof(bytes), file);
    size_t repaired = 0;
    for (size_t body = 0; body < kAnimInfoCount; ++body) {
        // A pair counts only when both bytes were read: with 5 bytes, bodies 0 and 1 are present
        // and body 2, which needs 6, is repaired.
        const bool present = 2 * body + 2 <= got;
        const uint8_t first = bytes[2 * body];
        const uint8_t second = bytes[2 * body + 1];
        if (!present || first == 0 || second == 0) {
            AnimInfoTable[body] = AnimInfo{};
            ++repaired;
        } else {
            AnimInfoTable[body] = AnimInfo{static_cast<int8_t>(first), static_cast<int8_t>(second)};
        }
    }
    return repaired;
}

}  // namespace

void BuildGreyTable() {
    GreyTable[0] = 0;
    for (uint32_t color = 1; color < kGreyTableSize; ++color) {
        const uint32_t r = (color >> 10) & 0x1F;
        const uint32_t g = (color >> 5) & 0x1F;
        const uint32_t b = color & 0x1F;
        // The weights add up to 800, so dividing by 100 and then by 8 keeps k within 0-31: white
        // gives 31, pure red 16616 / 100 = 166, then 20.
        const uint32_t k = ((536 * r + 104 * g + 160 * b) / 100) >> 3;
        GreyTable[color] = static_cast<uint16_t>((k << 10) | (k << 5) | k);
    }
}

void InitDisplayTables() {
    BuildGreyTable();
    ResetAnimInfoTable();
    std::FILE* file = FileManager::open(kAnimInfoFileName, "rb");
    if (file == nullptr) return;
    const size_t repaired = ReadAnimInfoPairs(file);
    FileManager::close(file);
    // Sound pairs stay loaded; the file itself is not rewritten, so the same damage is reported at
    // the next start.
    if (repaired != 0)
        Platform::MessageBox(kFileErrorCaption, kAnimInfoCorruptText, Platform::MessageBoxButtons::Ok);
}
