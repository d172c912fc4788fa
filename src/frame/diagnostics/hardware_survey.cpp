// The hardware survey: the staged collection, "metrics.txt", the report packet and its hourly limit.
#include "frame/diagnostics/hardware_survey.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string_view>
#include <thread>

#include "assets/legacy/localisation.h"
#include "base/files/file_manager.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/processor_info.h"
#include "base/wide_string.h"
#include "base/wide_text.h"
#include "frame/client_config.h"
#include "frame/diagnostics/survey_texts.h"
#include "net/game_connection.h"
#include "net/shard_list.h"
#include "platform/clock.h"
#include "platform/processor.h"
#include "platform/settings_store.h"

namespace {

// Program lifetime: the record of this start's survey.
HardwareMetrics g_metrics;
const SurveySources* g_testSources = nullptr;

constexpr uint8_t kThisClient = 2;
constexpr uint8_t kThisEditionInstalled = 0x2;
constexpr uint8_t kOtherEditionInstalled = 0x4;
constexpr int64_t kReportInterval = 3600;
// The survey stores its progress from 21 on; 0 means no survey is running.
constexpr uint32_t kFirstStage = 21;

// Video failure bits. This platform has neither of the two graphics libraries the first two probes
// ask for, so their bits are always set; the card search below stands in for the third.
constexpr uint32_t kNoDirectDrawLibrary = 0x001;
constexpr uint32_t kNoDirectDrawEntry = 0x002;
constexpr uint32_t kNoDirect3DLibrary = 0x100;
constexpr uint32_t kNoCardKey = 0x020;
constexpr uint32_t kNoDriverValue = 0x040;
constexpr uint32_t kEmptyDriverValue = 0x080;
constexpr int kHighestCardNumber = 9;

// The files whose size the release fixes. This build ships none of them, so any of them present counts
// as differing unless it has the size given here.
struct ReleaseFile {
    const char* name;
    int32_t size;
    uint32_t flag;
};
constexpr ReleaseFile kReleaseFiles[] = {
    {"kz", 0, kInstallLauncherDiffers},
    {"kzpatch", 0, kInstallPatcherDiffers},
    {"patchw32.dll", 0, kInstallPatchLibraryDiffers},
};
constexpr const char* kThisEditionFile = "client";
constexpr const char* kOtherEditionFile = "kzql";
constexpr const char* kFirstMapFile = "map0LegacyMUL.kzp";
constexpr const char* kMetricsFileName = "metrics.txt";
// System texts larger than this are not ours to read.
constexpr size_t kMaxSystemText = 64 * 1024;

std::string RealKernelRelease() { return Platform::KernelRelease(); }
uint32_t RealProcessorCount() { return std::thread::hardware_concurrency(); }

const SurveySources& Sources() {
    static const SurveySources system = [] {
        SurveySources sources;
        sources.kernelRelease = RealKernelRelease;
        sources.desktop = Platform::GetDesktopInfo;
        sources.clockMHz = GetCpuClockMHz;
        sources.processorCount = RealProcessorCount;
        return sources;
    }();
    return g_testSources != nullptr ? *g_testSources : system;
}

/// A system text, whole up to kMaxSystemText bytes; empty when it cannot be read.
std::optional<std::string> ReadSystemText(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string text(kMaxSystemText, '\0');
    const size_t got = std::fread(text.data(), 1, text.size(), file);
    std::fclose(file);
    text.resize(got);
    return text;
}

std::optional<uint32_t> ReadSurveyValue(const char* name) {
    const std::optional<std::string> text = Platform::SettingsRead(Platform::SettingsHive::LocalMachine,
                                                                   kSurveySettingsKey, name);
    if (!text || text->empty() || text->size() > 10) return std::nullopt;
    uint64_t value = 0;
    for (char c : *text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
}

bool WriteSurveyValue(const char* name, uint32_t value) {
    return Platform::SettingsWrite(Platform::SettingsHive::LocalMachine, kSurveySettingsKey, name,
                                   std::to_string(value));
}

void WriteStage(uint32_t stage) { WriteSurveyValue(kSurveyStageValue, stage); }

uint32_t NowSeconds() { return static_cast<uint32_t>(Platform::UnixTime()); }

bool FileInCurrentDir(const char* name) {
    char folder[1024];
    if (FileManager::copyCurrentDir(folder, sizeof folder) == nullptr) return false;
    return FileManager::findFile(folder, name) != nullptr;
}

// 10. What is installed beside the client.
void ReadInstallFacts(HardwareMetrics& record) {
    if (std::FILE* file = FileManager::open("verinfo", "r")) {
        std::string text(kMaxSystemText, '\0');
        text.resize(FileManager::read(text.data(), 1, text.size(), file));
        FileManager::close(file);
        record.distribution = DistributionFromVerinfo(text);
    }
    record.clientRunning = kThisClient;
    if (FileInCurrentDir(kThisEditionFile)) record.clientsInstalled |= kThisEditionInstalled;
    if (FileInCurrentDir(kOtherEditionFile)) record.clientsInstalled |= kOtherEditionInstalled;
    const char* firstPath = FileManager::getSearchPath(0);
    if (firstPath == nullptr || FileManager::findFile(firstPath, kFirstMapFile) == nullptr)
        record.installFlags |= kInstallPartial;
    char folder[1024];
    const bool haveFolder = FileManager::copyCurrentDir(folder, sizeof folder) != nullptr;
    for (const ReleaseFile& file : kReleaseFiles) {
        const char* path = haveFolder ? FileManager::findFile(folder, file.name) : nullptr;
        const bool matches = path != nullptr && FileManager::getFileSizeByName(path) == file.size;
        if (matches) {
            record.installFlags &= static_cast<uint8_t>(~file.flag);
        } else {
            record.installFlags |= static_cast<uint8_t>(file.flag);
        }
    }
}

void SetErrorDescription(HardwareMetrics& record, uint32_t failures) {
    char text[32];
    std::snprintf(text, sizeof text, "Error code %04x", failures);
    WideStrNFromBytes(record.videoDescription, text, 63);
}

// 11. The video card: the first card the kernel lists from card9 down, its driver as the description.
void ReadVideoCard(HardwareMetrics& record, uint64_t& videoBytes) {
    const SurveySources& sources = Sources();
    std::memset(record.videoDescription, 0, sizeof record.videoDescription);
    record.videoVendorId = 0;
    record.videoDeviceId = 0;
    uint32_t failures = kNoDirectDrawLibrary | kNoDirectDrawEntry | kNoDirect3DLibrary;
    bool found = false;
    WriteStage(35);
    std::string card;
    for (int n = kHighestCardNumber; n >= 0 && card.empty(); --n) {
        const std::string folder = sources.sysRoot + "/class/drm/card" + std::to_string(n);
        std::error_code error;
        if (std::filesystem::is_directory(folder, error)) card = folder;
    }
    WriteStage(36);
    if (card.empty()) {
        failures |= kNoCardKey;
    } else {
        WriteStage(37);
        const std::optional<std::string> uevent = ReadSystemText(card + "/device/uevent");
        const DeviceEvent event = uevent ? ParseDeviceEvent(*uevent) : DeviceEvent();
        if (!event.hasDriver) {
            failures |= kNoDriverValue;
        } else if (event.driver.empty()) {
            failures |= kEmptyDriverValue;
        } else {
            WideStrNFromBytes(record.videoDescription, event.driver.c_str(), 63);
            found = true;
        }
        record.videoVendorId = event.vendorId;
        record.videoDeviceId = event.deviceId;
    }
    if (!found) SetErrorDescription(record, failures);
    WriteStage(38);
    WriteStage(39);
    // The desktop's frame counts as video memory.
    videoBytes += uint64_t{record.desktopWidth} * record.desktopHeight * record.colourDepth / 8;
    record.videoMemoryMB = VideoMemoryMB(videoBytes);
}

}  // namespace

uint32_t PhysicalMemoryMB(uint64_t bytes) {
    constexpr uint64_t kStep = 4194304;
    return static_cast<uint32_t>((bytes + kStep - 1) / kStep * 4);
}

uint32_t VideoMemoryMB(uint64_t bytes) {
    constexpr uint64_t kSmall = 16777216;
    constexpr uint64_t kSmallStep = 2097152;
    constexpr uint64_t kLargeStep = 8388608;
    if (bytes < kSmall) return static_cast<uint32_t>((bytes + kSmallStep - 1) / kSmallStep * 2);
    return static_cast<uint32_t>((bytes + kLargeStep - 1) / kLargeStep * 8);
}

void GetCpuVendorInfo(uint8_t& vendor, uint32_t& family, uint32_t& model) {
    vendor = 0;
    family = 0;
    model = 0;
    if (HasCpuidInstruction() == 0) return;
    const CpuidResult leaf0 = RunCpuid(0);
    char text[12];
    std::memcpy(text, &leaf0.ebx, 4);
    std::memcpy(text + 4, &leaf0.edx, 4);
    std::memcpy(text + 8, &leaf0.ecx, 4);
    vendor = CpuVendorCode(std::string_view(text, sizeof text));
    if (leaf0.eax < 1) return;
    const uint32_t signature = RunCpuid(1).eax;
    family = ((signature >> 8) & 0xF) + ((signature >> 20) & 0xFF) * 16;
    model = ((signature >> 4) & 0xF) + ((signature >> 16) & 0xF) * 16;
}

void CollectHardwareMetrics(HardwareMetrics& record) {
    const SurveySources& sources = Sources();
    // 1. A stage left behind: a survey died there; report it and survey no more.
    record = HardwareMetrics();
    const uint32_t leftStage = ReadSurveyValue(kSurveyStageValue).value_or(0);
    if (leftStage >= kFirstStage) {
        record.instanceId = leftStage;
        return;
    }
    // 2. The install's id: the first survey's time.
    WriteStage(21);
    WriteStage(22);
    if (const std::optional<uint32_t> id = ReadSurveyValue(kInstanceIdValue)) {
        record.instanceId = *id;
    } else {
        const uint32_t now = NowSeconds();
        record.instanceId = WriteSurveyValue(kInstanceIdValue, now) ? now : 0;
    }
    // 3. The system's version.
    WriteStage(23);
    const OsVersion os = ParseKernelRelease(sources.kernelRelease());
    record.osMajor = os.major;
    record.osMinor = os.minor;
    record.osBuild = os.build;
    // 4. Memory.
    WriteStage(24);
    if (const std::optional<std::string> meminfo = ReadSystemText(sources.procRoot + "/meminfo"))
        record.physicalMemoryMB = PhysicalMemoryMB(ParseMemTotalBytes(*meminfo).value_or(0));
    // 5. The desktop.
    WriteStage(25);
    const Platform::DesktopInfo desktop = sources.desktop();
    record.desktopWidth = static_cast<uint32_t>(desktop.width);
    record.desktopHeight = static_cast<uint32_t>(desktop.height);
    record.colourDepth = static_cast<uint32_t>(desktop.bitsPerPixel);
    // 6. The graphics library's version: this platform has none, so it stays 0.0.
    WriteStage(26);
    // 7. The language, lower case.
    WriteStage(27);
    char language[4] = {};
    std::snprintf(language, sizeof language, "%s", GetLanguageCode());
    for (char& c : language)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    WideStrNFromBytes(record.language, language, 3);
    // 8. An optical drive that reads DVDs.
    WriteStage(28);
    const std::optional<std::string> cdrom = ReadSystemText(sources.procRoot + "/sys/dev/cdrom/info");
    if (cdrom && CdromInfoHasDvd(*cdrom)) record.installFlags |= kInstallDvdDrive;
    // 9. The processor.
    WriteStage(29);
    GetCpuVendorInfo(record.cpuVendor, record.cpuFamily, record.cpuModel);
    if (record.cpuVendor == 0) {
        record.cpuVendor = 1;
        record.cpuFamily = 5;
        record.cpuModel = 0;
    }
    record.cpuClockMHz = sources.clockMHz(record.cpuFamily >= 5);
    record.cpuCount = static_cast<uint8_t>(std::min<uint32_t>(sources.processorCount(), 255));
    // 10. What is installed.
    WriteStage(30);
    ReadInstallFacts(record);
    // 11. The video card.
    WriteStage(31);
    uint64_t videoBytes = 0;
    ReadVideoCard(record, videoBytes);
    // 12. Done.
    WriteStage(0);
}

void HardwareSurvey() {
    // 1. The time-zone bias in whole hours, truncated toward zero (west of universal time positive).
    tzset();
    StoreTimeZoneBiasHours(static_cast<int>(timezone / 3600));
    // 2. The survey, when the user allows it.
    if (!CollectMetrics) return;
    CollectHardwareMetrics(g_metrics);
    WriteMetricsFile();
}

namespace {

/// Where "metrics.txt" is asked for: the root folder, as a path on this system.
std::string AskedMetricsPath() {
    return PathResolver::Resolve(std::string(FileManager::getCurrentDir()) + kMetricsFileName);
}

bool IsSomethingElseThanAFile(const std::string& nativePath) {
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(nativePath, ec).type();
    return !ec && type != std::filesystem::file_type::regular &&
           type != std::filesystem::file_type::not_found;
}

/// Says that "metrics.txt" was not written at `nativePath` and why.
void ReportUnwrittenMetrics(const std::string& nativePath, int error) {
    const char* why = IsSomethingElseThanAFile(nativePath)
                          ? "something that is not a file is in its place"
                          : (error != 0 ? std::strerror(error) : "the system gave no reason");
    LogWarning("\"%s\" could not be written: %s.", nativePath.c_str(), why);
}

/// The file manager found no way to write the root folder's file and wrote it in a later search folder
/// (the install folder, say): the log says where it went. Why the root refused is known only when something
/// other than a file stands there.
void ReportMovedMetrics(const std::string& asked, const std::string& written) {
    const char* why = IsSomethingElseThanAFile(asked) ? ": something that is not a file is in its place" : "";
    LogWarning("\"%s\" could not be written%s; the survey went to \"%s\" instead.", asked.c_str(), why,
               written.c_str());
}

}  // namespace

void WriteMetricsFile() {
    errno = 0;
    std::FILE* file = FileManager::open(kMetricsFileName, "w");
    const int openError = errno;
    const std::string asked = AskedMetricsPath();
    if (file == nullptr) {
        ReportUnwrittenMetrics(asked, openError);
        return;
    }
    const char* opened = FileManager::getPathOfStream(file);
    const std::string writtenPath = opened != nullptr ? opened : asked;
    if (writtenPath != asked) ReportMovedMetrics(asked, writtenPath);
    const HardwareMetrics& m = g_metrics;
    char description[64] = {};
    WideStrToBytesBounded(description, sizeof description, m.videoDescription);
    char language[4] = {};
    WideStrToBytesBounded(language, sizeof language, m.language);
    const char* partial = (m.installFlags & kInstallPartial) != 0 ? "yes" : "no";
    const char* dvd = (m.installFlags & kInstallDvdDrive) != 0 ? "yes" : "no";
    // The lines of a text-mode file on the system the format comes from: CR LF.
    std::fprintf(file,
                 "Instance Id: %u\r\n\r\n"
                 "OS Version: %u.%u.%u\r\n\r\n"
                 "CPU Manufacturer: %d\r\n"
                 "CPU Family: %u\r\n"
                 "CPU Model: %u\r\n"
                 "CPU Clock Speed: %uMHz\r\n"
                 "CPU Quantity: %d\r\n\r\n"
                 "Physical Memory: %uMB\r\n\r\n"
                 "Desktop Resolution and Color Depth: %ux%ux%u\r\n"
                 "DirectX Version: %u.%u\r\n"
                 "Video Card Description: %s\r\n"
                 "Video Card Vendor Id: %u\r\n"
                 "Video Card Device Id: %u\r\n"
                 "Video Card Memory: %uMB\r\n\r\n"
                 "Distribution: %d\r\n"
                 "Client Running: %d\r\n"
                 "Clients Installed: %u\r\n"
                 "Partial Install: %s\r\n\r\n"
                 "Language Preference: %s\r\n\r\n"
                 "DVD-ROM drive: %s\r\n",
                 m.instanceId, m.osMajor, m.osMinor, m.osBuild, m.cpuVendor, m.cpuFamily, m.cpuModel,
                 m.cpuClockMHz, m.cpuCount, m.physicalMemoryMB, m.desktopWidth, m.desktopHeight, m.colourDepth,
                 unsigned{m.directXMajor}, unsigned{m.directXMinor}, description, m.videoVendorId, m.videoDeviceId,
                 m.videoMemoryMB, m.distribution, m.clientRunning, unsigned{m.clientsInstalled}, partial, language,
                 dvd);
    // A full disk shows only when the buffered lines reach it.
    errno = 0;
    const bool written = std::fflush(file) == 0 && std::ferror(file) == 0;
    const int error = errno;
    FileManager::close(file);
    if (!written) ReportUnwrittenMetrics(writtenPath, error);
}

void BuildMetricsPacket(OutPacket& packet) {
    const HardwareMetrics& m = g_metrics;
    PacketBegin(packet, 0xD9);
    PacketWriteU8(packet, 2);  // the report's format
    PacketWriteU32(packet, m.instanceId);
    PacketWriteU32(packet, m.osMajor);
    PacketWriteU32(packet, m.osMinor);
    PacketWriteU32(packet, m.osBuild);
    PacketWriteU8(packet, m.cpuVendor);
    PacketWriteU32(packet, m.cpuFamily);
    PacketWriteU32(packet, m.cpuModel);
    PacketWriteU32(packet, m.cpuClockMHz);
    PacketWriteU8(packet, m.cpuCount);
    PacketWriteU32(packet, m.physicalMemoryMB);
    PacketWriteU32(packet, m.desktopWidth);
    PacketWriteU32(packet, m.desktopHeight);
    PacketWriteU32(packet, m.colourDepth);
    PacketWriteU16(packet, m.directXMajor);
    PacketWriteU16(packet, m.directXMinor);
    PacketWriteChars16(packet, m.videoDescription, 64);
    PacketWriteU32(packet, m.videoVendorId);
    PacketWriteU32(packet, m.videoDeviceId);
    PacketWriteU32(packet, m.videoMemoryMB);
    PacketWriteU8(packet, m.distribution);
    PacketWriteU8(packet, m.clientRunning);
    PacketWriteU8(packet, m.clientsInstalled);
    PacketWriteU8(packet, m.installFlags);
    PacketWriteChars16(packet, m.language, 4);
    static constexpr uint8_t kReserved[64] = {};
    PacketWriteBytes(packet, kReserved, sizeof kReserved);
}

void SendMetricsIfDue() {
    if (!CollectMetrics) return;
    const uint32_t now = NowSeconds();
    const std::optional<uint32_t> last = ReadSurveyValue(kLastReportValue);
    if (last && int64_t{now} - int64_t{*last} < kReportInterval) return;
    PacketBuffer<268> packet;
    BuildMetricsPacket(packet);
    CConnectionRecord* record = GetCurrentRecord();
    if (record != nullptr && record->socket != nullptr) {
        record->socket->SendPacket(packet);
    } else {
        SendPacket(packet);
    }
    WriteSurveyValue(kLastReportValue, now);
}

bool IsInstallFlagSet(uint32_t mask) { return (g_metrics.installFlags & mask) != 0; }

void SetInstallFlag(uint32_t mask, bool on) {
    if (on) {
        g_metrics.installFlags |= static_cast<uint8_t>(mask);
    } else {
        g_metrics.installFlags &= static_cast<uint8_t>(~mask);
    }
}

int32_t GetFileSizeByPath(const char* path) {
    if (path == nullptr || path[0] == '\0') return -1;
    const std::string native = PathResolver::Resolve(path);
    // Only a file counts (a folder opens for reading here), and only one this process may read.
    std::error_code error;
    if (!std::filesystem::is_regular_file(native, error)) return -1;
    std::FILE* file = std::fopen(native.c_str(), "rb");
    if (file == nullptr) return -1;
    std::fclose(file);
    const std::uintmax_t size = std::filesystem::file_size(native, error);
    if (error || size > static_cast<std::uintmax_t>(INT32_MAX)) return -1;
    return static_cast<int32_t>(size);
}

HardwareMetrics& GetHardwareMetrics() { return g_metrics; }

namespace SurveyTesting {
void SetSources(const SurveySources* sources) { g_testSources = sources; }
}  // namespace SurveyTesting
