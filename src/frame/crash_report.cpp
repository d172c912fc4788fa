// The crash report packet, filled and sent from the crash filter.
#include "frame/crash_report.h"

#include <cstring>

#include "net/client_sock.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/wire_constants.h"
#include "platform/clock.h"

namespace {

/// Copies at most size - 1 bytes and leaves the rest zero (the field is zeroed already).
void CopyField(char* field, size_t size, const char* text) {
    if (text == nullptr) return;
    const size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
}

/// "signal N at 0xXXXXXXXX" without the formatter, which the crash filter may not call.
void Describe(char* out, size_t size, const Platform::CrashInfo& info) {
    char text[48] = "signal ";
    size_t at = std::strlen(text);
    char digits[12];
    int n = 0;
    int signal = info.signalNumber < 0 ? 0 : info.signalNumber;
    do {
        digits[n++] = static_cast<char>('0' + signal % 10);
        signal /= 10;
    } while (signal != 0 && n < 11);
    while (n > 0) text[at++] = digits[--n];
    const char* middle = " at 0x";
    for (const char* p = middle; *p != 0; ++p) text[at++] = *p;
    const auto address = static_cast<uint32_t>(info.instructionAddress);
    for (int shift = 28; shift >= 0; shift -= 4) text[at++] = "0123456789ABCDEF"[(address >> shift) & 0xF];
    text[at] = 0;
    CopyField(out, size, text);
}

}  // namespace

void FillCrashReport(CrashReport& report, const Platform::CrashInfo* info, const char* reason) {
    report = CrashReport();
    report.version[0] = static_cast<uint8_t>(Wire::kVersionMajor);
    report.version[1] = static_cast<uint8_t>(Wire::kVersionMinor);
    report.version[2] = static_cast<uint8_t>(Wire::kVersionRevision);
    report.version[3] = static_cast<uint8_t>(Wire::kVersionBuild);
    const CSessionInfo& session = GetSessionInfo();
    report.sessionWords[0] = static_cast<uint16_t>(session.firstValue);
    report.sessionWords[1] = static_cast<uint16_t>(session.secondValue);
    report.sessionBytes[0] = static_cast<uint8_t>(session.thirdValue);
    report.sessionBytes[1] = static_cast<uint8_t>(session.flagValue);
    CopyField(report.sessionText, sizeof report.sessionText, session.accountName.c_str());
    CopyField(report.characterName, sizeof report.characterName, session.secondText.c_str());
    report.msSinceWorldEntry = Platform::TickMs() - session.worldEntryTimeMs;
    if (info != nullptr) {
        report.crashAddress = static_cast<uint32_t>(info->instructionAddress);
        Describe(report.description, sizeof report.description, *info);
    }
    CopyField(report.message, sizeof report.message, reason);
}

void SendCrashReport(const Platform::CrashInfo* info, const char* reason) {
    auto* connection = GetMainConnection();
    if (connection == nullptr) return;
    CrashReport report;
    FillCrashReport(report, info, reason);
    PacketBuffer<512> packet;
    BuildCrashReportPacket(packet, report);
    connection->SendPacket(packet);
    connection->FlushAll();
}
