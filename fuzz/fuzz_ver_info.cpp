// Fuzz target: the "verinfo" file made of arbitrary bytes (long lines, no line end, NUL bytes), read through
// the file manager as the account window reads it, and the same bytes through the parser directly; both
// must agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frontend/ver_info.h"
#include "fuzz_folder.h"
#include "support/index_file_writer.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-ver-info");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A signed number after a tag is taken as written ("Win32_RN_BETA -5" gives -5); only the two readers
    // must agree.
    const int parsed = ParseVerInfo(bytes.data(), bytes.size());
    TestSupport::WriteBytesToFile(kVerInfoFileName, bytes);
    if (ReadVerInfo() != parsed) std::abort();
    return 0;
}
