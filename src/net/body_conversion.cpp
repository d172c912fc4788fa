// The body conversion table and its definition file.
#include "net/body_conversion.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"

namespace {

// A line keeps at most 255 characters; the rest of a longer line is dropped.
constexpr size_t kMaxLineLength = 255;

constexpr std::array<BodyConvRow, kBodyConvRows> MakeBodyConvDefaults() {
    std::array<BodyConvRow, kBodyConvRows> table{};
    for (BodyConvRow& row : table)
        row = {-1, -1, -1, -1};
    return table;
}

/// The next decimal number of the text (blanks before it skipped); false when there is none or it does not
/// fit 32 bits.
bool NextNumber(const char*& text, int32_t& value) {
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (end == text || errno == ERANGE || number < INT32_MIN || number > INT32_MAX) return false;
    value = static_cast<int32_t>(number);
    text = end;
    return true;
}

/// Reads one line of at most kMaxLineLength characters; false at the end of the file.
bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kMaxLineLength) line.push_back(static_cast<char>(c));
    }
    return any;
}

}  // namespace

std::array<BodyConvRow, kBodyConvRows> BodyConvTable = MakeBodyConvDefaults();

bool ApplyBodyConvLine(const char* line) {
    if (line == nullptr) return false;
    std::string text(line);
    text.resize(std::min(text.find('#'), text.size()));
    const char* cursor = text.c_str();
    int32_t numbers[5] = {};
    for (int32_t& number : numbers) {
        if (!NextNumber(cursor, number)) return false;
    }
    const int32_t body = numbers[0];
    if (body < 0 || body >= kBodyConvRows) return false;
    BodyConvTable[static_cast<size_t>(body)] = {numbers[1], numbers[2], numbers[3], numbers[4]};
    return true;
}

void LoadBodyConvTable() {
    std::FILE* file = PathResolver::OpenFile(MakeDataFilePath(kBodyConvFileName), "rb");
    if (file == nullptr) return;
    std::string line;
    while (ReadLine(file, line))
        ApplyBodyConvLine(line.c_str());
    std::fclose(file);
}
