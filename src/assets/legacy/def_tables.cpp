// The alias tables: line grammar, loading, the three narrowed kinds and the ten-table set.
#include "assets/legacy/def_tables.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "assets/assets_boundary.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "base/std_random.h"
#include "net/body_conversion.h"
#include "net/feature_flags.h"

DefTableSlots DefTables;

namespace {


constexpr uint64_t kPartialHueFlag = 0x40000;
constexpr uint32_t kItemGraphicCount = 65500;
constexpr uint16_t kItemArtBase = 0x4000;
// A line is read in pieces as a 255-byte line buffer would take it.
constexpr size_t kLinePiece = 254;
// A sound record whose second word is at most this many bytes holds nothing to play.
constexpr int32_t kShortestPlayableSound = 40;
constexpr int32_t kBodyTestLimit = 2048;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads the digits at `pos` as an unsigned value modulo 2^32 (a 16-bit caller keeps the low bits, which
// the wrap leaves exact); `pos` moves past them.
uint32_t ReadDigits(std::string_view text, size_t* pos) {
    uint32_t value = 0;
    while (*pos < text.size() && IsDigit(text[*pos]))
        value = value * 10U + static_cast<uint32_t>(text[(*pos)++] - '0');
    return value;
}

// A signed decimal number at `pos` (optional sign, then at least one digit), modulo 2^32.
bool ReadSigned(std::string_view text, size_t* pos, uint32_t* value) {
    size_t at = *pos;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    if (at >= text.size() || !IsDigit(text[at])) return false;
    const uint32_t magnitude = ReadDigits(text, &at);
    *value = negative ? 0U - magnitude : magnitude;
    *pos = at;
    return true;
}

// 4. The alias list from just after "{"; `pos` ends just after the closing "}".
bool ParseAliasList(std::string_view text, size_t* pos, std::vector<uint16_t>* aliases) {
    size_t at = *pos;
    if (at < text.size() && text[at] == '}') {
        *pos = at + 1;
        return true;
    }
    for (;;) {
        while (at < text.size() && !IsDigit(text[at]))
            ++at;
        if (at >= text.size()) return false;
        aliases->push_back(static_cast<uint16_t>(ReadDigits(text, &at)));
        while (at < text.size() && text[at] != ',' && text[at] != '}' && !IsDigit(text[at]))
            ++at;
        if (at >= text.size() || IsDigit(text[at])) return false;
        if (text[at] == '}') break;
        ++at;  // past the ","
        if (at < text.size() && text[at] == '}') break;
    }
    *pos = at + 1;
    return true;
}

/// A line that holds no entry by design: only blanks, or a comment.
bool IsBlankOrComment(std::string_view line) {
    size_t pos = 0;
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    return pos >= line.size() || line[pos] == '#';
}

}  // namespace

bool ParseDefLine(std::string_view line, uint16_t* id, DefAliasEntry* entry) {
    const size_t nul = line.find('\0');
    if (nul != std::string_view::npos) line = line.substr(0, nul);
    // 1. A blank line or a comment is no entry.
    if (IsBlankOrComment(line)) return false;
    size_t pos = 0;
    while (IsSpace(line[pos]))
        ++pos;
    // 2. The id.
    uint32_t number = 0;
    if (!ReadSigned(line, &pos, &number)) return false;
    DefAliasEntry parsed;
    const auto parsedId = static_cast<uint16_t>(number);
    // 3. The alias list in braces.
    pos = line.find('{', pos);
    if (pos == std::string_view::npos) return false;
    ++pos;
    if (!ParseAliasList(line, &pos, &parsed.aliases)) return false;
    // 5. The hue after the list.
    while (pos < line.size() && !IsDigit(line[pos]) && line[pos] != '-')
        ++pos;
    uint32_t hue = 0;
    if (!ReadSigned(line, &pos, &hue)) return false;
    parsed.hue = static_cast<int32_t>(hue);
    while (pos < line.size() && (IsDigit(line[pos]) || line[pos] == '-'))
        ++pos;
    // 6. Nothing but blanks or a comment may follow.
    while (pos < line.size() && IsSpace(line[pos]))
        ++pos;
    if (pos < line.size() && line[pos] != '#') return false;
    *id = parsedId;
    *entry = std::move(parsed);
    return true;
}

ArtTable::ArtTable(const char* path) { LoadWith(path, false); }

void ArtTable::Load(const char* path) { LoadWith(path, true); }

void ArtTable::LoadWith(const char* path, bool useOverrides) {
    std::FILE* file = PathResolver::OpenFile(path, "r");
    if (file == nullptr) return;
    std::string piece;
    // Lines that are neither an entry, a blank line nor a comment are passed over and counted, so that the
    // log can say once that the file is damaged and where.
    int lineNumber = 1;
    int damagedLines = 0;
    int firstDamagedLine = 0;
    bool atLineStart = true;
    for (;;) {
        // A piece ends after a newline or at 254 characters; the rest of a longer line is a piece of its own.
        piece.clear();
        int c = 0;
        while (piece.size() < kLinePiece && (c = std::fgetc(file)) != EOF) {
            piece.push_back(static_cast<char>(c));
            if (c == '\n') break;
        }
        if (piece.empty()) break;
        const bool startsLine = atLineStart;
        const int pieceLine = lineNumber;
        atLineStart = piece.back() == '\n';
        if (atLineStart) ++lineNumber;
        uint16_t id = 0;
        DefAliasEntry entry;
        if (!ParseDefLine(piece, &id, &entry)) {
            // The rest of a long line is not judged: a good file may hold lines longer than a piece.
            if (startsLine && !IsBlankOrComment(piece) && damagedLines++ == 0) firstDamagedLine = pieceLine;
            continue;
        }
        const bool held = useOverrides ? Contains(id) : ArtTable::Contains(id);
        if (held) continue;
        if (useOverrides) {
            Store(id, entry);
        } else {
            ArtTable::Store(id, entry);
        }
    }
    std::fclose(file);
    if (damagedLines > 0) {
        LogError("\"%s\" is damaged: %d line%s from line %d could not be read and %s skipped.\n",
                 PathResolver::ShownPath(path).c_str(), damagedLines, damagedLines == 1 ? "" : "s", firstDamagedLine,
                 damagedLines == 1 ? "was" : "were");
    }
}

bool ArtTable::Contains(uint16_t id) const { return entries_.count(id) != 0; }

void ArtTable::Store(uint16_t id, const DefAliasEntry& entry) { entries_[id] = entry; }

uint16_t ArtTable::PickRandomAlias(uint16_t id, uint32_t seed) const {
    if (!Contains(id)) return id;
    const DefAliasEntry* entry = GetEntry(id);
    // An entry with an empty list ("100 {} 5") has nothing to pick: the id stands for itself.
    if (entry == nullptr || entry->aliases.empty()) return id;
    SeedStdRandom(seed);
    const auto drawn = static_cast<size_t>(DrawStdRandom());
    return entry->aliases[drawn % entry->aliases.size()];
}

int32_t ArtTable::LookupHue(uint16_t id) const {
    const DefAliasEntry* entry = GetEntry(id);
    return entry != nullptr ? entry->hue : 0;
}

const DefAliasEntry* ArtTable::GetEntry(uint16_t id) const {
    const auto found = entries_.find(id);
    return found != entries_.end() ? &found->second : nullptr;
}

void ArtTable_TileArt::Store(uint16_t id, const DefAliasEntry& entry) {
    if (GetAssetsBoundary().hasArtImage(id)) return;
    ArtTable::Store(id, entry);
}

void ArtTable_TileArt::Load(const char* path) {
    ArtTable::Load(path);
    // The partial-hue repair: an item whose alias cannot be partly hued loses its own partial-hue flag.
    for (uint32_t graphic = 0; graphic < kItemGraphicCount; ++graphic) {
        const uint64_t flags = GetAssetsBoundary().getItemFlags(graphic);
        if ((flags & kPartialHueFlag) == 0) continue;
        const uint16_t alias = PickRandomAlias(static_cast<uint16_t>(graphic + kItemArtBase), 0);
        // An alias below the item range names a land tile, which has no item flags to test.
        if (alias < kItemArtBase) continue;
        if ((GetAssetsBoundary().getItemFlags(alias - kItemArtBase) & kPartialHueFlag) == 0)
            GetAssetsBoundary().setItemFlags(graphic, flags & ~kPartialHueFlag);
    }
}

void ArtTable_Sound::Store(uint16_t id, const DefAliasEntry& entry) {
    int32_t length = 0;
    const uint8_t* record = ReadDataRecord(kSoundRow, id, &length);
    if (record == nullptr) return;
    // A record too short for its two header words cannot be played either.
    bool playable = false;
    if (length >= 8) {
        int32_t words[2];
        std::memcpy(words, record, sizeof(words));
        playable = words[0] != -1 && words[1] > kShortestPlayableSound;
    }
    if (!playable) ArtTable::Store(id, entry);
}

bool ArtTable_Body::Contains(uint16_t id) const {
    if (id < kBodyTestLimit) {
        for (int set = 1; set <= 4; ++set) {
            if (IsAnimFileSetAvailable(set) && BodyConvTable[id][static_cast<size_t>(set - 1)] != -1)
                return false;
        }
    }
    return ArtTable::Contains(id);
}


bool LoadDefTables() {
    DestroyDefTables();
    // Each table is built in slot order; an allocation failure leaves it and the later slots null.
    auto path = [](const char* name) { return MakeDataFilePath(name); };
    if ((DefTables.sound = new (std::nothrow) ArtTable_Sound()) == nullptr) return false;
    DefTables.sound->Load(path("sound.def"));
    if ((DefTables.gump = new (std::nothrow) ArtTable(path("gump.def"))) == nullptr) return false;
    if ((DefTables.anim1 = new (std::nothrow) ArtTable(path("anim1.def"))) == nullptr) return false;
    if ((DefTables.anim2 = new (std::nothrow) ArtTable(path("anim2.def"))) == nullptr) return false;
    if ((DefTables.anim3 = new (std::nothrow) ArtTable(path("anim3.def"))) == nullptr) return false;
    if ((DefTables.anim4 = new (std::nothrow) ArtTable(path("anim4.def"))) == nullptr) return false;
    // The art slot is filled before its load, so that the repair reaches the table through the slot.
    if ((DefTables.art = new (std::nothrow) ArtTable_TileArt()) == nullptr) return false;
    DefTables.art->Load(path("art.def"));
    if ((DefTables.texterr = new (std::nothrow) ArtTable(path("texterr.def"))) == nullptr) return false;
    if ((DefTables.body = new (std::nothrow) ArtTable_Body(path("body.def"))) == nullptr) return false;
    if ((DefTables.corpse = new (std::nothrow) ArtTable_Body(path("corpse.def"))) == nullptr) return false;
    return true;
}

void DestroyDefTables() {
    delete DefTables.sound;
    delete DefTables.gump;
    delete DefTables.anim1;
    delete DefTables.anim2;
    delete DefTables.anim3;
    delete DefTables.anim4;
    delete DefTables.art;
    delete DefTables.texterr;
    delete DefTables.body;
    delete DefTables.corpse;
    DefTables = {};
}

bool LookupBodyAlias(uint32_t body, uint32_t* alias) {
    if (DefTables.body == nullptr || body > 0xFFFF) return false;
    const auto id = static_cast<uint16_t>(body);
    if (!DefTables.body->Contains(id)) return false;
    *alias = DefTables.body->PickRandomAlias(id, 0);
    return true;
}
