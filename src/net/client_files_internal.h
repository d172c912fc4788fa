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

/// Replaces the file's contents as `Platform::ReplaceFileContents` does (a temporary file of mode 0600
/// flushed to the disk and renamed over the target; links followed, read-only files left alone). False
/// when it was not written.
bool ReplaceFile(const std::string& nativePath, const void* data, size_t size);

}  // namespace ClientFiles
