// Fuzz target: the settings kept on the server, in their mode, on a clock the input moves. The input plays
// settings files from the server (0xD0, any slot, any payload or a valid compressed file), the logout
// answer, clock steps, checks forced or not, the character flag and local edits of the slot files. After
// each step only slot files lie in the folder, none above 1 MiB; a stored file's sum is the adler32 of its
// bytes; every 0xD0 the client sent carries at most 4096 bytes that inflate to its slot's file; and a check
// leaves the character flag clear.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <system_error>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/server_settings_sync.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "net/handlers/handler_boundary.h"
#include "net/handlers/minor_packet_handlers.h"
#include "net/login_flow.h"
#include "net/net_boundary.h"
#include "net/packet_codec.h"

namespace {

namespace Sync = CServerSettingsSync;
namespace fs = std::filesystem;

fs::path g_folder;
uint32_t g_now = 0;

class Catcher : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};
Catcher g_catcher;

std::vector<uint8_t> ReadWhole(const fs::path& path) {
    std::vector<uint8_t> bytes;
    if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
        uint8_t chunk[4096];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
        std::fclose(file);
    }
    return bytes;
}

/// Inflates into at most 1 MiB; false when that is not a whole stream.
bool Inflate(const std::vector<uint8_t>& payload, std::vector<uint8_t>& out) {
    out.assign(Sync::kMostFileBytes, 0);
    uLongf size = static_cast<uLongf>(out.size());
    if (uncompress(out.data(), &size, payload.data(), static_cast<uLong>(payload.size())) != Z_OK) return false;
    out.resize(size);
    return true;
}

void CheckFolder() {
    std::set<std::string> allowed;
    for (int slot = 0; slot < Sync::kSlotCount; ++slot) {
        const std::string name = Sync::GetSlotFileName(slot);
        if (!name.empty()) allowed.insert(name);
    }
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(g_folder, error)) {
        if (!entry.is_regular_file()) continue;
        const std::string relative = fs::relative(entry.path(), g_folder).generic_string();
        if (allowed.count(relative) == 0) std::abort();  // a file that is no settings file
        if (entry.file_size() > Sync::kMostFileBytes) std::abort();
    }
}

/// Every 0xD0 sent: at most 4096 payload bytes, which inflate to the slot's file as it is now.
void CheckSent() {
    for (const std::vector<uint8_t>& packet : g_catcher.packets) {
        if (packet.size() < 4 || packet[0] != 0xD0) std::abort();
        if (packet.size() - 4 > Sync::kMostCompressedBytes) std::abort();
        const std::vector<uint8_t> file = ReadWhole(g_folder / Sync::GetSlotFileName(packet[3]));
        const std::vector<uint8_t> payload(packet.begin() + 4, packet.end());
        if (payload.empty()) {
            if (!file.empty()) std::abort();
            continue;
        }
        std::vector<uint8_t> inflated;
        if (!Inflate(payload, inflated) || inflated != file) std::abort();
    }
    g_catcher.packets.clear();
}

void Receive(uint8_t slot, const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> packet = {0xD0, 0, 0, slot};
    packet.insert(packet.end(), payload.begin(), payload.end());
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    HandleServerSettingsFilePacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
    // A file that arrived whole lies on the disk with its sum.
    std::vector<uint8_t> inflated;
    if (slot >= Sync::kSlotCount || Sync::IsReservedSlot(slot)) return;
    if (!payload.empty() && !Inflate(payload, inflated)) return;
    const std::vector<uint8_t> file = ReadWhole(g_folder / Sync::GetSlotFileName(slot));
    if (file != inflated) std::abort();
    if (Sync::GetState().sums[slot] != Adler32OfBuffer(file.data(), file.size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    g_folder = Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-settings-sync");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    GetNetBoundary().usesServerFiles.StandIn(Sync::UsesServerFiles);
    GetHandlerBoundary().storeReceivedSettingsSlot.StandIn(Sync::StoreReceivedSlot);
    SetMainPacketTarget(&g_catcher);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(g_folder, error)) fs::remove_all(entry.path(), error);
    FileManager::shutdown();
    FileManager::init();
    Sync::ResetForTesting();
    Sync::SetHooksForTesting({[] { return g_now; }, [] { return true; }, [](int) {}});
    Sync::SetUseServerFiles(true);
    g_now = 0;
    g_catcher.packets.clear();

    FuzzInput in(data, size);
    for (int step = 0; step < 64 && in.More(); ++step) {
        switch (in.U8() % 7) {
            case 0: {  // any payload
                const uint8_t slot = in.U8();
                Receive(slot, in.Take(in.U8() * 4u));
                break;
            }
            case 1: {  // a file that inflates, of any size the input gives (or a long run of one byte)
                const uint8_t slot = in.U8() % 14;
                std::vector<uint8_t> file = in.Take(in.U8());
                if (!file.empty() && file[0] == 0xFF) {
                    const uint8_t fill = file.back();
                    const size_t count = static_cast<size_t>(in.U16()) * 32u;
                    file.assign(count, fill);
                }
                std::vector<uint8_t> payload(compressBound(static_cast<uLong>(file.size())));
                uLongf packed = static_cast<uLongf>(payload.size());
                compress(payload.data(), &packed, file.data(), static_cast<uLong>(file.size()));
                payload.resize(packed);
                Receive(slot, file.empty() ? std::vector<uint8_t>{} : payload);
                break;
            }
            case 2:
                Sync::ClearForLogoutAnswer();
                break;
            case 3:
                g_now += in.U32();
                break;
            case 4: {
                const bool forced = (in.U8() & 1) != 0;
                const bool checks = forced || Sync::GetState().checkDue;
                Sync::Update(forced);
                if (checks && Sync::GetCharacterFlag() != 0) std::abort();
                break;
            }
            case 5:
                Sync::SetCharacterFlag(in.U8() & 1);
                break;
            case 6: {  // the player changes a settings file here
                const std::string name = Sync::GetSlotFileName(in.U8() % Sync::kSlotCount);
                const std::vector<uint8_t> bytes = in.Take(in.U8());
                if (name.empty()) break;
                fs::create_directories((g_folder / name).parent_path(), error);
                if (std::FILE* file = std::fopen((g_folder / name).c_str(), "wb")) {
                    std::fwrite(bytes.data(), 1, bytes.size(), file);
                    std::fclose(file);
                }
                break;
            }
        }
        CheckFolder();
        CheckSent();
    }
    return 0;
}
