// The text crash report: one piece of text at a time, each written to the file as soon as it is made.
#include "frame/diagnostics/crash_text_report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "frame/diagnostics/crash_diagnostics.h"
#include "frame/diagnostics/process_maps.h"
#include "platform/clock.h"
#include "platform/crash_io.h"
#include "platform/report_facts.h"

namespace {

// Major, minor, revision and build, in that order; they print as zeros until SetCrashReportVersion
// is called.
int32_t g_version[4] = {};
// The last signal description asked for, which `GetExceptionName` returns.
char g_exceptionText[512];

constexpr int kStackWalkFrames = 29;
// An upper limit: the dump stops earlier where the stack's mapping ends.
constexpr uintptr_t kStackDumpBytes = 4096;

struct ExceptionNameRow {
    uint32_t code;
    const char* name;
};
// Searched from top to bottom by GetExceptionName; a code without a row here gets the signal's
// description instead.
constexpr ExceptionNameRow kExceptionNames[] = {
    {0x80000001u, "GUARD_PAGE"},
    {0x80000002u, "DATATYPE_MISALIGNMENT"},
    {0x80000003u, "BREAKPOINT"},
    {0x80000004u, "SINGLE_STEP"},
    {0xC0000005u, "ACCESS_VIOLATION"},
    {0xC0000006u, "IN_PAGE_ERROR"},
    {0xC0000008u, "INVALID_HANDLE"},
    {0xC000001Du, "ILLEGAL_INSTRUCTION"},
    {0xC0000025u, "NONCONTINUABLE_EXCEPTION"},
    {0xC0000026u, "INVALID_DISPOSITION"},
    {0xC000008Cu, "ARRAY_BOUNDS_EXCEEDED"},
    {0xC000008Du, "FLT_DENORMAL_OPERAND"},
    {0xC000008Eu, "FLT_DIVIDE_BY_ZERO"},
    {0xC000008Fu, "FLT_INEXACT_RESULT"},
    {0xC0000090u, "FLT_INVALID_OPERATION"},
    {0xC0000091u, "FLT_OVERFLOW"},
    {0xC0000092u, "FLT_STACK_CHECK"},
    {0xC0000093u, "FLT_UNDERFLOW"},
    {0xC0000094u, "INT_DIVIDE_BY_ZERO"},
    {0xC0000095u, "INT_OVERFLOW"},
    {0xC0000096u, "PRIV_INSTRUCTION"},
    {0xC00000FDu, "STACK_OVERFLOW"},
};

/// Formats one piece of at most 1023 characters (longer text is cut) and writes it at once.
class ReportWriter {
public:
    // The writer borrows the descriptor and does not close it; WriteCrashTextReport, which opens
    // the file, also closes it.
    explicit ReportWriter(int fd) : fd_(fd) {}
    // The attribute counts the hidden object pointer as argument 1, so the format is argument 2
    // and the values start at 3.
    __attribute__((format(printf, 2, 3))) void Print(const char* format, ...) {
        char text[1024];
        va_list args;
        va_start(args, format);
        const int n = std::vsnprintf(text, sizeof text, format, args);
        va_end(args);
        // vsnprintf returns the length the whole text would have had. For a 1500-character text n
        // is 1500 while the buffer holds 1023, so the length to write is measured from the buffer.
        if (n > 0) Platform::WriteToFile(fd_, text, std::strlen(text));
    }
    void Banner(const char* title) {
        Print("\r\n=========================================\r\n      %s\r\n"
              "=========================================\r\n\r\n",
              title);
    }
    // Takes text that is already formatted: it has no 1023-character limit, and a percent sign in
    // it is plain data.
    void Raw(const char* text, size_t length) { Platform::WriteToFile(fd_, text, length); }

private:
    int fd_;
};

/// "MM/DD/YYYY hh:mm:ss" in local time, the seconds made even as a two-second file time keeps them; empty
/// when the time cannot be converted.
std::string ErrorTimeText(int64_t unixSeconds) {
    Platform::LocalTime local;
    if (!Platform::ToLocalTime(unixSeconds, local)) return {};
    char text[32];
    // Clearing the lowest bit rounds the seconds down to an even number: 37 becomes 36, and 36
    // stays.
    std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", local.month, local.day, local.year,
                  local.hour, local.minute, local.second & ~1);
    return text;
}

void WriteHeader(ReportWriter& out) {
    out.Banner("KZNB Error Report");
    out.Print("KZNB %d.%d%d Build %d\r\n\r\n", g_version[0], g_version[1], g_version[2], g_version[3]);
    out.Print("%-15s: %s\r\n", "Error Time", ErrorTimeText(Platform::UnixTime()).c_str());
    const std::string user = Platform::LoggedOnUserName();
    out.Print("%-15s: %s\r\n", "User", user.empty() ? "Unknown" : user.c_str());
    out.Print("%-15s: %d processor(s), type %d.\r\n", "CPU", Platform::ProcessorCount(),
              Platform::ProcessorTypeNumber());
    const uint64_t memory = Platform::PhysicalMemoryBytes();
    // Adding one byte less than a megabyte before dividing rounds up, so 1048577 bytes print as 2
    // MBytes.
    out.Print("%-15s: %llu MBytes physical memory.\r\n", "Memory",
              static_cast<unsigned long long>((memory + 1048575u) / 1048576u));
}

void WriteException(ReportWriter& out, const Platform::CrashInfo& info) {
    out.Banner("Exception Information");
    out.Print("Exception code: %08X %s\r\n", info.exceptionCode, GetExceptionName(info.exceptionCode, info.signalNumber));
    // GetAddressSection leaves the path untouched when no loaded file holds the address, so it
    // must start empty. The line then shows section 00, offset 0 and no path.
    char path[512] = {};
    int section = 0;
    uintptr_t offset = 0;
    Diagnostics::GetAddressSection(info.instructionAddress, path, sizeof path, section, offset);
    out.Print("Fault address:  %08llX %02X:%08llX %s\r\n", static_cast<unsigned long long>(info.instructionAddress),
              section, static_cast<unsigned long long>(offset), path);
    // Only an access violation with a known data address gets this extra line. The registers are
    // fetched here just to tell a write from a read.
    if (info.exceptionCode == 0xC0000005u && info.faultAddressKnown) {
        Platform::CrashRegisters registers;
        Platform::GetCrashRegisters(info, registers);
        out.Print("\r\n%s location %08llx caused an access violation\r\n", registers.writeAccess ? "Write to" : "Read from",
                  static_cast<unsigned long long>(info.faultAddress));
    }
}

void WriteRegisters(ReportWriter& out, const Platform::CrashRegisters& r) {
    out.Banner("Registers");
    out.Print("RAX=%016llx CS=%04x RIP=%016llx EFLGS=%08x\r\n", static_cast<unsigned long long>(r.rax), r.cs,
              static_cast<unsigned long long>(r.rip), r.flags);
    out.Print("RBX=%016llx SS=%04x RSP=%016llx RBP=%016llx\r\n", static_cast<unsigned long long>(r.rbx), r.ss,
              static_cast<unsigned long long>(r.rsp), static_cast<unsigned long long>(r.rbp));
    out.Print("RCX=%016llx DS=%04x RSI=%016llx FS=%04x\r\n", static_cast<unsigned long long>(r.rcx), r.ds,
              static_cast<unsigned long long>(r.rsi), r.fs);
    out.Print("RDX=%016llx ES=%04x RDI=%016llx GS=%04x\r\n", static_cast<unsigned long long>(r.rdx), r.es,
              static_cast<unsigned long long>(r.rdi), r.gs);
    out.Print("R8=%016llx R9=%016llx R10=%016llx R11=%016llx\r\n", static_cast<unsigned long long>(r.r8),
              static_cast<unsigned long long>(r.r9), static_cast<unsigned long long>(r.r10),
              static_cast<unsigned long long>(r.r11));
    out.Print("R12=%016llx R13=%016llx R14=%016llx R15=%016llx\r\n", static_cast<unsigned long long>(r.r12),
              static_cast<unsigned long long>(r.r13), static_cast<unsigned long long>(r.r14),
              static_cast<unsigned long long>(r.r15));
}

// The first entry is the faulting instruction and the rest are return addresses. Without a
// faulting instruction CollectCrashStack fills nothing and only the banner appears. Frames past
// the 29th are counted in `beyond` but not printed.
void WriteStackWalk(ReportWriter& out, const Platform::CrashInfo& info, const Platform::CrashRegisters& r) {
    out.Banner("Stack Walk");
    uintptr_t frames[kStackWalkFrames];
    int count = 0;
    int beyond = 0;
    Diagnostics::CollectCrashStack(info, frames, kStackWalkFrames, count, beyond);
    for (int i = 0; i < count; ++i) {
        // The frame address is known for the faulting frame only.
        out.Print("%016llX  %016llX  ", static_cast<unsigned long long>(frames[i]),
                  static_cast<unsigned long long>(i == 0 ? r.rbp : 0));
        // Cleared anew for each frame, so that an address in no loaded file does not show the path
        // of the frame before it.
        char path[512] = {};
        int section = 0;
        uintptr_t offset = 0;
        Diagnostics::GetAddressSection(frames[i], path, sizeof path, section, offset);
        out.Print("%04X:%08llX (%s)\r\n", section, static_cast<unsigned long long>(offset), path);
    }
}

/// The end of the mapping that holds an address, 0 when none does.
struct MappingEnd {
    uintptr_t address;
    uintptr_t end;
};
// Called once per mapping by ForEachOwnMapping. The start belongs to the mapping and the end does
// not; an `end` of 0 means "not found yet", so the first match is kept.
void FindMappingEnd(const Diagnostics::MapsLine& line, void* context) {
    auto& wanted = *static_cast<MappingEnd*>(context);
    if (wanted.end == 0 && wanted.address >= line.start && wanted.address < line.end) wanted.end = line.end;
}

// Writes 16 bytes from the instruction pointer, then the stack from the stack pointer upwards.
// Both go through ReadOwnMemory, which reports unreadable memory as a failed read, because either
// register may hold a bad address after a crash.
void WriteMemoryDump(ReportWriter& out, const Platform::CrashRegisters& r) {
    out.Banner("Memory Dump");
    out.Print("Memory at CS:EIP:\r\n");
    for (uintptr_t i = 0; i < 16; ++i) {
        uint8_t byte = 0;
        // Reading one byte at a time lets the readable bytes still show when the range runs into
        // unreadable memory.
        if (Platform::ReadOwnMemory(static_cast<uintptr_t>(r.rip) + i, &byte, 1))
            out.Print("%02x ", byte);
        else
            out.Print("?? ");
    }
    out.Print("\r\n\r\nMemory at CS:ESP:\r\n");
    const uintptr_t sp = static_cast<uintptr_t>(r.rsp);
    MappingEnd stack{sp, 0};
    Diagnostics::ForEachOwnMapping(FindMappingEnd, &stack);
    // With the stack pointer at 0x7000 and its mapping ending at 0x7800, the dump covers 2048
    // bytes, or 64 lines. When no mapping holds the pointer, the end equals the start and the loop
    // below does not run.
    uintptr_t end = sp + kStackDumpBytes;
    if (stack.end != 0 && stack.end < end) end = stack.end;
    if (stack.end == 0) end = sp;
    // Lines gather in a buffer written out when it holds more than 950 characters, and at the end.
    char lines[1000];
    size_t held = 0;
    auto flush = [&] {
        out.Raw(lines, held);
        held = 0;
    };
    // Each line covers 32 bytes. It is begun only if a whole 4-byte word is left, so the last line
    // may have fewer than eight words.
    for (uintptr_t line = sp; line + 4 <= end; line += 32) {
        char text[160];
        int n = std::snprintf(text, sizeof text, "%016llx: ", static_cast<unsigned long long>(line));
        // Eight words of four characters, plus the terminator.
        char shown[33];
        int words = 0;
        for (; words < 8 && line + static_cast<uintptr_t>(words) * 4 + 4 <= end; ++words) {
            uint8_t bytes[4];
            if (!Platform::ReadOwnMemory(line + static_cast<uintptr_t>(words) * 4, bytes, 4)) {
                // The finished lines go out first so that the message follows them in the file;
                // the line being built is dropped.
                flush();
                out.Print("Exception encountered during stack dump.\r\n");
                return;
            }
            // The lowest address is the lowest byte: 78 56 34 12 gives 12345678. The top byte is
            // made unsigned before its shift, since a value of 0x80 or more would reach an int's
            // sign bit.
            const uint32_t word = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
            // `n` is both the length so far and the next write position. A full line is 18 + 8 * 9
            // + 32 + 2 = 124 characters, which fits the 160-byte buffer.
            n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%08x ", word);
            for (int b = 0; b < 4; ++b) shown[words * 4 + b] = bytes[b] >= 32 && bytes[b] <= 126 ? static_cast<char>(bytes[b]) : '.';
        }
        shown[words * 4] = '\0';
        n += std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "%s\r\n", shown);
        // Makes room before the copy. With full lines the other flush comes first: seven lines
        // hold 868 characters, and the eighth makes 992, which is over 950.
        if (held + static_cast<size_t>(n) > sizeof lines) flush();
        std::memcpy(lines + held, text, static_cast<size_t>(n));
        held += static_cast<size_t>(n);
        if (held > 950) flush();
    }
    flush();
}

// Carried through the walk by the context pointer; `lastBase` is the start address of the last
// module listed.
struct ModuleListState {
    ReportWriter* out;
    uintptr_t lastBase;
};

// A file is usually mapped in several pieces, and only a piece at file offset 0 can start a
// module. The leading slash rules out unnamed and bracketed entries such as [stack]. A start at or
// below the last listed one is skipped, so modules are listed in rising address order.
void WriteModuleLine(const Diagnostics::MapsLine& line, void* context) {
    auto& state = *static_cast<ModuleListState*>(context);
    if (line.offset != 0 || line.pathLength == 0 || line.path[0] != '/' || line.start <= state.lastBase) return;
    // Loaded program files start with the ELF signature.
    uint8_t magic[4];
    // The read is tested first, so the signature bytes are looked at only when they were filled.
    if (!Platform::ReadOwnMemory(line.start, magic, 4) || magic[0] != 0x7F || magic[1] != 'E' || magic[2] != 'L' ||
        magic[3] != 'F')
        return;
    // The mapping's path comes with a length, and the copy gives the terminated text that the file
    // query and the format need.
    const std::string path(line.path, line.pathLength);
    int64_t size = 0;
    int64_t written = 0;
    std::string time;
    if (Platform::GetFileSizeAndTime(path.c_str(), size, written))
        time = ErrorTimeText(written);
    else
        size = 0;
    state.out->Print("%016llx %10lld %s %s\r\n", static_cast<unsigned long long>(line.start),
                     static_cast<long long>(size), time.c_str(), path.c_str());
    state.lastBase = line.start;
}

}  // namespace

void SetCrashReportVersion(int32_t major, int32_t minor, int32_t revision, int32_t build) {
    g_version[0] = major;
    g_version[1] = minor;
    g_version[2] = revision;
    g_version[3] = build;
}

// Returns either a constant from the table or the shared text buffer, which the next call with an
// unlisted code overwrites; use or copy the result before then. The signal is consulted only when
// its number is above 0.
const char* GetExceptionName(uint32_t code, int signalNumber) {
    for (const ExceptionNameRow& row : kExceptionNames)
        if (row.code == code) return row.name;
    const std::string text = signalNumber > 0 ? Platform::SignalDescription(signalNumber) : std::string();
    std::snprintf(g_exceptionText, sizeof g_exceptionText, "%s", text.empty() ? "Unknown exception" : text.c_str());
    return g_exceptionText;
}

// The sections run from the simple facts to those that read more of the process's memory, and each
// piece is written at once, so a failure in a later section leaves the earlier ones in the file.
// One register snapshot serves the register, stack and memory sections. The descriptor stays open
// for the caller.
void WriteCrashReportBody(int fd, const Platform::CrashInfo& info) {
    ReportWriter out(fd);
    WriteHeader(out);
    WriteException(out, info);
    Platform::CrashRegisters registers;
    Platform::GetCrashRegisters(info, registers);
    WriteRegisters(out, registers);
    WriteStackWalk(out, info, registers);
    WriteMemoryDump(out, registers);
    out.Banner("Loaded Modules");
    ModuleListState state{&out, 0};
    Diagnostics::ForEachOwnMapping(WriteModuleLine, &state);
    out.Print("\r\n");
}

// Returns 1 only when the file was opened and closed without error, and 0 for an empty name or a
// failed open. The file is opened for appending, so a report already under that name is kept and
// the new one follows it.
int WriteCrashTextReport(const Platform::CrashInfo& info, const char* pattern) {
    std::string name = Platform::FormatLocalTime(Platform::UnixTime(), pattern);
    // A report made beside a dump of the same pattern takes the dump's name with ".txt".
    const size_t dump = name.find(".dmp");
    // Everything from the first ".dmp" on is replaced: "crash.dmp" becomes "crash.txt". A name
    // without it is used as it is.
    if (dump != std::string::npos) name = name.substr(0, dump) + ".txt";
    if (name.empty()) return 0;
    const int fd = Platform::OpenFileForAppending(name.c_str());
    if (fd < 0) return 0;
    WriteCrashReportBody(fd, info);
    return Platform::CloseFile(fd) ? 1 : 0;
}
