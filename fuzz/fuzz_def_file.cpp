// Fuzz target: arbitrary bytes as a ".def" alias file, loaded into each table kind; every accepted line,
// written back out, must parse to the same entry.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "assets/legacy/def_tables.h"
#include "fuzz_folder.h"

namespace {

// A line the parser rejects ends the check at once. An accepted one is rebuilt from its parsed
// values: id 5, aliases 7 and 9 and hue 3 give "5 {7, 9} 3 # again" and a newline.
void CheckRoundTrip(std::string_view line) {
    uint16_t id = 0;
    DefAliasEntry entry;
    if (!ParseDefLine(line, &id, &entry)) return;
    std::string text = std::to_string(id) + " {";
    for (size_t i = 0; i < entry.aliases.size(); ++i)
        text += (i != 0 ? ", " : "") + std::to_string(entry.aliases[i]);
    text += "} " + std::to_string(entry.hue) + " # again\n";
    uint16_t againId = 0;
    DefAliasEntry again;
    if (!ParseDefLine(text, &againId, &again) || againId != id || again != entry) std::abort();
}

void Query(const ArtTable& table) {
    // The step of 97 samples 676 ids, 0 to 65475, to keep each input quick. The counter is 32 bits
    // wide because a 16-bit one would wrap before reaching 0x10000.
    for (uint32_t id = 0; id < 0x10000; id += 97) {
        const auto value = static_cast<uint16_t>(id);
        if (table.Contains(value)) {
            table.PickRandomAlias(value, 0);
            table.LookupHue(value);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-def-file");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::FILE* file = std::fopen("fuzz.def", "wb");
    if (file == nullptr) return 0;
    // An empty input still leaves an empty file for the tables to load.
    if (size != 0) std::fwrite(data, 1, size, file);
    // Closing flushes the buffered bytes before the tables open the file by name.
    std::fclose(file);

    ArtTable plain("fuzz.def");
    Query(plain);
    ArtTable_TileArt art;
    art.Load("fuzz.def");
    Query(art);
    ArtTable_Sound sound;
    sound.Load("fuzz.def");
    ArtTable_Body body("fuzz.def");
    Query(body);

    const std::string_view text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The newline stays with its line, so "a\nb" yields "a\n" then "b", and start moves
        // forward on every pass.
        end = end == std::string_view::npos ? text.size() : end + 1;
        CheckRoundTrip(text.substr(start, end - start));
        start = end;
    }
    return 0;
}
