// The ignore lists, the obscene word list and the speech keyword table, with their files.
#include "net/word_lists.h"

#include <algorithm>
#include <cstring>

#include "base/log.h"
#include "net/client_files_internal.h"
#include "net/net_boundary.h"

namespace {

// The word-list files are small; anything larger than this is not a file the client wrote.
constexpr size_t kMaxListFileBytes = 1024 * 1024;
constexpr size_t kMaxKeywordFileBytes = 16 * 1024 * 1024;
// Added to each UTF-16 unit on writing and taken off on reading, so 'a' (97) is stored as 110. It
// equals kCarriageReturn only in value; the two play separate roles.
constexpr char16_t kTextShift = 13;
constexpr char16_t kLineFeed = 10;
constexpr char16_t kCarriageReturn = 13;
// An ignored serial whose object has this body is never silenced.
constexpr int32_t kNeverIgnoredBody = 987;

// These four tables are the state that the loaders, savers and lookups share. They start empty and
// stay so until a load or a change through the mutable accessors; saving writes whatever they hold
// at that moment.
std::vector<IgnoreEntry> g_ignoreList;
std::vector<IgnoreEntry> g_conferenceIgnoreList;
std::vector<std::u16string> g_obsceneWords;
SpeechKeywordTable g_speechKeywords;

// The list is searched first, so the boundary is asked for an object's graphic only when the
// serial is listed.
bool IsListed(const std::vector<IgnoreEntry>& list, uint32_t serial) {
    const bool listed = std::any_of(list.begin(), list.end(),
                                    [serial](const IgnoreEntry& entry) { return entry.serial == serial; });
    if (!listed) return false;
    return GetNetBoundary().objectGraphic(serial) != kNeverIgnoredBody;
}

// A failed read gives an empty list, just as an empty file does, so assigning the result also
// drops entries from an earlier load.
std::vector<IgnoreEntry> LoadIgnoreFile(const char* name, size_t capacity) {
    std::vector<uint8_t> bytes;
    if (!ClientFiles::ReadByName(name, bytes, kMaxListFileBytes)) return {};
    return ParseIgnoreList(bytes.data(), bytes.size(), capacity);
}

bool SaveBytes(const char* name, const std::vector<uint8_t>& bytes) {
    if (ClientFiles::ReplaceFile(ClientFiles::WritePathForName(name), bytes.data(), bytes.size()))
        return true;
    LogError("The list \"%s\" could not be written.\n", name);
    return false;
}

bool IsLineEnd(char16_t c) { return c == kLineFeed || c == kCarriageReturn; }

}  // namespace

// ---- Ignore lists ----

std::vector<IgnoreEntry>& GetIgnoreList() { return g_ignoreList; }
std::vector<IgnoreEntry>& GetConferenceIgnoreList() { return g_conferenceIgnoreList; }

std::vector<IgnoreEntry> ParseIgnoreList(const uint8_t* data, size_t size, size_t capacity) {
    std::vector<IgnoreEntry> entries;
    if (data == nullptr) return entries;
    // The test subtracts from size rather than adding to offset; offset grows only after a full
    // record was found, so the difference cannot wrap. With 70 bytes, records start at 0 and 34,
    // and the 2 bytes left at 68 end the loop.
    for (size_t offset = 0; kIgnoreRecordSize <= size - offset && entries.size() < capacity;
         offset += kIgnoreRecordSize) {
        const uint8_t* record = data + offset;
        IgnoreEntry entry;
        // The name ends at its terminator, or after 29 characters when the file has none.
        const void* end = std::memchr(record, 0, kIgnoreNameBytes - 1);
        const size_t length = end != nullptr ? static_cast<size_t>(static_cast<const uint8_t*>(end) - record)
                                             : kIgnoreNameBytes - 1;
        entry.name.assign(reinterpret_cast<const char*>(record), length);
        const uint8_t* serial = record + kIgnoreNameBytes;
        // Low byte first: 78 56 34 12 gives 0x12345678. The top byte is widened to unsigned before
        // its shift, since a value of 0x80 or more would otherwise reach the sign bit of an int.
        entry.serial =
            serial[0] | (serial[1] << 8) | (serial[2] << 16) | (static_cast<uint32_t>(serial[3]) << 24);
        entries.push_back(std::move(entry));
    }
    return entries;
}

// Writes every entry it is given; the capacity is applied when the file is parsed again.
std::vector<uint8_t> SerializeIgnoreList(const std::vector<IgnoreEntry>& entries) {
    std::vector<uint8_t> bytes;
    bytes.reserve(entries.size() * kIgnoreRecordSize);
    for (const IgnoreEntry& entry : entries) {
        // Zero-filling supplies both the name's terminator and its padding, as at most 29 of the
        // 30 name bytes are copied over it.
        uint8_t record[kIgnoreRecordSize] = {};
        // Measuring with strlen cuts a name at an embedded NUL, which is also where
        // ParseIgnoreList would end it.
        const size_t length = std::min(std::strlen(entry.name.c_str()), kIgnoreNameBytes - 1);
        std::memcpy(record, entry.name.data(), length);
        for (int i = 0; i < 4; ++i)
            record[kIgnoreNameBytes + i] = static_cast<uint8_t>(entry.serial >> (8 * i));
        bytes.insert(bytes.end(), record, record + kIgnoreRecordSize);
    }
    return bytes;
}

bool IsSerialInIgnoreList(uint32_t serial) { return IsListed(g_ignoreList, serial); }
bool IsSerialInConferenceIgnoreList(uint32_t serial) { return IsListed(g_conferenceIgnoreList, serial); }

// ---- Obscene word list ----

std::vector<std::u16string>& GetObsceneWordList() { return g_obsceneWords; }

std::vector<std::u16string> ParseObsceneWordList(const uint8_t* data, size_t size) {
    std::vector<std::u16string> words;
    if (data == nullptr) return words;
    const size_t unitCount = size / 2;
    // The subtraction is done in int and the cast wraps it to 16 bits: a stored 23 reads as 10, a
    // line feed, and a stored 5 as 0xFFF8.
    const auto charAt = [data](size_t i) {
        return static_cast<char16_t>((data[2 * i] | (data[2 * i + 1] << 8)) - kTextShift);
    };
    std::u16string word;
    // Clears the word even when it was empty or the list is full, so that the next line starts
    // afresh.
    const auto finishWord = [&] {
        if (!word.empty() && words.size() < kMaxObsceneWords) words.push_back(word);
        word.clear();
    };
    for (size_t i = 0; i < unitCount; ++i) {
        const char16_t c = charAt(i);
        // For CR LF LF, the first two units end one word and the last ends an empty one, which
        // finishWord skips.
        if (IsLineEnd(c)) {
            // CR LF and LF CR end one line; a second equal character ends another.
            if (i + 1 < unitCount && IsLineEnd(charAt(i + 1)) && charAt(i + 1) != c) ++i;
            finishWord();
        } else if (word.size() < kMaxObsceneWordLength) {
            word.push_back(c);
        }
    }
    // Keeps a last word that has no line end after it.
    finishWord();
    return words;
}

std::vector<uint8_t> SerializeObsceneWordList(const std::vector<std::u16string>& words) {
    std::vector<uint8_t> bytes;
    // Stores the low byte first, the order charAt reads in; a line feed becomes the bytes 17 00 in
    // hex.
    const auto put = [&bytes](char16_t unit) {
        const char16_t stored = static_cast<char16_t>(unit + kTextShift);
        bytes.push_back(static_cast<uint8_t>(stored));
        bytes.push_back(static_cast<uint8_t>(stored >> 8));
    };
    for (const std::u16string& word : words) {
        for (char16_t c : word.substr(0, kMaxObsceneWordLength)) {
            // A NUL ends the word early, but its line feed is still written. An empty word thus
            // leaves a bare line feed, which the parser skips.
            if (c == 0) break;
            put(c);
        }
        put(kLineFeed);
    }
    return bytes;
}

// The client never calls it: the list's reader and writer shift each unit as they convert it.
void ScrambleTextW(char16_t* text) {
    for (; text != nullptr && *text != 0; ++text)
        *text = static_cast<char16_t>(*text + kTextShift);
}

// The client never calls it: the list's reader and writer shift each unit as they convert it.
void UnscrambleTextW(char16_t* text) {
    for (; text != nullptr && *text != 0; ++text)
        *text = static_cast<char16_t>(*text - kTextShift);
}

// ---- Loading and saving ----

void LoadObsceneWordList() {
    // Cleared before the read, so that a failure leaves no words from an earlier load.
    g_obsceneWords.clear();
    std::vector<uint8_t> bytes;
    if (ClientFiles::ReadByName(kObsceneWordListFileName, bytes, kMaxListFileBytes)) {
        g_obsceneWords = ParseObsceneWordList(bytes.data(), bytes.size());
    }
    g_ignoreList = LoadIgnoreFile(kIgnoreListFileName, kMaxIgnoreEntries);
    g_conferenceIgnoreList = LoadIgnoreFile(kConferenceIgnoreListFileName, kMaxConferenceIgnoreEntries);
}

bool SaveObsceneWordList(int which) {
    if (which == 0) return SaveBytes(kObsceneWordListFileName, SerializeObsceneWordList(g_obsceneWords));
    if (which != 1) return false;
    // The result is held back so that the conference list is written even when this save fails;
    // for the same reason the second save stands before the && below.
    const bool ignoreSaved = SaveBytes(kIgnoreListFileName, SerializeIgnoreList(g_ignoreList));
    return SaveBytes(kConferenceIgnoreListFileName, SerializeIgnoreList(g_conferenceIgnoreList)) &&
           ignoreSaved;
}

// ---- Speech keywords ----

const SpeechKeywordTable& GetSpeechKeywordTable() { return g_speechKeywords; }

// Both header numbers are big-endian, unlike the ignore list's serial. The bytes 00 05 00 02 68 69
// give id 5 for "hi", and offset moves to 4, then to 6.
SpeechKeywordTable ParseSpeechKeywords(const uint8_t* data, size_t size) {
    SpeechKeywordTable table;
    if (data == nullptr) return table;
    size_t offset = 0;
    while (4 <= size - offset) {
        const uint16_t id = static_cast<uint16_t>((data[offset] << 8) | data[offset + 1]);
        const size_t length = static_cast<size_t>((data[offset + 2] << 8) | data[offset + 3]);
        offset += 4;
        // A text longer than the remaining bytes ends the parse, and the records read so far are
        // kept. The check also keeps offset within size, on which the loop's subtraction relies.
        if (length > size - offset) break;
        // The multimap keeps a repeated text as a further entry, in file order among equal texts.
        // The explicit length lets a text hold zero bytes.
        table.emplace(std::string(reinterpret_cast<const char*>(data + offset), length), id);
        offset += length;
    }
    return table;
}

void LoadSpeechKeywords() {
    g_speechKeywords.clear();
    std::vector<uint8_t> bytes;
    if (!ClientFiles::ReadByName(kSpeechKeywordFileName, bytes, kMaxKeywordFileBytes)) return;
    g_speechKeywords = ParseSpeechKeywords(bytes.data(), bytes.size());
}

// Empties the table in place, so a reference from GetSpeechKeywordTable stays valid, but iterators
// into it do not.
void FreeSpeechKeywords() { g_speechKeywords.clear(); }

namespace WordListsInternal {

void ResetForTests() {
    g_ignoreList.clear();
    g_conferenceIgnoreList.clear();
    g_obsceneWords.clear();
    g_speechKeywords.clear();
    // Drops the registered graphic lookup that IsListed calls, so that one test's world does not
    // answer in the next.
    GetNetBoundary().objectGraphic.Reset();
}

}  // namespace WordListsInternal
