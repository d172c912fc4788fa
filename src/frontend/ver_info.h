// The patch number of the client's edition, read from the "verinfo" file.
#pragma once

#include <cstddef>

/// `ReadVerInfo`: the patch number of the first edition line of "verinfo" (opened through the file
/// manager), or -1 when the file is missing, no line names an edition, or the first one that does has no
/// number after its tag.
int ReadVerInfo();

/// The same over the file's bytes: lines are taken as a 128-byte line buffer takes them (a longer line
/// comes in pieces of 127 bytes, a NUL byte ends what the line says); the first piece that begins with an
/// edition tag (exact case; a tag that extends another is tried first) ends the search, with the number
/// after the tag and optional white space, or -1. Serves tests and the fuzzer, which hold the file's
/// reader to this reading of the same bytes.
int ParseVerInfo(const char* bytes, size_t size);

/// The name of the file.
inline constexpr const char* kVerInfoFileName = "verinfo";
