// The character transfer log 0xDB.
#include "net/handlers/transfer_log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/threads/text_format.h"
#include "base/wide_string.h"
#include "base/wide_text.h"
#include "net/handlers/status_handlers.h"
#include "net/login_flow.h"
#include "net/packet_reader.h"
#include "platform/clock.h"

namespace {

inline constexpr uint32_t kFirstItemOffset = 16;
/// Says once a run that a log file could not be written, naming it and why; later records are lost quietly.
void ReportUnwritable(const char* path, int error) {
    static std::set<std::string> reported;
    if (!reported.insert(path).second) return;
    LogError("\"%s\" could not be written: %s.\n", path,
             error != 0 ? std::strerror(error) : "the system gave no reason");
}

inline constexpr const char* kRule = "--------------------------------------------------------------------------------\n";

/// UTF-16 little-endian argument bytes, at most 511 characters, up to a 0 unit.
std::u16string LittleEndianArguments(std::span<const uint8_t> raw) {
    std::u16string text;
    const size_t units = std::min(raw.size() / 2, kMostTransferArgumentUnits);
    for (size_t i = 0; i < units; ++i) {
        const char16_t unit = static_cast<char16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
        if (unit == 0) break;
        text.push_back(unit);
    }
    return text;
}

std::string LocalisedLine(uint32_t number, const std::u16string& arguments) {
    CWideString text;
    CliLocLookup(text, number);
    if (!arguments.empty()) CliLocLookupWithArgs(text, arguments.c_str(), number, false, false);
    return WideStringToUtf8(text.GetText() != nullptr ? std::u16string(text.GetText()) : std::u16string());
}

/// One item's entries, until their bytes reach the item's data length `d`. Returns the entry bytes, or
/// false when the packet ended inside the item (what was read of it is written).
bool WriteItemEntries(PacketReader& in, uint32_t d, std::string& out, uint64_t& entryBytes) {
    entryBytes = 0;
    while (entryBytes < d) {
        const uint32_t number = in.U32();
        if (!in.Ok()) return false;
        if (number != 0) {
            const uint16_t n = in.U16();
            const std::span<const uint8_t> raw = in.Take(n);
            if (!in.Ok()) return false;
            entryBytes += 6u + n;
            out += LocalisedLine(number, LittleEndianArguments(raw));
            out += '\n';
            continue;
        }
        // A zero number four bytes before the end closes the item; otherwise it is a transfer crate.
        if (entryBytes + 4 >= d) {
            entryBytes += 4;
            break;
        }
        in.U16();
        if (!in.Ok()) return false;
        entryBytes += 6;
        out += "Transfer Crate\n";
    }
    return true;
}

}  // namespace

std::string AscTimeText(const std::tm& when) {
    static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const char* day = when.tm_wday >= 0 && when.tm_wday < 7 ? kDays[when.tm_wday] : "???";
    const char* month = when.tm_mon >= 0 && when.tm_mon < 12 ? kMonths[when.tm_mon] : "???";
    char text[64];
    std::snprintf(text, sizeof text, "%.3s %.3s%3d %.2d:%.2d:%.2d %d\n", day, month, when.tm_mday, when.tm_hour,
                  when.tm_min, when.tm_sec, 1900 + when.tm_year);
    return text;
}

std::string BuildTransferLogText(PacketView packet, const TransferLogNames& names, const std::tm& localTime) {
    PacketReader in(packet);
    const uint32_t marker = in.U32();
    const uint32_t total = in.U32();
    const uint32_t transferId = in.U32Little();
    in.U32Little();
    in.U32Little();
    if (!in.Ok() || marker != kTransferLogMarker) return {};

    std::string out;
    out += kRule;
    out += "Date: " + AscTimeText(localTime);
    out += "Account: " + names.account + "\n";
    out += "Server: " + names.server + "\n";
    out += "Character: " + names.character + "\n";
    out += "Transfer ID: " + std::to_string(transferId) + "\n";
    out += kRule;
    out += "\n";
    // Every item takes at least its eight header bytes, so the packet's end bounds the loop whatever
    // total the server states.
    uint64_t count = kFirstItemOffset;
    while (count < total && in.Remaining() >= 8) {
        const uint32_t item = in.U32Little();
        const uint32_t d = in.U32Little();
        out += "Item " + std::to_string(item) + " - ";
        uint64_t entryBytes = 0;
        const bool whole = WriteItemEntries(in, d, out, entryBytes);
        out += "\n";
        if (!whole) break;
        count += 8 + entryBytes;
    }
    out += "\n\n";
    return out;
}

void WriteTransferLogTo(PacketView packet, const char* path) {
    TransferLogNames names{GetLoginFlow().accountName, g_loginChoices.shardName, g_loginChoices.characterName};
    const std::time_t now = static_cast<std::time_t>(Platform::UnixTime());
    std::tm local{};
    localtime_r(&now, &local);
    const std::string text = BuildTransferLogText(packet, names, local);
    if (text.empty()) return;
    // Appending adds to what is there; an interrupted write cannot lose the earlier records.
    errno = 0;
    std::FILE* file = PathResolver::OpenFile(path, "a");
    if (file == nullptr) {
        ReportUnwritable(path, errno);
        return;
    }
    bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    int error = written ? 0 : errno;
    if (std::fclose(file) != 0 && written) {
        written = false;
        error = errno;
    }
    if (!written) ReportUnwritable(path, error);
}

void WriteTransferLog(PacketView packet) { WriteTransferLogTo(packet, kTransferLogFileName); }

void HandleTransferLogPacket(PacketView packet) { WriteTransferLog(packet); }
