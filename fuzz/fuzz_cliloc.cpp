// Fuzz target: a localised text table made of arbitrary bytes, then lookups and argument substitution.
//
// Input: u16 length n (little-endian) of the table file, n bytes of "cliloc.enu", then the rest as UTF-16
// units (little-endian): up to the first 0 unit a text to substitute into, after it the TAB-separated
// arguments. Every number in the table is looked up; the text is substituted for a number from the input.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/legacy/localisation.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_folder.h"
#include "platform/locale.h"
#include "support/index_file_writer.h"
#include "support/localisation_writers.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-cliloc");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    Platform::SetLocaleNameSource([] { return std::string("en_US"); });
    // The ten string tables, loaded once here, so that each input rebuilds only the text tables.
    for (const char* name : kStartupStringTables) {
        TestSupport::StringTableContents contents;
        contents.tableName = name;
        contents.texts = {u"text"};
        TestSupport::WriteBytesToFile(std::string(name) + ".enu", TestSupport::StringTableFile(contents));
    }
    InitLocalisation();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t tableSize = std::min<size_t>(data[0] | data[1] << 8, size - 2);
    TestSupport::WriteBytesToFile("cliloc.enu", std::string(reinterpret_cast<const char*>(data + 2), tableSize));
    LoadAllStringTables();

    std::u16string units;
    for (size_t i = 2 + tableSize; i + 1 < size; i += 2) units.push_back(static_cast<char16_t>(data[i] | data[i + 1] << 8));
    const size_t split = units.find(u'\0');
    const std::u16string text = units.substr(0, split);
    const std::u16string arguments = split == std::u16string::npos ? std::u16string() : units.substr(split + 1);

    uint32_t sum = 0;
    CWideString out;
    for (const auto& [number, bytes] : LocalisationInternal::CurrentTable()->texts) {
        sum += static_cast<uint32_t>(CliLocLookup(out, number).Length());
        CWideString formatted(out);
        CliLocLookupWithArgs(formatted, arguments.c_str(), number, false, false);
        sum += static_cast<uint32_t>(formatted.Length());
    }
    const uint32_t number = text.empty() ? 0 : 1000000u + text[0];
    CWideString formatted(text.c_str());
    CliLocLookupWithArgs(formatted, arguments.c_str(), number, (sum & 1) != 0, false);
    CliLocLookupEnglish(out, number, 0, 1);
    return static_cast<int>(sum & 0);
}
