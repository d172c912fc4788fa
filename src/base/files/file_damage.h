// What is wrong with a data file as it is read, gathered so that a damaged file is named in one log line
// however many of its lines are bad, while the reader goes on with what the rest of the file gives.
#pragma once

#include <cstdio>
#include <string>

class FileDamage {
public:
    /// Notes a fault of a line (counted from 1): "line N <what>". Only the first fault's text is kept.
    void NoteLine(int line, const std::string& what);
    /// Notes a fault that belongs to no one line.
    void Note(const std::string& what);
    bool Any() const { return count_ > 0; }
    /// The first fault, and "; N <unit> in all" when there was more than one.
    std::string Text(const char* unit) const;

private:
    std::string first_;
    int count_ = 0;
};

/// For a file that one use reads more than once: whether a damage is new and is to be named. The same
/// damage read again is not named again until the file reads otherwise (whole, or with another damage).
class RepeatedDamage {
public:
    /// `damage` is the problem's text, empty for a whole file.
    bool IsNew(const std::string& damage);

private:
    std::string last_;
};

/// Writes the one warning that names a damaged file: "The <kind> <path> is damaged: <problem>".
void LogDamagedFile(const char* kind, const std::string& path, const std::string& problem);
/// The same, with the path the stream was opened at (the name asked for when it has none).
void LogDamagedFile(const char* kind, std::FILE* stream, const char* name, const std::string& problem);
/// The full path the player finds a file at: the path as found (its case resolved), made absolute against the
/// working folder and normalised; the path as found when that fails.
std::string FullPathOf(const std::string& path);
/// The path a stream was opened at, or the name asked for when the file manager does not know it.
std::string OpenedPathOf(std::FILE* stream, const char* name);
