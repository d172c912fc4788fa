// The profession file: the line grammar, the parent links and the lookups.
#include "frontend/profession_file.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <strings.h>

#include "assets/legacy/localisation.h"
#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"
#include "base/log.h"

namespace {

std::vector<std::unique_ptr<ProfessionEntry>> g_professionList;

constexpr const char* kProfessionFileName = "prof.txt";
/// A line is read up to this many characters; the rest of a longer line is dropped.
constexpr size_t kLineLimit = 254;
/// A non-category entry needs this many valid skills; the first ones are the ones used.
constexpr size_t kProfessionSkills = 4;
constexpr uint16_t kUnknownSkill = 0xFFFF;

constexpr std::array<const char*, 58> kSkillKeywords = {
    "Alchemy",      "Anatomy",      "AnimalLore",    "ItemID",       "ArmsLore",
    "Parrying",     "Begging",      "Blacksmith",    "Bowcraft",     "Peacemaking",
    "Camping",      "Carpentry",    "Cartography",   "Cooking",      "DetectHidden",
    "Enticement",   "EvaluateIntelligence", "Healing", "Fishing",    "ForensicEvaluation",
    "Herding",      "Hiding",       "Provocation",   "Inscription",  "Lockpicking",
    "Magery",       "ResistingSpells", "Tactics",    "Snooping",     "Musicianship",
    "Poisoning",    "Archery",      "SpiritSpeak",   "Stealing",     "Tailoring",
    "AnimalTaming", "TasteIdentification", "Tinkering", "Tracking",  "Veterinary",
    "Swordsmanship", "MaceFighting", "Fencing",      "Wrestling",    "Lumberjacking",
    "Mining",       "Meditation",   "Stealth",       "Disarm",       "Necromancy",
    "Focus",        "Chivalry",     "Bushido",       "Ninjitsu",     "Spellweaving",
    "Mysticism",    "Imbuing",      "Throwing",
};

// Separator sets of the grammar's values.
constexpr const char* kKeywordSeparators = " \t\r\n";
constexpr const char* kNameSeparators = " \t\r\n\"";
constexpr const char* kQuote = "\"";
constexpr const char* kListSeparators = " ,.\t\r\n\"";

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

/// Words of one line, taken the way a C tokenizer takes them: leading separators are skipped, the word ends
/// at the next separator, which is used up; each call may name its own separators.
class Words {
public:
    explicit Words(std::string_view line) : line_(line) {}
    /// The next word, or empty when the line has none left.
    std::string_view Next(const char* separators) {
        const std::string_view seps(separators);
        while (pos_ < line_.size() && seps.find(line_[pos_]) != std::string_view::npos) ++pos_;
        const size_t start = pos_;
        while (pos_ < line_.size() && seps.find(line_[pos_]) == std::string_view::npos) ++pos_;
        const std::string_view word = line_.substr(start, pos_ - start);
        if (pos_ < line_.size()) ++pos_;
        return word;
    }

private:
    std::string_view line_;
    size_t pos_ = 0;
};

/// An optional sign and the leading digits; no digits read as 0. Held to the 32-bit range.
int32_t ReadDecimal(std::string_view word) {
    size_t i = 0;
    bool negative = false;
    if (i < word.size() && (word[i] == '-' || word[i] == '+')) negative = word[i++] == '-';
    int64_t value = 0;
    for (; i < word.size() && word[i] >= '0' && word[i] <= '9'; ++i)
        value = std::min<int64_t>(value * 10 + (word[i] - '0'), int64_t{INT32_MAX} + 1);
    if (negative) value = -value;
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

std::string CutText(std::string_view text) { return std::string(text.substr(0, ProfessionEntry::kTextLimit)); }

/// A profession that the window could not hand on whole: fewer than four skills, or an unknown one among
/// the first four (it would be sent as skill 0xFF).
bool LacksSkills(const ProfessionEntry& entry) {
    if (entry.isCategory != 0) return false;
    if (entry.skills.size() < kProfessionSkills) return true;
    return std::any_of(entry.skills.begin(), entry.skills.begin() + kProfessionSkills,
                       [](const ProfessionSkill& skill) { return skill.index == kUnknownSkill; });
}

/// One keyword line into the current entry. A keyword without its value changes nothing.
void ApplyKeyword(ProfessionEntry& entry, std::string_view keyword, Words& words) {
    if (EqualsNoCase(keyword, "Name")) {
        const std::string_view value = words.Next(kNameSeparators);
        if (!value.empty()) entry.name = CutText(value);
    } else if (EqualsNoCase(keyword, "TrueName")) {
        const std::string_view value = words.Next(kQuote);
        if (!value.empty()) entry.trueName = CutText(value);
    } else if (EqualsNoCase(keyword, "Desc") || EqualsNoCase(keyword, "NameId") || EqualsNoCase(keyword, "DescId")) {
        const std::string_view value = words.Next(kNameSeparators);
        if (value.empty()) return;
        int32_t& field = EqualsNoCase(keyword, "Desc") ? entry.desc
                         : EqualsNoCase(keyword, "NameId") ? entry.nameId
                                                           : entry.descId;
        field = ReadDecimal(value);
    } else if (EqualsNoCase(keyword, "TopLevel")) {
        const std::string_view value = words.Next(kNameSeparators);
        if (!value.empty()) entry.topLevel = EqualsNoCase(value, "true") ? 1 : 0;
    } else if (EqualsNoCase(keyword, "Gump")) {
        const std::string_view value = words.Next(kKeywordSeparators);
        if (!value.empty()) entry.gump = ReadDecimal(value);
    } else if (EqualsNoCase(keyword, "Type")) {
        const std::string_view value = words.Next(kKeywordSeparators);
        if (!value.empty()) entry.isCategory = EqualsNoCase(value, "Category") ? 1 : 0;
    } else if (EqualsNoCase(keyword, "Children")) {
        for (std::string_view child = words.Next(kListSeparators); !child.empty(); child = words.Next(kListSeparators))
            entry.children.push_back(CutText(child));
    } else if (EqualsNoCase(keyword, "Skill")) {
        const std::string_view skill = words.Next(kListSeparators);
        const std::string_view value = words.Next(kListSeparators);
        if (skill.empty() || value.empty()) return;
        entry.skills.push_back({static_cast<uint16_t>(SkillKeywordToIndex(skill)),
                                static_cast<uint16_t>(ReadDecimal(value))});
    } else if (EqualsNoCase(keyword, "Stat")) {
        const std::string_view stat = words.Next(kListSeparators);
        const std::string_view value = words.Next(kListSeparators);
        if (value.empty()) return;
        const auto number = static_cast<uint16_t>(ReadDecimal(value));
        if (EqualsNoCase(stat, "Str")) {
            entry.str = number;
        } else if (EqualsNoCase(stat, "Dex")) {
            entry.dex = number;
        } else if (EqualsNoCase(stat, "Int")) {
            entry.intel = number;
        }
    }
}

/// Reads one line of the file (its end of line left out), at most `kLineLimit` characters of it kept.
bool ReadLine(std::FILE* file, std::string& line) {
    line.clear();
    int c = 0;
    bool any = false;
    while ((c = std::fgetc(file)) != EOF) {
        any = true;
        if (c == '\n') break;
        if (line.size() < kLineLimit) line.push_back(static_cast<char>(c));
    }
    return any;
}

/// What was wrong with a damaged file: the first fault and its line, and the entries it cost.
struct FileDamage {
    const char* first = nullptr;
    int line = 0;
    int entriesLost = 0;

    void Note(const char* what, int lineNumber) {
        if (first != nullptr) return;
        first = what;
        line = lineNumber;
    }
    /// One line for the whole file, however many faults it has.
    void Report(const std::string& fileName) const {
        if (first == nullptr) return;
        LogError("\"%s\" is damaged: %s (line %d)%s.\n", PathResolver::ShownPath(fileName).c_str(), first, line,
                 entriesLost == 0 ? "" : entriesLost == 1 ? "; an unfinished entry was skipped"
                                                           : "; unfinished entries were skipped");
    }
};

/// Text has no control characters besides the tab and the carriage return.
bool HoldsNonText(const std::string& line) {
    return std::any_of(line.begin(), line.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && c != '\t' && c != '\r') || byte == 0x7F;
    });
}

/// The grammar over the lines that `next` yields; `fileName` names the file in the log.
template <typename NextLine>
void ParseProfessions(NextLine next, const std::string& fileName) {
    std::unique_ptr<ProfessionEntry> current;
    std::string line;
    int lineNumber = 0;
    FileDamage damage;
    while (next(line)) {
        ++lineNumber;
        if (HoldsNonText(line)) damage.Note("it holds bytes that are not text", lineNumber);
        if (line.find("Begin") != std::string::npos) {
            if (current) {
                damage.Note("an entry is not ended before the next Begin", lineNumber);
                ++damage.entriesLost;
            }
            current = std::make_unique<ProfessionEntry>();
            continue;
        }
        if (line.find("End") != std::string::npos) {
            // An End without an open entry (before any Begin, or a second End) lists nothing.
            if (!current) continue;
            if (LacksSkills(*current)) {
                LogWarning("prof.txt line %d: profession \"%s\" dropped: it needs four known skills", lineNumber,
                           current->name.c_str());
                current.reset();
                continue;
            }
            g_professionList.push_back(std::move(current));
            continue;
        }
        // Keyword lines outside a Begin/End block have no entry to go to.
        if (!current) continue;
        Words words(line);
        const std::string_view keyword = words.Next(kKeywordSeparators);
        if (!keyword.empty()) ApplyKeyword(*current, keyword, words);
    }
    if (current) {
        damage.Note("the file ends inside an entry", lineNumber);
        ++damage.entriesLost;
    }
    damage.Report(fileName);
}

}  // namespace

const std::vector<std::unique_ptr<ProfessionEntry>>& GetProfessionList() { return g_professionList; }

int32_t SkillKeywordToIndex(std::string_view word) {
    for (size_t i = 0; i < kSkillKeywords.size(); ++i)
        if (EqualsNoCase(word, kSkillKeywords[i])) return static_cast<int32_t>(i);
    return -1;
}

void LoadProfessionsFromText(std::string_view text) {
    if (!g_professionList.empty()) return;
    size_t pos = 0;
    ParseProfessions([&](std::string& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        line.assign(text.substr(pos, std::min(end - pos, kLineLimit)));
        pos = end + 1;
        return true;
    }, kProfessionFileName);
}

void LoadProfessions() {
    if (!g_professionList.empty()) return;
    const std::string path = MakeDataFilePath(kProfessionFileName);
    std::FILE* file = PathResolver::OpenFile(path, "r");
    if (file == nullptr) return;
    ParseProfessions([file](std::string& line) { return ReadLine(file, line); }, path);
    std::fclose(file);
}

void LinkProfessionParents() {
    for (const auto& entry : g_professionList)
        for (const std::string& child : entry->children)
            if (ProfessionEntry* found = FindProfessionByName(child)) found->parent = entry.get();
}

ProfessionEntry* FindProfessionByName(std::string_view name) {
    for (const auto& entry : g_professionList)
        if (EqualsNoCase(entry->name, name)) return entry.get();
    return nullptr;
}

namespace {

const ProfessionEntry* FindProfessionByNumber(int32_t number) {
    for (const auto& entry : g_professionList)
        if (entry->desc == number) return entry.get();
    return nullptr;
}

}  // namespace

CWideString GetProfessionNameText(int32_t number) {
    CWideString text;
    if (number == -1) return text;
    if (const ProfessionEntry* entry = FindProfessionByNumber(number)) CliLocLookup(text, static_cast<uint32_t>(entry->nameId));
    return text;
}

CWideString GetProfessionDescText(int32_t number) {
    CWideString text;
    if (number == -1) {
        CliLocLookup(text, kNoProfessionDescCliloc);
    } else if (number == 0) {
        CliLocLookup(text, kCustomTemplateDescCliloc);
    } else if (const ProfessionEntry* entry = FindProfessionByNumber(number)) {
        CliLocLookup(text, static_cast<uint32_t>(entry->descId));
    }
    return text;
}

void ClearProfessions() { g_professionList.clear(); }
