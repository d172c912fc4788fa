// Tests of the line reader: every line end, and lines kept whole or cut.
#include "base/text_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The bytes go through a real temporary file, which std::tmpfile opens in binary mode, so CR and
// LF reach the reader unchanged. The rewind is required between writing and reading the same
// stream.
std::vector<std::string> ReadAll(std::string_view bytes, size_t maxKept = SIZE_MAX) {
    std::FILE* file = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::rewind(file);
    std::vector<std::string> lines;
    // One string serves every call, so each read must replace its content: if it appended, "a\nb"
    // would give "a" and "ab".
    std::string line;
    while (ReadTextLine(file, line, maxKept)) lines.push_back(line);
    std::fclose(file);
    return lines;
}

TEST(ReadTextLine, EachLineEndEndsOneLine) {
    using namespace std::string_view_literals;
    using Lines = std::vector<std::string>;
    const struct {
        const char* name;
        std::string_view bytes;
        Lines lines;
    } cases[] = {
        {"CR LF, LF CR, CR and LF", "a\r\nb\n\rc\rd\ne", {"a", "b", "c", "d", "e"}},
        {"a second equal character starts an empty line", "a\r\rb\n\n", {"a", "", "b", ""}},
        {"CR LF CR LF: two lines", "a\r\n\r\n", {"a", ""}},
        {"no line end at the end", "abc", {"abc"}},
        {"a 0 byte is kept", "a\0b\n"sv, {std::string("a\0b", 3)}},
        {"nothing", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.bytes), c.lines);
    }
}

TEST(ReadTextLine, LongLinesAreWholeUnlessALimitIsGiven) {
    const std::string longLine(5000, 'x');
    EXPECT_EQ(ReadAll(longLine + "\nnext"), (std::vector<std::string>{longLine, "next"}));
    // The 4490 characters past the limit are dropped up to the line end. They do not come back as
    // a second line.
    EXPECT_EQ(ReadAll(longLine + "\nnext", 510), (std::vector<std::string>{std::string(510, 'x'), "next"}));
}

TEST(ReadTextLine, ANullFileHasNoLines) {
    std::string line = "old";
    EXPECT_FALSE(ReadTextLine(nullptr, line));
    // The old text is cleared even though no line was read.
    EXPECT_EQ(line, "");
}

}  // namespace
