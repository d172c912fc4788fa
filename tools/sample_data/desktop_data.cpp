// The sample install's generic desktop.
#include "desktop_data.h"

#include <cstdint>
#include <string>

#include "support/index_file_writer.h"

namespace SampleData {

namespace {

void Put32(std::string& out, int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

/// A remembered messenger window, saved open: type, x, y, width, height, minimised (1 or 0), open.
void Placement(std::string& out, uint8_t type, int32_t x, int32_t y, int32_t w, int32_t h, int32_t minimised) {
    out.push_back(static_cast<char>(type));
    for (int32_t value : {x, y, w, h, minimised, 1})
        Put32(out, value);
}

}  // namespace

bool WriteSampleDesktop(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::exists(folder / "desktop.nwb", ec)) return true;
    std::string desktop;
    Put32(desktop, 0);  // the player's serial: the reader takes the current player's instead
    Placement(desktop, 13, 0, 0, 640, 480, 1);
    // The mailbox whole: the macro that opens it makes it at this placement, and a minimised one would come
    // up as its icon alone.
    Placement(desktop, 14, 120, 90, 400, 400, 0);
    return TestSupport::WriteBytesToFile(folder / "desktop.nwb", desktop);
}

}  // namespace SampleData
