// Readers of the survey's system texts.
#include "frame/diagnostics/survey_texts.h"

#include <algorithm>

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Expects a character that IsHexDigit has accepted; anything else would fall through to the
// upper-case branch and give a meaningless number.
uint32_t HexValue(char c) {
    if (IsDigit(c)) return static_cast<uint32_t>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<uint32_t>(c - 'a' + 10);
    return static_cast<uint32_t>(c - 'A' + 10);
}

/// Reads decimal digits at `pos`; false (nothing read) when there is none or the number passes `limit`.
bool ReadDecimal(std::string_view text, size_t& pos, uint64_t limit, uint64_t& value) {
    // Works on a copy of the position, so a failed read leaves both `pos` and `value` as the
    // caller had them.
    size_t at = pos;
    uint64_t result = 0;
    while (at < text.size() && IsDigit(text[at])) {
        result = result * 10 + static_cast<uint64_t>(text[at] - '0');
        // Checked after every digit, so the number stays small enough for the next multiplication
        // by ten not to wrap under the limit used here, UINT64_MAX / 1024.
        if (result > limit) return false;
        ++at;
    }
    if (at == pos) return false;
    pos = at;
    value = result;
    return true;
}

/// Up to eight hexadecimal digits at `pos`.
uint32_t ReadHex(std::string_view text, size_t& pos) {
    uint32_t result = 0;
    // Eight digits fill the 32 bits exactly; a ninth stays unread at `pos`. With no digit the
    // result is 0 and `pos` does not move.
    for (int digits = 0; digits < 8 && pos < text.size() && IsHexDigit(text[pos]); ++digits, ++pos)
        result = result * 16 + HexValue(text[pos]);
    return result;
}

/// Calls `line` for each line of the text (without its end), stopping when it answers true.
template <typename LineFn>
void ForEachLine(std::string_view text, LineFn line) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        // Without a line feed `end` is npos and the view takes all that is left, so an
        // unterminated last line is still handed over.
        const std::string_view current = text.substr(0, end);
        if (line(current)) return;
        if (end == std::string_view::npos) return;
        text.remove_prefix(end + 1);
    }
}

size_t SkipBlanks(std::string_view text, size_t pos) {
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    return pos;
}

}  // namespace

std::optional<uint64_t> ParseMemTotalBytes(std::string_view meminfo) {
    std::optional<uint64_t> bytes;
    constexpr std::string_view kKey = "MemTotal:";
    ForEachLine(meminfo, [&](std::string_view line) {
        if (line.substr(0, kKey.size()) != kKey) return false;
        size_t pos = SkipBlanks(line, kKey.size());
        uint64_t kiloBytes = 0;
        // The limit keeps the multiplication by 1024 from overflowing: "MemTotal: 2048 kB" gives
        // 2097152. The unit itself is not read, and an unreadable number leaves the result empty.
        if (ReadDecimal(line, pos, UINT64_MAX / 1024, kiloBytes)) bytes = kiloBytes * 1024;
        return true;
    });
    return bytes;
}

bool CdromInfoHasDvd(std::string_view info) {
    bool dvd = false;
    constexpr std::string_view kKey = "Can read DVD:";
    ForEachLine(info, [&](std::string_view line) {
        if (line.substr(0, kKey.size()) != kKey) return false;
        // One column per drive.
        size_t pos = kKey.size();
        // Skipping blanks first means each pass starts on a word and moves forward; trailing
        // blanks end the loop. The columns "1 0" set the flag through the first drive, and the
        // later 0 does not clear it.
        while ((pos = SkipBlanks(line, pos)) < line.size()) {
            const size_t start = pos;
            while (pos < line.size() && line[pos] != ' ' && line[pos] != '\t') ++pos;
            if (line.substr(start, pos - start) == "1") dvd = true;
        }
        return true;
    });
    return dvd;
}

DeviceEvent ParseDeviceEvent(std::string_view uevent) {
    DeviceEvent event;
    constexpr std::string_view kDriver = "DRIVER=";
    constexpr std::string_view kPciId = "PCI_ID=";
    ForEachLine(uevent, [&](std::string_view line) {
        // The first driver line wins, while a later PCI_ID line overwrites an earlier one.
        if (!event.hasDriver && line.substr(0, kDriver.size()) == kDriver) {
            event.hasDriver = true;
            event.driver = std::string(line.substr(kDriver.size(), 63));
        } else if (line.substr(0, kPciId.size()) == kPciId) {
            size_t pos = kPciId.size();
            // "PCI_ID=8086:1912" gives vendor 0x8086, stops at the colon, then gives device
            // 0x1912.
            event.vendorId = ReadHex(line, pos);
            if (pos < line.size() && line[pos] == ':') {
                ++pos;
                event.deviceId = ReadHex(line, pos);
            } else {
                // Without a colon right after the digits the vendor number is not kept.
                event.vendorId = 0;
            }
        }
        // Goes on to the end of the text, since the two keys may come in either order.
        return false;
    });
    return event;
}

uint8_t DistributionFromVerinfo(std::string_view verinfo) {
    struct Edition {
        std::string_view name;
        uint8_t code;
    };
    // Longer names that begin with a shorter one come first, so that they win.
    static constexpr Edition kEditions[] = {
        {"Win32_PD", 10},    {"Win32_WEX3D", 9},        {"Win32_WEX2D", 8},   {"Win32_HTQ3D_FanEvent", 6},
        {"Win32_HTQ3D", 7},  {"Win32_HTQ2D_FanEvent", 4}, {"Win32_HTQ2D", 5}, {"Win32_KZQL", 3},
        {"Win32_KZ_Gold", 2}, {"Win32_client_555", 1},
    };
    constexpr size_t kMaxLine = 255;
    uint8_t code = 0;
    ForEachLine(verinfo, [&](std::string_view line) {
        line = line.substr(0, kMaxLine);
        for (const Edition& edition : kEditions) {
            // A prefix test, so text after the name does not matter: "Win32_HTQ3D_FanEvent" gives
            // 6, but would give 7 if "Win32_HTQ3D" were tried first. The first line that matches
            // decides; with none the code stays 0.
            if (line.substr(0, edition.name.size()) == edition.name) {
                code = edition.code;
                return true;
            }
        }
        return false;
    });
    return code;
}

uint8_t CpuVendorCode(std::string_view vendor) {
    struct Vendor {
        std::string_view text;
        uint8_t code;
    };
    static constexpr Vendor kVendors[] = {
        {"GenuineIntel", 2}, {"AuthenticAMD", 3}, {"AMD ISBETTER", 3}, {"CyrixInstead", 4},
        {"UMC UMC UMC ", 5}, {"NexGenDriven", 6}, {"CentaurHauls", 7}, {"RiseRiseRise", 8},
        {"GenuineTMx86", 9},
    };
    // The whole text must match, including case and the blank that ends "UMC UMC UMC ". An unknown
    // or empty vendor gets 1.
    for (const Vendor& known : kVendors)
        if (vendor == known.text) return known.code;
    return 1;
}
