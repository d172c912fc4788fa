// The sample install's options table and art, drawn by code.
#include "options_data.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "buff_data.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t kRim = OptionsRgb(4, 3, 2);
constexpr uint16_t kFace = OptionsRgb(22, 19, 13);
constexpr uint16_t kBright = OptionsRgb(29, 26, 18);
constexpr uint16_t kDark = OptionsRgb(12, 10, 7);
constexpr uint16_t kInk = OptionsRgb(3, 2, 1);

/// A labelled box: rim, face and the label centred in ink.
std::string LabelledBox(int w, int h, uint16_t face, const std::string& label) {
    const int left = LabelLeft(label, w);
    const int top = (h - 7) / 2;
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
        return PatternTextPixel(label, left, top, 1, x, y) ? kInk : face;
    });
}

std::string Solid(int w, int h, uint16_t colour) {
    return TestSupport::BuildGumpArt(w, h, [=](int, int) { return colour; });
}

/// A radio mark: a ring, filled when chosen.
std::string Mark(bool chosen) {
    return TestSupport::BuildGumpArt(16, 16, [chosen](int x, int y) {
        const int dx = x - 7;
        const int dy = y - 7;
        const int d = dx * dx + dy * dy;
        if (d > 49) return uint16_t{0};
        if (d >= 30) return kRim;
        return chosen && d <= 12 ? kInk : kBright;
    });
}

/// A check box, with a cross when on.
std::string CheckBox(bool on) {
    return TestSupport::BuildGumpArt(16, 16, [on](int x, int y) {
        if (x == 0 || y == 0 || x == 15 || y == 15) return kRim;
        if (on && x >= 3 && x <= 12 && (x == y || x == 15 - y)) return kInk;
        return kBright;
    });
}

/// A piece of the macro steps' pop-up list, 150 wide: the top and bottom 4 high with a rim on their outer
/// edge, the middles 14 high with a rim on both sides.
std::string PopupPiece(bool top, bool bottom) {
    constexpr int w = 150;
    const int h = top || bottom ? 4 : 14;
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        const bool rim = x == 0 || x == w - 1 || (top && y == 0) || (bottom && y == h - 1);
        return rim ? kRim : kBright;
    });
}

std::string Swatch() {
    return TestSupport::BuildGumpArt(kOptionsSwatchWidth, kOptionsSwatchHeight, [](int x, int y) {
        const bool rim = x < 2 || y < 2 || x >= kOptionsSwatchWidth - 2 || y >= kOptionsSwatchHeight - 2;
        return rim ? kRim : uint16_t{0};
    });
}

/// A tab 40 x 60 with its page's name, line under line, centred; the current tab bright, the others dark.
/// A tab whose art is also one of the item property window's collapsed pictures carries that window's badge
/// at its top, and its name centred in the rows below the badge.
std::string Tab(const OptionsPage& page, int32_t art, bool current) {
    constexpr int w = 40;
    constexpr int h = 60;
    constexpr int pitch = 10;
    int lines = 0;
    while (lines < 3 && page.tabLines[lines] != nullptr) ++lines;
    uint16_t probe = 0;
    const bool badged = ItemPropBadgePixel(art, kItemPropBadgeLeft, kItemPropBadgeTop, probe);
    const int areaTop = badged ? kItemPropBadgeTop + kItemPropBadgeSize : 0;
    const int top = areaTop + (h - areaTop - (pitch * lines - 3)) / 2;
    const uint16_t face = current ? kBright : kDark;
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        uint16_t badge = 0;
        if (ItemPropBadgePixel(art, x, y, badge)) return badge;
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
        for (int line = 0; line < lines; ++line) {
            const std::string text = page.tabLines[line];
            if (PatternTextPixel(text, LabelLeft(text, w), top + line * pitch, 1, x, y)) return kInk;
        }
        return face;
    });
}

/// The page's name as the table holds it.
std::u16string PageName(int tab) {
    for (const OptionsPage& page : kOptionsPages) {
        if (page.tab != tab) continue;
        const std::string name = page.name;
        return std::u16string(name.begin(), name.end());
    }
    return {};
}

/// The palette window's picture: a panel with a sunken palette area and a preview box.
std::string HuePicture() {
    return TestSupport::BuildGumpArt(270, 175, [](int x, int y) {
        if (x == 0 || y == 0 || x == 269 || y == 174) return kRim;
        if (x >= 32 && x <= 195 && y >= 32 && y <= 115) return kDark;
        if (x >= 198 && x <= 256 && y >= 48 && y <= 102) return kBright;
        if (y >= 146 && y <= 150 && x >= 40 && x <= 186) return kDark;
        if (PatternTextPixel("-", 29, 146, 1, x, y) || PatternTextPixel("+", 187, 146, 1, x, y)) return kInk;
        return kFace;
    });
}

}  // namespace

TestSupport::StringTableContents OptionsTable() {
    TestSupport::StringTableContents table;
    table.tableName = "options";
    table.characterSize = 2;
    std::vector<std::u16string>& t = table.texts;
    t = {u"Some changes take effect for this character only after you log in again."};
    const auto tab = [&t](char16_t digit, const char16_t* description) {
        t.insert(t.end(), {u"##", std::u16string(u"#TAB") + digit, PageName(digit - u'0'), description});
    };
    const auto row = [&t](const std::u16string& label, const std::u16string& type) { t.insert(t.end(), {label, type}); };
    tab(u'0', u"Switch the sound effects and the music, and set their volume.");
    row(u"Play sound effects", u"#CHECKBOX%Sound");
    row(u"Play music", u"#CHECKBOX%Music");
    row(u"Sound volume", u"#SLIDER[0-255]%SoundVol");
    row(u"Play footstep sounds", u"#CHECKBOX%Footsteps");
    tab(u'1', u"The colours of your speech and of the help texts.");
    row(u"Speech colour", u"#HUE%%SpeechHue");
    row(u"Help text colour", u"#COLOR%PopupHelpTextColor");
    tab(u'3', u"The font of the help texts.");
    row(u"Help text font", u"#UNIFONT%PopupHelpTextFont");
    tab(u'4', u"Keys that run steps: click the key field and press a key, then pick the steps.");
    // The page puts the second label between the key field and the boxes: 46 pixels, seven characters.
    for (const char16_t* label : {u"Key", u"(press)", u"Shift", u"Alt", u"Ctrl", u"Steps"}) row(label, u"#DUMMY");
    tab(u'5', u"The size of the game-play window.");
    row(u"Game-play window size", u"#RADIO[640x480|800x600|1024x768|1152x864|1280x720]%GamePlayWindowSize");
    tab(u'6', u"Thirty rows, to show the scroll bar at work; nothing here is saved.");
    // Label-only rows have no height, so the thirty rows that scroll are sliders; their keys name no option,
    // so Apply keeps nothing of them.
    for (int i = 1; i <= 30; ++i) {
        const std::string label = "Sample row " + std::to_string(i) + " (not saved)";
        const std::string type = "#SLIDER[0-10]%SampleRow" + std::to_string(i);
        row(std::u16string(label.begin(), label.end()), std::u16string(type.begin(), type.end()));
    }
    tab(u'7', u"How the property lists and the help texts of things in the world show.");
    row(u"Show item properties", u"#RADIO[At Icon|Always Up|Follow Mouse|Single Click]%ItemPropsMode");
    row(u"Pop-up help: ask the shard about a thing the pointer rests on (a tick lasts until you quit)",
        u"#CHECKBOX%PopupHelpEnabled");
    tab(u'8', u"Moving and casting.");
    row(u"Always run", u"#CHECKBOX%AlwaysRun");
    row(u"After casting a spell, aim it at your current target", u"#CHECKBOX%AutoCastSpellTarget");
    tab(u'9', u"The profanity filter, its lock, and the players you ignore.");
    for (const char16_t* label : {u"Profanity filter", u"Ignore list", u"Lock the filter", u"Change password",
                                  u"Conference ignore list"})
        row(label, u"#DUMMY");
    t.push_back(u"#END");
    return table;
}

void AddOptionsGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    std::vector<std::pair<int32_t, std::string>> arts = {
        {5000, LabelledBox(24, 12, kFace, "OPT")}, {5001, LabelledBox(24, 12, kFace, "OPT")},
        {202, Solid(kOptionsSideWidth, 30, kDark)}, {203, Solid(kOptionsSideWidth, 30, kDark)},
        {208, Mark(false)}, {209, Mark(true)}, {210, CheckBox(false)}, {211, CheckBox(true)}, {212, Swatch()},
        {213, Solid(5, 10, kDark)}, {214, Solid(30, 10, kFace)}, {215, Solid(5, 10, kDark)},
        {216, LabelledBox(10, 12, kBright, "")},
        {238, LabelledBox(80, 24, kBright, "Apply")}, {239, LabelledBox(80, 24, kFace, "Apply")},
        {240, LabelledBox(80, 24, kDark, "Apply")}, {241, LabelledBox(80, 24, kDark, "Cancel")},
        {242, LabelledBox(80, 24, kBright, "Cancel")}, {243, LabelledBox(80, 24, kFace, "Cancel")},
        {244, LabelledBox(80, 24, kDark, "Defaults")}, {245, LabelledBox(80, 24, kBright, "Defaults")},
        {246, LabelledBox(80, 24, kFace, "Defaults")}, {247, LabelledBox(60, 24, kBright, "OK")},
        {248, LabelledBox(60, 24, kDark, "OK")}, {249, LabelledBox(60, 24, kFace, "OK")},
        {2151, LabelledBox(24, 24, kDark, "off")}, {2152, LabelledBox(24, 24, kBright, "")},
        {2153, LabelledBox(24, 24, kBright, "on")}, {2154, LabelledBox(24, 24, kFace, "")},
        {2433, Solid(165, 100, kDark)}, {2440, Solid(150, 24, kBright)},
        {2450, LabelledBox(60, 24, kFace, "OK")}, {2451, LabelledBox(60, 24, kDark, "OK")},
        {2452, LabelledBox(60, 24, kBright, "OK")}, {2453, LabelledBox(60, 24, kBright, "Cancel")},
        {2454, LabelledBox(60, 24, kDark, "Cancel")}, {2455, LabelledBox(60, 24, kFace, "Cancel")},
        {2472, LabelledBox(24, 24, kFace, "*")}, {2473, LabelledBox(24, 24, kDark, "*")},
        {2474, LabelledBox(24, 24, kBright, "*")},
        {2310, HuePicture()}, {2311, LabelledBox(40, 20, kFace, "OK")}, {2312, LabelledBox(40, 20, kDark, "OK")},
        {2313, LabelledBox(40, 20, kBright, "OK")}, {2117, LabelledBox(12, 12, kBright, "")},
        {2118, LabelledBox(12, 12, kFace, "")},
        // The macro page: new, delete, previous and next (face, pressed, hover), the steps' argument and
        // text field, and the pop-up list of the step choices (top, three middles, bottom).
        {2460, LabelledBox(48, 22, kFace, "New")}, {2461, LabelledBox(48, 22, kDark, "New")},
        {2462, LabelledBox(48, 22, kBright, "New")}, {2463, LabelledBox(60, 22, kFace, "Delete")},
        {2464, LabelledBox(60, 22, kDark, "Delete")}, {2465, LabelledBox(60, 22, kBright, "Delete")},
        {2466, LabelledBox(48, 22, kFace, "< Prev")}, {2467, LabelledBox(48, 22, kDark, "< Prev")},
        {2468, LabelledBox(48, 22, kBright, "< Prev")}, {2469, LabelledBox(48, 22, kFace, "Next >")},
        {2470, LabelledBox(48, 22, kDark, "Next >")}, {2471, LabelledBox(48, 22, kBright, "Next >")},
        {2446, LabelledBox(150, 24, kBright, "")},
        {2485, PopupPiece(true, false)}, {2486, PopupPiece(false, false)}, {2487, PopupPiece(false, false)},
        {2488, PopupPiece(false, false)}, {2489, PopupPiece(false, true)},
    };
    // The tabs' arts (current, other) by page. The current tabs of pages 5, 6 and 4 (225, 227 and 236) are
    // the item property window's collapsed pictures too: they carry its badge over their names.
    const std::pair<int, int> tabs[] = {{217, 0}, {219, 1}, {223, 3}, {236, 4}, {225, 5},
                                        {227, 6}, {229, 7}, {231, 8}, {234, 9}};
    for (const auto& [art, tab] : tabs) {
        for (const OptionsPage& page : kOptionsPages) {
            if (page.tab != tab) continue;
            arts.push_back({art, Tab(page, art, true)});
            arts.push_back({art + 1, Tab(page, art + 1, false)});
        }
    }
    // Arts the install already has (the stone panel, the scroll bar, the splitter's thumb...) stay as they are.
    for (auto& [art, bytes] : arts) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        const bool present = std::any_of(gumps.begin(), gumps.end(),
                                         [&name](const TestSupport::KzpEntry& entry) { return entry.name == name; });
        if (!present) gumps.push_back({name, std::move(bytes)});
    }
}

}  // namespace SampleData
