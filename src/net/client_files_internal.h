// Whole-file reads through the file manager and replacing writes, shared by the client-state files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ClientFiles {

/// Reads a file opened by name through the file manager, at most `maxBytes` of it. False when it does not
/// open; a longer file gives its first `maxBytes` bytes.
bool ReadByName(const char* name, std::vector<uint8_t>& out, size_t maxBytes);

/// Where a file of this name is written: the path the file manager last opened it from, else the root
/// folder joined with the name (resolved by the path layer).
std::string WritePathForName(const char* name);

/// Writes the bytes to a new file beside the target (mode 0600) and renames it over the target, so that a
/// failed write leaves the old file. False when any step failed.
bool ReplaceFile(const std::string& nativePath, const void* data, size_t size);

}  // namespace ClientFiles
