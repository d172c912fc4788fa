// Fuzz target: arbitrary bytes as a character's macro file, read with the client's own key names, written
// back and read again. Every macro holds at most ten steps of known actions with texts of at most 127 units,
// and the list read back equals the list first read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frontend/macro_model.h"
#include "fuzz_folder.h"
#include "net/client_state.h"
#include "net/login_flow.h"
#include "platform/key_names.h"

namespace {

void WriteFile(const char* name, const void* data, size_t size) {
    if (std::FILE* file = std::fopen(name, "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-macro-file");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    std::string names;
    for (uint32_t code = 0; code < Platform::kNamedScanCodeCount; ++code) {
        names += Platform::KeyNameOfScanCode(code);
        names += "\r\n";
    }
    WriteFile("keynames.txt", names.data(), names.size());
    // A character without a folder of its own: the file is the working folder's.
    g_loginSettings.acctId = "account";
    g_loginChoices.shardName = "shard";
    g_loginChoices.characterName = "character";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WriteFile("macros2d.txt", data, size);
    LoadMacros();
    const std::vector<MacroRecord> first = GetMacroList();
    for (const MacroRecord& macro : first) {
        Check(macro.stepCount >= 0 && macro.stepCount <= kMacroStepLimit);
        for (int32_t i = 0; i < macro.stepCount; ++i) {
            const MacroStep& step = macro.steps[static_cast<size_t>(i)];
            Check(step.action >= 1 && step.action <= kMacroActionCount);
            Check(step.text.size() <= kMacroTextLimit);
        }
    }
    Check(SaveMacros());
    LoadMacros();
    Check(GetMacroList() == first);
    return 0;
}
