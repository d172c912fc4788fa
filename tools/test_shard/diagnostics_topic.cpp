// Rules of the client's diagnostics: the hardware report (0xD9) that a client with `CollectMetrics` on
// sends when a shard list comes, at most once an hour, and the crash report (0xF4) a client sends as it
// goes down. The shard answers neither; it logs what came, so that a person sees the report's fields.
#include <cstdio>
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "diagnostics";

/// A field of UTF-16 characters, low byte first, up to the first 0; anything past ASCII shows as '?'.
std::string LittleEndianText(PacketReader& in, uint32_t units) {
    std::string text;
    bool ended = false;
    for (uint32_t i = 0; i < units; ++i) {
        const uint16_t unit = in.U16Little();
        if (unit == 0) ended = true;
        if (ended) continue;
        text.push_back(unit >= 0x20 && unit < 0x7F ? static_cast<char>(unit) : '?');
    }
    return text;
}

void LogMetrics(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    const uint8_t format = in.U8();
    const uint32_t instance = in.U32();
    const uint32_t osMajor = in.U32();
    const uint32_t osMinor = in.U32();
    const uint32_t osBuild = in.U32();
    const uint8_t cpuVendor = in.U8();
    const uint32_t cpuFamily = in.U32();
    const uint32_t cpuModel = in.U32();
    const uint32_t cpuClock = in.U32();
    const uint8_t cpuCount = in.U8();
    const uint32_t memory = in.U32();
    const uint32_t width = in.U32();
    const uint32_t height = in.U32();
    const uint32_t depth = in.U32();
    const uint16_t directXMajor = in.U16();
    const uint16_t directXMinor = in.U16();
    const std::string video = LittleEndianText(in, 64);
    const uint32_t videoVendor = in.U32();
    const uint32_t videoDevice = in.U32();
    const uint32_t videoMemory = in.U32();
    const uint8_t distribution = in.U8();
    const uint8_t running = in.U8();
    const uint8_t installed = in.U8();
    const uint8_t flags = in.U8();
    const std::string language = LittleEndianText(in, 4);
    if (!in.Ok()) {
        context.link.Log("metrics: a report cut short");
        return;
    }
    char line[640];
    std::snprintf(line, sizeof line,
                  "metrics: format %u, instance %u, system %u.%u.%u, processor vendor %u family %u model %u at "
                  "%u MHz x %u, memory %u MB, desktop %ux%ux%u, DirectX %u.%u, video \"%s\" (%04X:%04X, %u MB), "
                  "distribution %u, running %u, installed 0x%X, install flags 0x%02X, language \"%s\"",
                  format, instance, osMajor, osMinor, osBuild, cpuVendor, cpuFamily, cpuModel, cpuClock, cpuCount,
                  memory, width, height, depth, directXMajor, directXMinor, video.c_str(), videoVendor, videoDevice,
                  videoMemory, distribution, running, installed, flags, language.c_str());
    context.link.Log(line);
}

// 0xF4: the client's version, session fields, the character, its address, the time since world entry,
// then the exception code in the crash address's place and the module in the description's.
void LogCrashReport(RuleContext& context, PacketView packet) {
    PacketReader in(packet);
    in.Skip(4 + 2 * 2 + 2 + 32 + 32 + 15 + 4);
    const uint32_t code = in.U32();
    const std::string module(in.FixedText(100));
    in.Skip(100 + 1 + 4);
    const uint8_t words = in.U8();
    if (!in.Ok()) {
        context.link.Log("crash report cut short");
        return;
    }
    char line[200];
    std::snprintf(line, sizeof line, "crash report: code %08X module %s, %u words", code, module.c_str(), words);
    context.link.Log(line);
}

}  // namespace

void AddDiagnosticsRules(RuleBook& rules) {
    rules.OnPacket(0xD9, kTopic, LogMetrics);
    rules.OnPacket(0xF4, kTopic, LogCrashReport);
}

}  // namespace TestShard
