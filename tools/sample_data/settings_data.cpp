// The sample install's client settings.
#include "settings_data.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace SampleData {

namespace {

constexpr const char* kItemPropsIconKey = "ItemPropsIcon";

/// True when a line of the text sets the key (its name compared without letter case, before '=').
bool HasKeyLine(const std::string& text, const std::string& key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.size() - start < key.size()) continue;
        bool same = true;
        for (size_t i = 0; i < key.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(line[start + i])) ==
                   std::tolower(static_cast<unsigned char>(key[i]));
        const size_t after = line.find_first_not_of(" \t", start + key.size());
        if (same && after != std::string::npos && line[after] == '=') return true;
    }
    return false;
}

}  // namespace

bool WriteSampleSettings(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / "kz.cfg";
    std::string text;
    if (std::ifstream in(file, std::ios::binary); in) text.assign(std::istreambuf_iterator<char>(in), {});
    if (HasKeyLine(text, kItemPropsIconKey)) return true;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!text.empty() && text.back() != '\n') out << "\r\n";
    out << kItemPropsIconKey << "=on\r\n";
    if (out.flush()) return true;
    std::fprintf(stderr, "sample_data_writer: cannot write kz.cfg\n");
    return false;
}

}  // namespace SampleData
