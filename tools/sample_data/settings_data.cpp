// The sample install's client settings.
#include "settings_data.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace SampleData {

namespace {

/// The lines the sample install starts with: the item property window's small icon stands in for it while it
/// is shut; the buff bar waits for the first buff rather than opening at world entry over the lines of the
/// lower left corner (the test shard sends buffs only when asked); the chat channel "General" of the test
/// shard is rejoined at world entry, and channel chat shows in hue 23, a pale cyan; lines in another language
/// are translated as they arrive by the stand-in translation program beside the test shard, on this
/// computer's default translation port; the profile window's text and lower text are light, so that they
/// read on the sample scroll's dark panel; the messenger (mail, GM chat) connects to the stand-in service
/// beside the test shard.
struct SampleSetting {
    const char* key;
    const char* value;
};
constexpr SampleSetting kSampleSettings[] = {{"ItemPropsIcon", "on"},
                                             {"ShowBuffIconsGumpAtStartup", "0"},
                                             {"CurrentChatChannel", "General"},
                                             {"ConferenceChatColor", "23"},
                                             {"TranslationServer", "1"},
                                             {"TranslationServerIPAddress", "127.0.0.1,28888"},
                                             {"TranslationServerTranslatorName", "Systran"},
                                             {"TranslationServerSystranNFWMarker", ">?>"},
                                             {"TranslationServerSystranTopicalGlossaries", "S"},
                                             {"TranslationServerSystranDocumentType", "S"},
                                             {"TranslationServerAutomatic", "1"},
                                             {"ProfileColor1", "#C8D8F0"},
                                             {"ProfileColor2", "#F0E6C8"},
                                             {"EnableMessenger", "1"},
                                             {"UserCentral", "127.0.0.1,7781"}};
/// Lines of the install's own file only: the hardware survey stays off until the user turns it on (it reads
/// the system's facts and reports them to the login server).
constexpr SampleSetting kInstallOnlySettings[] = {{"CollectMetrics", "off"}};
/// Lines of the sample characters' own files only: the game-play size that holds the mahjong board.
constexpr SampleSetting kCharacterOnlySettings[] = {{"GamePlayWindowSize", kSampleGamePlayWindowSize}};
/// The local test shard's sample account, its shard and its characters: the folders of their own settings.
/// While the settings live on the shard (its --server-settings), one common file stands in for every
/// character's, read after the options are put back to their defaults: it starts with every line of the
/// install's file and the characters' own lines.
constexpr const char* kSampleAccount = "tester";
constexpr const char* kSampleShard = "Lakeside";
constexpr const char* kSampleCharacters[] = {"Rowan", "Mira", "Tobias"};
constexpr const char* kCommonFolder = "Desktop/common";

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

namespace {

/// Appends to a settings file the lines of those settings it has no line of yet.
bool AppendMissingSettings(const std::filesystem::path& file, const SampleSetting* first, const SampleSetting* last) {
    std::string text;
    if (std::ifstream in(file, std::ios::binary); in) text.assign(std::istreambuf_iterator<char>(in), {});
    std::string added;
    for (const SampleSetting* setting = first; setting != last; ++setting)
        if (!HasKeyLine(text, setting->key)) added += std::string(setting->key) + "=" + setting->value + "\r\n";
    if (added.empty()) return true;
    std::ofstream out(file, std::ios::binary | std::ios::app);
    if (!text.empty() && text.back() != '\n') out << "\r\n";
    out << added;
    return static_cast<bool>(out.flush());
}

}  // namespace

bool WriteSampleSettings(const std::filesystem::path& folder) {
    bool ok = AppendMissingSettings(folder / "kz.cfg", std::begin(kSampleSettings), std::end(kSampleSettings));
    ok = AppendMissingSettings(folder / "kz.cfg", std::begin(kInstallOnlySettings), std::end(kInstallOnlySettings)) &&
         ok;
    // A character's own settings start again from the defaults at world entry, so the characters of the local
    // test shard's sample account get the buff bar's and the chat's lines in their own files too, and so does
    // the common file that the settings kept on the shard use instead (with the property box's line, which
    // the characters take from the install's file).
    struct CharacterFile {
        std::filesystem::path folder;
        const SampleSetting* firstSetting;
    };
    std::vector<CharacterFile> characterFiles;
    for (const char* character : kSampleCharacters)
        characterFiles.push_back({folder / kSampleAccount / kSampleShard / character, &kSampleSettings[1]});
    characterFiles.push_back({folder / kCommonFolder, std::begin(kSampleSettings)});
    for (const CharacterFile& file : characterFiles) {
        std::error_code ec;
        std::filesystem::create_directories(file.folder, ec);
        ok = AppendMissingSettings(file.folder / "kz.cfg", file.firstSetting, std::end(kSampleSettings)) && ok;
        ok = AppendMissingSettings(file.folder / "kz.cfg", std::begin(kCharacterOnlySettings),
                                   std::end(kCharacterOnlySettings)) &&
             ok;
    }
    if (ok) return true;
    std::fprintf(stderr, "sample_data_writer: cannot write kz.cfg\n");
    return false;
}

}  // namespace SampleData
