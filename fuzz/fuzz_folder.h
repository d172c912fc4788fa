// A temporary folder of the fuzz process's own, which becomes its working folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace Fuzz {

/// Creates a fresh folder under the system's temporary folder, makes it the working folder and removes it
/// with everything in it when the process exits, so that whatever the code under test writes by a
/// relative name (configuration files, caches) lands there and not in the folder the fuzzer was started
/// from. The fuzzer's own arguments that name files or folders by a relative path (the corpus folders,
/// the artifact prefix, ...) are made absolute first, so they keep naming what they named. Call once,
/// from LLVMFuzzerInitialize with its arguments. Returns the folder.
const std::filesystem::path& EnterOwnTemporaryFolder(int* argc, char*** argv, const char* name);

/// The bytes in an anonymous temporary file, positioned at the start (null when it cannot be made); the
/// caller closes it, or hands it to whatever takes the handle (an archive).
std::FILE* BytesAsFile(const uint8_t* data, size_t size);

}  // namespace Fuzz
