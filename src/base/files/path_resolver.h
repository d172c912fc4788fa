// The one path layer: turns the client's file names ("\" separators, any letter case) into paths of this system.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace PathResolver {

/// Converts a client path into a native one. Every "\" becomes "/"; then, from the left, each component
/// that names an existing entry of its folder is replaced by that entry's name, matched without regard
/// to ASCII letter case (an exact match wins; among several case-variants the smallest name wins, so the
/// answer does not depend on folder order). The first component that matches nothing stays as given, and
/// so does everything after it: a file about to be created keeps its name, a missing folder stays missing.
/// "." and ".." pass unchanged. A relative path is looked up from the process's current directory and
/// stays relative. The result has the same length as the input. A folder is listed the first time a name
/// in it must be matched without case, and again only after it changed, so a missing name costs a look-up.
std::string Resolve(std::string_view clientPath);

/// Serves tests: how many folder listings `Resolve` has made in this run.
uint64_t FolderListingsMade();

/// Opens a client path through `Resolve` with the C runtime's open modes ("rb", "wb", "rt", ...).
std::FILE* OpenFile(std::string_view clientPath, const char* mode);

/// True when the client path names an existing entry (file or folder) after resolution.
bool Exists(std::string_view clientPath);

/// The client path as a message shows it to the user: "/" between the names, nothing looked up.
std::string ShownPath(std::string_view clientPath);

}  // namespace PathResolver
