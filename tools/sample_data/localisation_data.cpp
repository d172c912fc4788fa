// The sample install's localisation data: texts by number, the language list, string tables, speech
// keywords and Unicode fonts drawn by code.
#include "context_menu_data.h"
#include "localisation_data.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "buff_data.h"
#include "spellbook_data.h"
#include "creation_data.h"
#include "front_end_data.h"
#include "options_data.h"
#include "glyph_pattern.h"
#include "help_data.h"
#include "house_data.h"
#include "mahjong_board_data.h"
#include "notice_data.h"
#include "profession_data.h"
#include "selection_screen_data.h"
#include "start_location_data.h"
#include "small_windows_data.h"
#include "support/index_file_writer.h"

namespace fs = std::filesystem;
using TestSupport::ClilocRecord;
using TestSupport::LanguageSpec;
using TestSupport::StringTableContents;
using TestSupport::UnicodeGlyphSpec;

namespace SampleData {

namespace {

// Creates the parent folders first, so a caller can name a file in a folder such as "language"
// that does not exist yet. A failure is printed with its path and returned, not thrown, which lets
// WriteLocalisationData go on with its other files.
bool Write(const fs::path& path, const std::string& bytes) {
    std::error_code ec;
    // The error_code form does not throw on a file system error. The code is not looked at,
    // because a folder that could not be made shows up as a failed write just below.
    fs::create_directories(path.parent_path(), ec);
    if (TestSupport::WriteBytesToFile(path, bytes)) return true;
    std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
    return false;
}

// ---- Texts ----

std::vector<ClilocRecord> EnglishTexts() {
    // Position matters in this list: GermanTexts takes the ideograph text as element 6, counted
    // from 0. A record put in above that one shifts it, and German would then silently carry
    // another text under the ideographs' number.
    std::vector<ClilocRecord> texts = {
        {3000005, "Another character is being played on this account."},
        {3000015, "The server could not be reached."},
        {3000033, "Incorrect name or password."},
        {kClilocIngot, "ingot"},
        {kClilocGold, "~1_AMOUNT~ gold"},
        {kClilocGreeting, "Welcome to the shard, traveller! Mind the guards at the gate."},
        {kClilocIdeographs, "\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x8D\x81\xE5\x8F\xA3\xE6\x97\xA5\xE7\x94\xB0"
                            "\xE4\xB8\xAD\xE7\x8E\x8B\xE5\xB1\xB1\xE3\x80\x82\xE4\xBA\x8C\xE4\xB8\x89\xE5\x8D\x81"
                            "\xE3\x80\x81\xE5\x8F\xA3\xE6\x97\xA5\xE7\x94\xB0\xE4\xB8\xAD\xE7\x8E\x8B\xE5\xB1\xB1"
                            "\xE4\xB8\x80\xE4\xBA\x8C\xE3\x80\x82"},
        {kClilocEnglishOnly, "This text exists only in English."},
        {kClilocGmNotice, "A game master has joined the conversation."},
        {1158409, "Your friend is not online."},
        {1158429, "You are not connected to shard chat."},
        {1158463, "You are following too many health bars: the oldest one was closed."},
        // World entry on an install without the first map's package.
        {1062552, "This installation is partial."},
        // The menu bar's button labels.
        {3000430, "Map"},
        {3001020, "Paperdoll"},
        {3000431, "Inventory"},
        {3000129, "Journal"},
        {3000130, "Skills"},
        {3000131, "Chat"},
        {3000134, "Help"},
        {1158008, "Store"},
        // The shard chat button is one of the bar's narrow ones: a short word, so that it shows whole.
        {1158390, "Shard"},
        // The shard chat contacts panel's title.
        {3006110, "Contacts"},
    };
    // The other modules' texts go in after the fixed list, which keeps the positions above
    // unchanged. Their order among themselves is free, since WriteLocalisationData sorts the whole
    // English list by number before writing it.
    for (const ClilocRecord& text : NoticeTexts()) texts.push_back(text);
    for (const ClilocRecord& text : SampleData::HouseTexts()) texts.push_back(text);
    for (const ClilocRecord& text : BuffTexts()) texts.push_back(text);
    for (const ClilocRecord& text : SampleData::SpellbookTexts()) texts.push_back(text);
    for (const ClilocRecord& text : SmallWindowTexts()) texts.push_back(text);
    for (const ClilocRecord& text : SampleData::CreationTexts()) texts.push_back(text);
    for (const ClilocRecord& text : StartLocationTexts()) texts.push_back(text);
    for (const ClilocRecord& text : HelpTexts()) texts.push_back(text);
    for (const ClilocRecord& text : SampleData::MahjongBoardTexts()) texts.push_back(text);
    // Channel chat's notices; "%1" is the channel or the player it names.
    const ClilocRecord chatTexts[] = {
        {1078933, "There is no channel named %1."},
        {1078934, "You are already in %1."},
        {1114069, "%1 is not in this channel."},
        {1078939, "%1 does not let you in."},
        {1078952, "%1 is ignoring you."},
        {1078964, "%1 is no longer ignored."},
        {1078966, "You have joined %1."},
        {1114068, "You have left %1."},
        {1151671, "%1 is full."},
        {1114313, "You may not join %1."},
    };
    for (const ClilocRecord& text : chatTexts) texts.push_back(text);
    return texts;
}

// The ideograph text is copied from the English list, so both languages show the same characters.
// In the last text the "c" of the word is written as \x63: a plain "c" after \xA4 is a hex digit
// and would be read as part of that escape, while the "h" that follows \x63 is not one and ends
// it.
std::vector<ClilocRecord> GermanTexts() {
    // The English-only text is left out: German shows it in English.
    return {
        {3000005, "Ein anderer Charakter dieses Kontos ist im Spiel."},
        {3000015, "Der Server ist nicht erreichbar."},
        {3000033, "Name oder Passwort falsch."},
        {kClilocIngot, "Barren"},
        {kClilocGold, "~1_AMOUNT~ Gold"},
        {kClilocGreeting, "Willkommen, Reisende! Achtet auf die Wachen am Tor."},
        {kClilocIdeographs, EnglishTexts()[6].text},
        {kClilocGmNotice, "Ein Spielleiter ist dem Gespr\xC3\xA4\x63h beigetreten."},
    };
}

// English is not among these rows. Of the languages listed, only German gets a text file from
// WriteLocalisationData.
std::vector<LanguageSpec> Languages() {
    return {{"DEU", 7, "German", "Germany"},  {"FRA", 12, "French", "France"}, {"ESP", 10, "Spanish", "Spain"},
            {"JPN", 17, "Japanese", "Japan"}, {"KOR", 18, "Korean", "Korea"}};
}

/// The ten tables the client loads at start-up, with a few texts each and the chunks their users read.
std::vector<std::pair<std::string, StringTableContents>> StringTables() {
    // The first of each pair is the file name without its extension and the second the table's
    // contents. The table's own name is stored apart from the file name, so both must be set when
    // a table is added here.
    std::vector<std::pair<std::string, StringTableContents>> tables;
    StringTableContents intro;
    intro.tableName = "intro";
    // Texts, times, positions and colours are matched by place, so a fourth text needs a fourth
    // entry in each list. The time spans follow on without gap or overlap: the first, 681 to 720,
    // is frames 127 to 166, and the second starts at 721, frame 167.
    intro.texts = {u"Long ago, the land was whole.", u"Then the shards were made.", u"Your story begins now."};
    // The intro movie shows these from frame 127 to 239, looked up at the frame number + 554.
    intro.times = {{681, 720}, {721, 760}, {761, 793}};
    intro.positions = {{320, 420}, {320, 420}, {320, 440}};
    intro.colours = {0xFFFFFF, 0xFFFFFF, 0xFFD700};
    tables.push_back({"intro", intro});
    // These tables differ only in their name: each holds the same three texts under the same keys.
    for (const char* name : {"gt_0000", "gt_1010", "gt_2000", "gt_2310", "gt_2400", "gt_5000", "gt_5400"}) {
        StringTableContents tips;
        tips.tableName = name;
        tips.texts = {u"Close this window.", u"Minimise this window.", u"Show help for this window."};
        // Each entry is the index of a text, then the keys that lead to it: text 0 answers to keys
        // 1 and 10, text 1 to key 2 alone, and text 2 to keys 3 and 30.
        tips.keys = {{0, {1, 10}}, {1, {2}}, {2, {3, 30}}};
        tables.push_back({name, tips});
    }
    // Channel chat's table is keyed: its notices by code, and the typed command prefixes (each compared
    // without its last character).
    StringTableContents chat;
    chat.tableName = "chat";
    // The keys have gaps, so a text's key is not its place in the table. The trailing space of a
    // prefix such as "/join " is the character that the comparison leaves out; without it the last
    // letter would be dropped instead.
    const std::pair<uint32_t, std::u16string> chatEntries[] = {
        {1, u"Channel"},
        {2, u"Commands"},
        {9, u"Ignore someone"},
        {10, u"Join a channel"},
        {14, u"Give a voice"},
        {18, u"Choose your chat name:"},
        {19, u"Name:"},
        {36, u"You are not in a channel."},
        {44, u"%1 has joined the channel."},
        {45, u"%1 has left the channel."},
        {51, u"%1 is now a moderator."},
        {52, u"%1 is no longer a moderator."},
        {53, u"%1 may now speak."},
        {54, u"%1 may no longer speak."},
        {57, u"%1: %2"},
        {65, u"/join "},
        {66, u"/create "},
        {67, u"/d "},
        {68, u"@"},
        {72, u"/i "},
        {73, u"/j "},
        {85, u"/v "},
        {91, u"/leave "},
        {96, u"Whom do you want to ignore?"},
        {97, u"Which channel do you want to join?"},
        {98, u"Who may speak?"},
    };
    for (const auto& [key, text] : chatEntries) {
        // The index is the table's size before the text is added, so this line must stay ahead of
        // the next. Key 9 is the third entry: two texts are in by then, and it gets index 2, where
        // its text lands.
        chat.keys.push_back({static_cast<uint32_t>(chat.texts.size()), {key}});
        chat.texts.push_back(text);
    }
    tables.push_back({"chat", chat});
    StringTableContents options;
    options.tableName = "optnkzql";
    // One font per text, matched by place: "Display" uses font 2 and the three before it font 1.
    options.texts = {u"Sound", u"Music", u"Language", u"Display"};
    options.fonts = {1, 1, 1, 2};
    tables.push_back({"optnkzql", options});
    tables.push_back({"options", OptionsTable()});
    return tables;
}

// Builds the file as records set end to end: the id in two bytes, the text's length in two bytes,
// then the text with no terminator. Both numbers have their high byte first. "*bank*" with id 0x2A
// becomes 00 2A 00 06 and its six characters. The length field limits a text to 65535 bytes.
std::string KeywordFile() {
    const std::pair<uint16_t, std::string> keywords[] = {
        {0x01, "*guards*"}, {0x02, "*buy*"}, {0x03, "*sell*"}, {0x10, "*hello*"}, {0x2A, "*bank*"}, {0x2B, "balance"}};
    std::string out;
    for (const auto& [id, text] : keywords) {
        out += static_cast<char>(id >> 8);
        out += static_cast<char>(id & 0xFF);
        out += static_cast<char>(text.size() >> 8);
        out += static_cast<char>(text.size() & 0xFF);
        out += text;
    }
    return out;
}

// ---- Glyphs ----

/// An ideograph as strokes on a 12 x 12 grid: {x0, y0, x1, y1}, both ends included.
struct Ideograph {
    // A single UTF-16 unit, so a character that needs a surrogate pair cannot be described here.
    char16_t unit;
    // IdeographRows fills the whole rectangle between a stroke's two ends, so a stroke must run
    // left to right and top to bottom. One with its ends swapped draws nothing, and a slanted line
    // has to be given as single cells, as the comma is.
    std::vector<std::array<int, 4>> strokes;
};

std::vector<Ideograph> Ideographs() {
    // The four sides share their corner cells, which does no harm because drawing a cell twice
    // leaves it set.
    const auto box = [](int x0, int y0, int x1, int y1) {
        return std::vector<std::array<int, 4>>{{x0, y0, x1, y0}, {x0, y1, x1, y1}, {x0, y0, x0, y1}, {x1, y0, x1, y1}};
    };
    // Both lists are taken by value, so the appending changes only the local copy that is
    // returned.
    auto with = [](std::vector<std::array<int, 4>> a, std::vector<std::array<int, 4>> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Coordinates must stay within 0 to 11, since IdeographRows uses them as indexes into its 12 x
    // 12 grid without a check.
    return {
        {0x4E00, {{1, 6, 10, 6}}},                                        // one
        {0x4E8C, {{2, 3, 9, 3}, {1, 9, 10, 9}}},                          // two
        {0x4E09, {{2, 2, 9, 2}, {3, 6, 8, 6}, {1, 10, 10, 10}}},          // three
        {0x5341, {{1, 5, 10, 5}, {5, 1, 5, 11}}},                         // ten
        {0x53E3, box(2, 2, 9, 10)},                                       // mouth
        {0x65E5, with(box(3, 1, 8, 11), {{3, 6, 8, 6}})},                 // sun
        {0x7530, with(box(1, 1, 10, 10), {{5, 1, 5, 10}, {1, 5, 10, 5}})},  // field
        {0x4E2D, with(box(2, 3, 9, 8), {{5, 0, 5, 11}})},                 // middle
        {0x738B, {{2, 2, 9, 2}, {3, 6, 8, 6}, {1, 10, 10, 10}, {5, 2, 5, 10}}},  // king
        {0x5C71, {{5, 1, 5, 10}, {1, 5, 1, 10}, {10, 5, 10, 10}, {1, 10, 10, 10}}},  // mountain
        {0x3002, with(box(1, 8, 3, 10), {})},                             // full stop
        {0x3001, {{2, 8, 2, 8}, {3, 9, 3, 9}}},                           // comma
    };
}

// Stretches a picture by taking the nearest source cell at or before each target cell. Going from
// 5 columns to 7, the targets read source columns 0, 0, 1, 2, 2, 3, 4, so columns 0 and 2 come out
// double. Multiplying before dividing keeps the fraction until the end and the index below the
// source size. The source needs at least one row, and every row must be as long as the first.
UnicodeGlyphSpec Scaled(const std::vector<std::string>& source, int width, int height, int8_t yOffset) {
    UnicodeGlyphSpec glyph;
    glyph.yOffset = yOffset;
    const int sourceHeight = static_cast<int>(source.size());
    const int sourceWidth = static_cast<int>(source[0].size());
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) row += source[static_cast<size_t>(y * sourceHeight / height)][static_cast<size_t>(x * sourceWidth / width)];
        glyph.rows.push_back(row);
    }
    return glyph;
}

// Turns the pattern, which is stored as five column bytes with the top row in bit 0, into seven
// text rows. A column byte of 0x38 has bits 3, 4 and 5 set and so marks rows 3 to 5. A code below
// 32 would index before the start of the pattern.
std::vector<std::string> AsciiRows(int c) {
    std::vector<std::string> rows(7, std::string(5, '.'));
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 7; ++y)
            if ((kGlyphPattern5x7[c - 32][x] >> y) & 1) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return rows;
}

// Starts from an empty grid and only ever sets cells, so strokes may cross and their order does
// not matter.
std::vector<std::string> IdeographRows(const Ideograph& ideograph) {
    std::vector<std::string> rows(12, std::string(12, '.'));
    for (const auto& s : ideograph.strokes)
        for (int y = s[1]; y <= s[3]; ++y)
            for (int x = s[0]; x <= s[2]; ++x) rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
    return rows;
}

}  // namespace

// Draws the letters and ideographs from their small grids and stretches both to the size of the
// font asked for. Any font number is accepted: those other than 0 and 2 share one set of sizes.
std::map<char16_t, UnicodeGlyphSpec> SampleUnicodeGlyphs(int font) {
    // Letters have their own width, height and offset. Ideographs are square, so one side length
    // and an offset are enough for them.
    struct Metrics {
        int width, height, yOffset, ideograph, ideographOffset;
    };
    // Font 0 keeps both grids at their own size, 5 x 7 and 12 x 12. Font 2 doubles the letters
    // evenly to 10 x 14, while the remaining sizes are uneven stretches in which some rows and
    // columns repeat.
    const Metrics m = font == 0 ? Metrics{5, 7, 5, 12, 2} : font == 2 ? Metrics{10, 14, 1, 16, 1} : Metrics{7, 10, 3, 14, 2};
    std::map<char16_t, UnicodeGlyphSpec> glyphs;
    // Starts at 33, so the space gets no entry in the map.
    for (int c = 33; c <= 126; ++c)
        glyphs[static_cast<char16_t>(c)] = Scaled(AsciiRows(c), m.width, m.height, static_cast<int8_t>(m.yOffset));
    for (const Ideograph& ideograph : Ideographs())
        glyphs[ideograph.unit] =
            Scaled(IdeographRows(ideograph), m.ideograph, m.ideograph, static_cast<int8_t>(m.ideographOffset));
    return glyphs;
}

namespace {

/// The localised names of the first circle's spells (their numbers follow the spell ids).
std::vector<ClilocRecord> FirstSpellTexts() {
    // The place in this list gives the number: "Heal" is at index 3 and becomes 3002014.
    // Reordering the names moves them to other spells, and the loop's bound of 8 must match the
    // list's length.
    const char* const names[] = {"Clumsy",      "Create Food", "Feeblemind",     "Heal",
                                 "Magic Arrow", "Night Sight", "Reactive Armor", "Weaken"};
    std::vector<ClilocRecord> texts;
    for (uint32_t i = 0; i < 8; ++i) texts.push_back({3002011 + i, names[i]});
    return texts;
}

}  // namespace

// Gathers the English texts, then writes each file in turn. The result is false if any write
// failed, but the files after a failed one are still attempted.
bool WriteLocalisationData(const fs::path& folder) {
    std::vector<ClilocRecord> english = EnglishTexts();
    for (const ClilocRecord& text : FirstSpellTexts()) english.push_back(text);
    for (const ClilocRecord& text : FrontEndTexts()) english.push_back(text);
    for (const ClilocRecord& text : SelectionScreenTexts()) english.push_back(text);
    for (const ClilocRecord& text : ContextMenuTexts()) english.push_back(text);
    for (const ClilocRecord& text : ProfessionTexts()) english.push_back(text);
    // The lists were joined module by module, so their numbers are in no overall order until here.
    // This sort does not keep equal items in their original order, so if two modules used the same
    // number, which text comes first would be left open.
    std::sort(english.begin(), english.end(),
              [](const ClilocRecord& a, const ClilocRecord& b) { return a.number < b.number; });
    bool ok = Write(folder / "cliloc.enu", TestSupport::ClilocFile(english));
    // The write stands to the left of "&& ok" on purpose: the other way round, an earlier failure
    // would skip this call and every later one.
    ok = Write(folder / "cliloc.deu", TestSupport::ClilocFile(GermanTexts())) && ok;
    ok = Write(folder / "language" / "langcode.iff", TestSupport::LangCodeFile(Languages())) && ok;
    for (const auto& [name, contents] : StringTables())
        ok = Write(folder / "language" / (name + ".enu"), TestSupport::StringTableFile(contents)) && ok;
    ok = Write(folder / "speech.mul", KeywordFile()) && ok;
    // Font 0's file has no digit in its name, and every other font's number is part of it, as
    // "unifont2.mul" would be for font 2.
    for (int font : kSampleUnicodeFonts) {
        const std::string name = font == 0 ? "unifont.mul" : "unifont" + std::to_string(font) + ".mul";
        ok = Write(folder / name, TestSupport::UnicodeFontFile(SampleUnicodeGlyphs(font))) && ok;
    }
    return ok;
}

}  // namespace SampleData
