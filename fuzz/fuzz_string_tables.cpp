// Fuzz target: an IFF string table or a language list ("langcode.iff") made of arbitrary bytes.
//
// Input: byte 0 chooses the reader (bit 0 clear: string table, set: language list), the rest is the image.
// The table's accessors are asked about every index and a few keys and times past its ends.
#include <cstddef>
#include <cstdint>
#include <string>

#include "assets/legacy/localisation.h"
#include "assets/legacy/string_table.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_folder.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-iff");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const uint8_t* image = data + 1;
    const size_t imageSize = size - 1;
    if ((data[0] & 1) != 0) {
        ReadLangCodeImage(image, imageSize);
        GetLanguageId("deu");
        ShutdownLocalisation();  // forgets the records read
        return 0;
    }
    CStringTable table;
    table.ReadImage(image, imageSize, "fuzz");
    uint32_t sum = 0;
    for (int32_t n = -2; n <= table.GetCount() + 2; ++n) {
        if (const CWideString* text = table.GetString(n)) sum += static_cast<uint32_t>(text->Length());
        uint32_t value = 0;
        if (table.GetColor(n, value)) sum += value;
        if (table.GetFont(n, value)) sum += value;
        sum += table.GetPositionX(n) + table.GetPositionY(n);
    }
    for (uint32_t key : {0u, 1u, 1000u, 0xFFFFFFFFu}) {
        if (const CWideString* text = table.GetString(static_cast<int32_t>(key))) sum += static_cast<uint32_t>(text->Length());
        int32_t index = 0;
        table.FindByTime(key, index);
    }
    table.FindIndexOf(u"");
    return static_cast<int>(sum & 0);
}
