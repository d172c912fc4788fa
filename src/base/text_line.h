// Reading text files line by line.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

/// Reads one line of an open file into `line` (without its line end). A line ends at CR or LF; a directly
/// following LF after CR, or CR after LF, is taken with it, while a second equal character starts the next
/// line. Characters past `maxKept` are read and dropped; every other byte, a 0 byte too, is kept.
/// False at the end of the file, when nothing was left to read.
bool ReadTextLine(std::FILE* file, std::string& line, size_t maxKept = SIZE_MAX);
