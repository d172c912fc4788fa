// Tests of the memory map reader that the crash filter uses to name the module of a code address.
#include "frame/diagnostics/process_maps.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <string>

namespace {

using Diagnostics::MapsLine;

TEST(ProcessMaps, LinesParseWithinTheirBytes) {
    struct Case {
        const char* line;
        bool ok;
        // From here on the fields count only when ok is true. The refused lines carry zeros that
        // are not compared.
        uintptr_t start, end;
        uint64_t offset;
        bool executable;
        const char* path;
    };
    // The 17-digit start is 2 to the power of 64, one more than a 64-bit address can hold, so it
    // must be refused and not wrap to 0.
    const Case cases[] = {
        {"559a2c001000-559a2c080000 r-xp 00001000 fd:01 1234   /usr/bin/client", true, 0x559a2c001000,
         0x559a2c080000, 0x1000, true, "/usr/bin/client"},
        {"7ffd00000000-7ffd00021000 rw-p 00000000 00:00 0                          [stack]", true,
         0x7ffd00000000, 0x7ffd00021000, 0, false, "[stack]"},
        {"7f0000000000-7f0000021000 rw-p 00000000 00:00 0 ", true, 0x7f0000000000, 0x7f0000021000, 0, false, ""},
        {"10-20 r-xp 0 0:0 1 /a dir/with spaces (deleted)", true, 0x10, 0x20, 0, true,
         "/a dir/with spaces (deleted)"},
        {"20-10 r-xp 0 0:0 1 /x", false, 0, 0, 0, false, ""},           // end before start
        {"10000000000000000-2 r-xp 0 0:0 1 /x", false, 0, 0, 0, false, ""},  // 17 digits
        {"10-20 r-x", false, 0, 0, 0, false, ""},                       // cut in the permissions
        {"10-20 r-xp 0 0:0", false, 0, 0, 0, false, ""},                // no inode
        {"", false, 0, 0, 0, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        MapsLine parsed;
        ASSERT_EQ(Diagnostics::ParseMapsLine(c.line, std::strlen(c.line), parsed), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(parsed.start, c.start);
        EXPECT_EQ(parsed.end, c.end);
        EXPECT_EQ(parsed.offset, c.offset);
        EXPECT_EQ(parsed.executable, c.executable);
        // The path is taken by pointer and length, without relying on a NUL behind it.
        EXPECT_EQ(std::string(parsed.path, parsed.pathLength), c.path);
    }
    // The length bounds the line: a number that goes on past it is cut there.
    const char* longer = "10-20 r-xp 0 0:0 1 /x";
    MapsLine parsed;
    // Four characters leave "10-2": the end is cut to 2, below the start, and the other fields are
    // gone.
    EXPECT_FALSE(Diagnostics::ParseMapsLine(longer, 4, parsed));
}

TEST(ProcessMaps, ScannerNamesTheModuleItsMappingAndItsBase) {
    // The last line has no line feed, so the scan must also handle a line that the end of the text
    // closes.
    const std::string text =
        "1000-2000 r--p 00000000 fd:01 7 /usr/bin/client\n"
        "2000-5000 r-xp 00001000 fd:01 7 /usr/bin/client\n"
        "5000-6000 rw-p 00000000 00:00 0 \n"  // zeroed data between the files' mappings
        "6000-7000 rw-p 00004000 fd:01 7 /usr/bin/client\n"
        "a000-b000 r--p 00000000 fd:01 9 /lib/libc.so.6\n"
        "b000-c000 r-xp 00001000 fd:01 9 /lib/libc.so.6\n"
        "f000-10000 rw-p 00000000 00:00 0 [stack]";
    struct Case {
        uintptr_t address;
        bool found;
        const char* path;
        uintptr_t base;
        // Counted from 1 within the module. For 0x6010 it is 3: the unnamed range at 0x5000 is not
        // counted, and the base is still 0x1000 from the client's first mapping.
        int mapping;
    };
    const Case cases[] = {
        {0x2345, true, "/usr/bin/client", 0x1000, 2}, {0x6010, true, "/usr/bin/client", 0x1000, 3},
        {0xb004, true, "/lib/libc.so.6", 0xa000, 2},  {0x5800, false, "", 0, 0},
        {0xf100, true, "[stack]", 0xf000, 1},         {0x20000, false, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // A scanner looks for one address and keeps its result, so each case needs a new one.
        Diagnostics::ModuleScanner scanner(c.address);
        Diagnostics::ScanMapsText(text.data(), text.size(), scanner);
        const Diagnostics::ModuleHit& hit = scanner.Hit();
        ASSERT_EQ(hit.found, c.found);
        if (!c.found) continue;
        EXPECT_STREQ(hit.path, c.path);
        EXPECT_EQ(hit.base, c.base);
        EXPECT_EQ(hit.mappingNumber, c.mapping);
    }
    EXPECT_STREQ(Diagnostics::FileNameOf("/lib/libc.so.6"), "libc.so.6");
    // A name without a slash comes back whole.
    EXPECT_STREQ(Diagnostics::FileNameOf("[vdso]"), "[vdso]");
}

TEST(ProcessMaps, OwnMapFindsTheCodeOfTheRunningProgramAndOfTheCLibrary) {
    // The C library's own strlen, not a sanitizer's stand-in for it.
    void* library = dlopen("libc.so.6", RTLD_NOW | RTLD_NOLOAD);
    // With RTLD_NOLOAD the handle is null unless the library is already loaded, so nothing new is
    // mapped for the test.
    ASSERT_NE(library, nullptr);
    void* strlenAddress = dlsym(library, "strlen");
    ASSERT_NE(strlenAddress, nullptr);
    // The first address lies in the C library, the second in the test program itself. Both are
    // looked up in one call.
    Diagnostics::ModuleScanner both[2] = {Diagnostics::ModuleScanner(reinterpret_cast<uintptr_t>(strlenAddress)),
                                          Diagnostics::ModuleScanner(reinterpret_cast<uintptr_t>(&Diagnostics::FileNameOf))};
    ASSERT_TRUE(Diagnostics::ScanOwnMaps(both, 2));
    ASSERT_TRUE(both[0].Hit().found);
    EXPECT_STREQ(Diagnostics::FileNameOf(both[0].Hit().path), "libc.so.6");
    ASSERT_TRUE(both[1].Hit().found);
    // This is the file name of the test program, so renaming the program means changing this text.
    EXPECT_STREQ(Diagnostics::FileNameOf(both[1].Hit().path), "test_frame");
    // Gives back the reference that dlopen took, even with RTLD_NOLOAD.
    dlclose(library);
}

}  // namespace
