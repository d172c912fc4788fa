// Fuzz target: arbitrary bytes as "kz.cfg" rewritten by the options writer, the first byte choosing the
// forget-password flag and a few option values. Afterwards the file holds the old non-option lines whole
// and in order, one separator, only option lines below it and no password line where they must be left
// out; the configuration reader then takes the chosen values back.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_options.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/client_config.h"
#include "frame/option_store.h"
#include "frame/options_file.h"
#include "fuzz_folder.h"
#include "game_windows/game_window_options.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "render/back_buffer.h"
#include "render/colors.h"

namespace {

constexpr const char* kItemPropsModes[] = {"", "At Icon", "Always Up", "Follow Mouse"};

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

/// A line that begins with a password key, or whose key (as the configuration reader reads keys, without
/// regard to case) is one.
bool IsPasswordLine(std::string_view line) {
    const std::string_view text = line.substr(0, line.find('\0'));
    const size_t start = text.find_first_not_of(" \t\n\r\f=");
    std::string_view token;
    if (start != std::string_view::npos) {
        const size_t end = text.find_first_of(" \t\n\r\f=", start);
        token = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    }
    for (const char* key : {"AcctPassword", "RememberAcctPW", "NumPassTries"}) {
        if (line.substr(0, std::strlen(key)) == key || EqualsNoCase(token, key)) return true;
    }
    return false;
}

std::vector<std::string> SplitCrLf(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    // Every line the writer writes ends in CR LF.
    if (start != text.size()) std::abort();
    return lines;
}

std::string ReadWhole(const char* name) {
    std::string text;
    if (std::FILE* file = std::fopen(name, "rb")) {
        char chunk[4096];
        size_t got = 0;
        while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
        std::fclose(file);
    }
    return text;
}

void ResetAll() {
    FileManager::shutdown();
    FileManager::init();
    ResetOptionDefaults();
    ResetOptionStoreForTests();
    ClientConfigInternal::ResetForTests();
    g_loginSettings = LoginSettings{};
    g_loginSettings.clientLogin = 2;
    g_loginChoices = LoginChoices{};
    ItemPropsMode = "Follow Mouse";  // the mode the client starts in, which the store writes no line for
    SetUse565(false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-options-file");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    ResetAll();
    const uint8_t choice = data[0];
    const std::string old(reinterpret_cast<const char*>(data + 1), size - 1);
    if (std::FILE* file = std::fopen("kz.cfg", "wb")) {
        std::fwrite(old.data(), 1, old.size(), file);
        std::fclose(file);
    }
    // The lines the writer must keep, read as it reads them.
    std::vector<std::string> oldLines;
    if (std::FILE* file = std::fopen("kz.cfg", "rb")) {
        ReadOptionsFileLines(file, oldLines);
        std::fclose(file);
    }

    ForgetPasswordFlag = (choice & 1) != 0;
    const bool sound = (choice & 2) != 0;
    const int32_t soundVolume = (choice & 4) != 0 ? 40 : 255;
    const char* itemPropsMode = kItemPropsModes[(choice >> 3) & 3];
    const bool use565 = (choice & 0x20) != 0;
    SetOptionBool(u"Sound", sound);
    SetOptionNumber(u"SoundVol", soundVolume);
    SetOptionText(u"ItemPropsMode", std::u16string(itemPropsMode, itemPropsMode + std::strlen(itemPropsMode)));
    SetOptionBool(u"use565$", use565);
    SaveOptions();

    std::vector<std::string> expected;
    for (const std::string& line : oldLines) {
        if (!IsOptionLine(line)) expected.push_back(line);
    }
    while (!expected.empty() && expected.back().empty()) expected.pop_back();

    const std::vector<std::string> lines = SplitCrLf(ReadWhole("kz.cfg"));
    size_t separator = lines.size();
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != kOptionsSeparator) continue;
        if (separator != lines.size()) std::abort();  // a second separator
        separator = i;
    }
    if (separator == lines.size()) std::abort();
    // Above: the kept lines, whole and in order (those of the password keys left out under the flag).
    size_t next = 0;
    for (size_t i = 0; i < separator; ++i) {
        if (IsOptionLine(lines[i])) std::abort();
        if (ForgetPasswordFlag && IsPasswordLine(lines[i])) std::abort();
        while (next < expected.size() && expected[next] != lines[i]) {
            // Only a password line may be missing.
            if (!ForgetPasswordFlag || !IsPasswordLine(expected[next])) std::abort();
            ++next;
        }
        if (next == expected.size()) std::abort();
        ++next;
    }
    for (; next < expected.size(); ++next) {
        if (!ForgetPasswordFlag || !IsPasswordLine(expected[next])) std::abort();
    }
    // Below: option lines only.
    for (size_t i = separator + 1; i < lines.size(); ++i) {
        if (!IsOptionLine(lines[i])) std::abort();
        if (ForgetPasswordFlag && IsPasswordLine(lines[i])) std::abort();
    }

    // The reader takes the values back from options at their defaults.
    const bool forget = ForgetPasswordFlag;
    ResetAll();
    ForgetPasswordFlag = forget;
    if (!LoadConfigFile("kz.cfg", false, ConfigKey::All)) std::abort();
    // An empty mode is a line the reader skips: the client's own mode stays.
    const std::string readMode = *itemPropsMode != '\0' ? itemPropsMode : "Follow Mouse";
    if (Sound != sound || SoundVol != soundVolume || ItemPropsMode != readMode || g_use565 != use565) {
        std::abort();
    }
    ForgetPasswordFlag = false;
    return 0;
}
