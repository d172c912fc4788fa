// The ignore lists, the obscene word list and the speech keyword table, with their files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Program lifetime, main thread only. The files are opened by name through the file manager.

inline constexpr const char* kIgnoreListFileName = "ignore.lst";
inline constexpr const char* kConferenceIgnoreListFileName = "conf_ignore.lst";
inline constexpr const char* kObsceneWordListFileName = "kzobscene.lst";
inline constexpr const char* kSpeechKeywordFileName = "speech.mul";

// ---- Ignore lists ----

/// One record: a name of at most 29 characters and a serial. On disk 34 bytes: the name in 30 bytes,
/// NUL-terminated and NUL-padded, then the serial as a u32 little-endian. No header.
struct IgnoreEntry {
    std::string name;
    uint32_t serial = 0;
};
inline constexpr size_t kIgnoreRecordSize = 34;
inline constexpr size_t kIgnoreNameBytes = 30;
inline constexpr size_t kMaxIgnoreEntries = 16;
inline constexpr size_t kMaxConferenceIgnoreEntries = 80;

/// The lists; entries beyond their capacity are not kept.
std::vector<IgnoreEntry>& GetIgnoreList();
std::vector<IgnoreEntry>& GetConferenceIgnoreList();

/// The file's records, at most `capacity` of them; a record cut short at the end is dropped.
std::vector<IgnoreEntry> ParseIgnoreList(const uint8_t* data, size_t size, size_t capacity);
std::vector<uint8_t> SerializeIgnoreList(const std::vector<IgnoreEntry>& entries);

/// True when the serial is listed, unless the world object with that serial exists and its body is 987.
bool IsSerialInIgnoreList(uint32_t serial);
bool IsSerialInConferenceIgnoreList(uint32_t serial);

// The graphic of the object with a serial is the world's answer (`NetBoundary::objectGraphic`); until the
// world claims it no object is known.

// ---- Obscene word list ----

/// At most 115 words of at most 29 UTF-16 units. On disk: each unit of a word plus 13 as a 16-bit
/// little-endian unit, each word followed by the unit 23 (a line feed plus 13). No header.
inline constexpr size_t kMaxObsceneWords = 115;
inline constexpr size_t kMaxObsceneWordLength = 29;

std::vector<std::u16string>& GetObsceneWordList();

/// Reads the file's units: each unit minus 13 is a character; a unit that reads as 10 or 13 ends a word
/// (a following 10 or 13 that differs from it is consumed too); empty words are skipped; characters
/// beyond 29 and words beyond 115 are not kept. An odd last byte is ignored.
std::vector<std::u16string> ParseObsceneWordList(const uint8_t* data, size_t size);
std::vector<uint8_t> SerializeObsceneWordList(const std::vector<std::u16string>& words);

/// 16-bit text shift of the word list: each unit plus or minus 13 (modulo 2^16), without wrap rules.
void ScrambleTextW(char16_t* text);
void UnscrambleTextW(char16_t* text);

// ---- Loading and saving ----

/// Reads the obscene word list, the ignore list and the conference ignore list; a missing file gives an
/// empty list.
void LoadObsceneWordList();
/// 0: writes the obscene word list; 1: writes both ignore lists. Files are written to a temporary name
/// and renamed over the old ones. False when a file could not be written.
bool SaveObsceneWordList(int which);

// ---- Speech keywords ----

/// The keyword texts (8-bit) and their ids, sorted by text; a text may carry several ids.
using SpeechKeywordTable = std::multimap<std::string, uint16_t>;
const SpeechKeywordTable& GetSpeechKeywordTable();
/// Records one after another: u16 id and u16 length (both big-endian), then that many bytes of text. A
/// record cut short at the end is dropped.
SpeechKeywordTable ParseSpeechKeywords(const uint8_t* data, size_t size);
/// Reads "speech.mul"; a missing file leaves the table empty.
void LoadSpeechKeywords();
void FreeSpeechKeywords();

namespace WordListsInternal {
/// Empties every list and the keyword table and unregisters the lookup (tests).
void ResetForTests();
}  // namespace WordListsInternal
