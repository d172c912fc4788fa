// Fuzz target: "prof.txt" made of arbitrary bytes, read through the file manager and from memory (the two
// must agree), linked and listed as the profession window lists it; after each input every entry is
// listed once, every profession has four known skills and every text fits its 127 characters.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frontend/profession_file.h"
#include "fuzz_folder.h"
#include "support/index_file_writer.h"

namespace {

void Check() {
    std::set<const ProfessionEntry*> seen;
    for (const auto& entry : GetProfessionList()) {
        if (!seen.insert(entry.get()).second) std::abort();
        if (entry->name.size() > ProfessionEntry::kTextLimit || entry->trueName.size() > ProfessionEntry::kTextLimit)
            std::abort();
        for (const std::string& child : entry->children)
            if (child.size() > ProfessionEntry::kTextLimit) std::abort();
        if (entry->isCategory == 0) {
            if (entry->skills.size() < 4) std::abort();
            for (size_t i = 0; i < 4; ++i)
                if (entry->skills[i].index >= 58) std::abort();
        }
        // The window's listing of a category: each child by name, up to the first missing one.
        for (const std::string& child : entry->children) {
            const ProfessionEntry* found = FindProfessionByName(child);
            if (found == nullptr) break;
            if (found->parent == nullptr) std::abort();
        }
        (void)GetProfessionNameText(entry->desc);
        (void)GetProfessionDescText(entry->desc);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-profession-file");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    ClearProfessions();
    LoadProfessionsFromText(bytes);
    const size_t fromMemory = GetProfessionList().size();
    ClearProfessions();
    TestSupport::WriteBytesToFile("prof.txt", bytes);
    LoadProfessions();
    if (GetProfessionList().size() != fromMemory) std::abort();
    LinkProfessionParents();
    Check();
    ClearProfessions();
    return 0;
}
