// The crash report packet, filled and sent from the crash filter.
#include "frame/crash_report.h"

#include <cstring>

#include "assets/archive/lookup3.h"
#include "frame/diagnostics/crash_diagnostics.h"
#include "net/character_list.h"
#include "net/client_sock.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/wire_constants.h"
#include "platform/clock.h"

namespace {

/// Copies at most size - 1 bytes and leaves the rest zero (the field is zeroed already).
void CopyField(char* field, size_t size, const char* text) {
    if (text == nullptr) return;
    const size_t length = strnlen(text, size - 1);
    std::memcpy(field, text, length);
}

/// The character list's current entry when it names one, else the saved character name.
const char* CharacterNameForReport() {
    const int32_t slot = GetLoginFlow().selectedSlot;
    const CharacterSlots& slots = GetCharacterList().slots;
    if (slot >= 0 && slot < kCharacterSlotCount && !slots[static_cast<size_t>(slot)].name.empty())
        return slots[static_cast<size_t>(slot)].name.c_str();
    return g_loginSettings.playerName.c_str();
}

}  // namespace

void FillCrashReport(CrashReport& report, const Platform::CrashInfo* info, const char* reason) {
    report = CrashReport();
    report.version[0] = static_cast<uint8_t>(Wire::kVersionMajor);
    report.version[1] = static_cast<uint8_t>(Wire::kVersionMinor);
    report.version[2] = static_cast<uint8_t>(Wire::kVersionRevision);
    report.version[3] = static_cast<uint8_t>(Wire::kVersionBuild);
    const CSessionInfo& session = GetSessionInfo();
    report.sessionWords[0] = static_cast<uint16_t>(session.secondValue);
    report.sessionWords[1] = static_cast<uint16_t>(session.thirdValue);
    report.sessionBytes[0] = static_cast<uint8_t>(session.flagValue);
    report.sessionBytes[1] = static_cast<uint8_t>(session.firstValue);
    CopyField(report.sessionText, sizeof report.sessionText, session.accountName.c_str());
    CopyField(report.characterName, sizeof report.characterName, CharacterNameForReport());
    CopyField(report.address, sizeof report.address, GetKeptLocalAddressText());
    report.msSinceWorldEntry = Platform::TickMs() - session.worldEntryTimeMs;
    if (info != nullptr) {
        // The exception code and the module's name travel where the packet's layout has its "crash
        // address" and "exception description".
        char module[100] = {};
        Diagnostics::GetFaultModule(*info, report.crashAddress, module, 99);
        CopyField(report.description, sizeof report.description, module);
        uintptr_t addresses[kCrashStackWords] = {};
        int count = 0;
        int beyond = 0;
        Diagnostics::CollectCrashStack(*info, addresses, kCrashStackWords, count, beyond);
        Diagnostics::MakeModuleOffsets(addresses, count, report.stack);
        report.stackCount = static_cast<uint8_t>(count);
        report.savedStackWords = static_cast<uint8_t>(beyond > 255 ? 255 : beyond);
    }
    // The hash covers the whole array, the unused words as zeros.
    report.stackChecksum = hashlittle(report.stack, sizeof report.stack, 0);
    CopyField(report.message, sizeof report.message, reason);
}

void SendCrashReport(const Platform::CrashInfo* info, const char* reason) {
    C2DClientSock* connection = GetMainConnection();
    if (connection == nullptr || !connection->IsOpen()) return;
    // The main thread may be half-way through queueing a packet: the report must follow it whole.
    ClaimSendPathForCrash(kCrashSendPathWaitMs);
    static CrashReport report;
    FillCrashReport(report, info, reason);
    PacketBuffer<512> packet;
    BuildCrashReportPacket(packet, report);
    if (packet.Overflowed()) return;
    // The length goes in bytes 1-2 in network order, as a sent packet has it.
    const uint32_t length = PacketGetWriteLength(packet);
    uint8_t* bytes = packet.Data();
    bytes[1] = static_cast<uint8_t>(length >> 8);
    bytes[2] = static_cast<uint8_t>(length);
    connection->SendLastWords(bytes, length, kCrashReportSendMs);
}
