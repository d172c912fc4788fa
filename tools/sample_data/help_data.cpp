// The sample install's offline help and the art of the help and page windows.
#include "help_data.h"

#include <cstdio>
#include <functional>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "buff_data.h"
#include "gump_panel_data.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

/// One topic: its number, whether the contents page lists it, its texts and its related topics.
struct SampleTopic {
    // The number is independent of the topic's place in the table: topic 143 stands seventh, so
    // its title is text 3010107.
    int number;
    // False puts "@" before the number in the index. Such a topic can still be named as related,
    // as topic 3 does with 8.
    bool listed;
    const char* title;
    const char* keywords;
    const char* body;
    // Copied unchanged to the end of the index line, so its tabs become the file's own separators.
    // It must not be null, as its first character is read to tell whether it is empty.
    const char* related;  // tab-separated topic numbers, or ""
};

// Titles, keywords and bodies are localised texts 3010100 + n, 3010200 + n and 3010300 + n of the topic's
// place n in this table.
constexpr uint32_t kTitleTexts = 3010100;
// The bases lie 100 apart and n starts at 1, so up to 100 topics keep their texts distinct; title
// 101 would take number 3010201, which is keyword text 1.
constexpr uint32_t kKeywordTexts = 3010200;
constexpr uint32_t kBodyTexts = 3010300;

// The order of the rows sets the text numbers, so inserting a topic renumbers the texts of those
// after it. The row count must match kHelpTopicCount: a missing row would be filled with null
// pointers, which HelpIndexText would then read through.
const SampleTopic kTopics[kHelpTopicCount] = {
    {1, true, "Walking", "move walk run path",
     "Hold the right mouse button over the world and the player walks toward the pointer; hold it further away "
     "to run.<BR><BR>A double click on the ground with the left button walks there by the shortest path.",
     "5\t6"},
    {2, true, "Asking for help", "page staff game master request",
     "Your help request reached the shard. A game master will answer as soon as one is free.<BR><BR>Meanwhile "
     "the <B>Help</B> pages of this window may hold the answer: try <A HREF=\"?3\">Getting help</A>.",
     ""},
    {3, true, "Getting help", "help question f1 search",
     "Press <B>F1</B> or the question mark on the menu bar to open this window.<BR><BR><I>Back</I> shows the "
     "page before, <I>Contents</I> the list of topics, <I>Recent</I> the topics seen last and <I>Search</I> "
     "finds every topic that holds a word you type.",
     "2\t143\t8"},
    {4, true, "Server windows", "gump window button page",
     "Some windows come from the shard itself: pages, check boxes, text fields and buttons. Press a button to "
     "answer the window; a right click closes it without an answer.",
     "3"},
    {5, true, "Bags and items", "container backpack drag drop item",
     "Double click a bag to open it. Drag an item with the left button to move it; hold <B>Shift</B> to move a "
     "whole pile at once.",
     "1"},
    {6, true, "Fighting", "war peace attack combat",
     "The <B>Tab</B> key switches between peace and war. In war a double click on a creature attacks it.", ""},
    {143, true, "House design", "house customize floor wall roof",
     "The design window places walls, floors, doors, stairs and roofs on the storey shown. Nothing changes on "
     "the shard until the design is committed.",
     "3"},
    {8, false, "Staff commands", "staff command equals",
     "Lines that start with <B>=</B> are commands for the shard's staff; other players never see them.", ""},
};

// Packs 5 bits per channel, red highest. Each argument must stay within 0-31, since nothing is
// clamped and a larger value would spill into the next channel.
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

}  // namespace

// Returns the help window's fixed texts, numbered below 3010100, followed by three per topic.
// HelpIndexText refers to the topic texts by number, so both must come from the same table.
std::vector<TestSupport::ClilocRecord> HelpTexts() {
    std::vector<TestSupport::ClilocRecord> texts = {
        {3010000, "Context Help"},
        {3010002, "Back"},
        {3010003, "Contents"},
        {3010004, "Recent"},
        {3010005, "Search"},
        {3010007, "Related Topics"},
        {3010011, "No topic holds those words."},
    };
    for (int i = 0; i < kHelpTopicCount; ++i) {
        // Counted from 1 exactly as in HelpIndexText; changing one alone would make the index
        // point at the wrong texts.
        const uint32_t n = static_cast<uint32_t>(i + 1);
        texts.push_back({kTitleTexts + n, kTopics[i].title});
        texts.push_back({kKeywordTexts + n, kTopics[i].keywords});
        texts.push_back({kBodyTexts + n, kTopics[i].body});
    }
    return texts;
}

std::string HelpIndexText() {
    std::string text =
        "# Help topics: topic, title text, keyword text, body text, then related topics; \"@\" leaves a topic\n"
        "# off the contents page.\n";
    for (int i = 0; i < kHelpTopicCount; ++i) {
        const SampleTopic& topic = kTopics[i];
        const unsigned n = static_cast<unsigned>(i + 1);
        // Only the optional "@", four numbers and three tabs go in here, well under 128
        // characters. The related topics are appended to the string afterwards, so their length is
        // not limited by this buffer.
        char line[128];
        // The seventh row gives "143", 3010107, 3010207 and 3010307, separated by tabs, and then
        // its related topic 3.
        std::snprintf(line, sizeof line, "%s%d\t%u\t%u\t%u", topic.listed ? "" : "@", topic.number,
                      kTitleTexts + n, kKeywordTexts + n, kBodyTexts + n);
        text += line;
        // The tab is added only with a list behind it, so a topic without related ones ends at its
        // body text number.
        if (topic.related[0] != 0) text += std::string("\t") + topic.related;
        text += "\n";
    }
    return text;
}

bool WriteHelpIndex(const std::filesystem::path& folder) {
    if (TestSupport::WriteBytesToFile(folder / "helpindx.dat", HelpIndexText())) return true;
    std::fprintf(stderr, "cannot write helpindx.dat\n");
    return false;
}

void AddHelpGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    const auto add = [&gumps](int art, int w, int h, std::function<uint16_t(int, int)> pixel) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        gumps.push_back({name, TestSupport::BuildGumpArt(w, h, std::move(pixel))});
    };
    // The property window's frame (style 2 of the page windows): 8 x 8 pieces round the existing left edge
    // (9203) and centre (9204), a light rim on the outer sides.
    constexpr uint16_t rim = Rgb(26, 22, 14);
    constexpr int side = kItemPropEdgeSize;
    // Pieces count row by row through a 3 x 3 grid: piece / 3 is the row and piece % 3 the column.
    // Piece 5 therefore gets a rim on its right side only, and piece 0 on its top and left.
    for (int piece : {0, 1, 2, 5, 6, 7, 8}) {
        const bool top = piece <= 2;
        const bool bottom = piece >= 6;
        const bool left = piece % 3 == 0;
        const bool right = piece % 3 == 2;
        add(9200 + piece, side, side, [=](int x, int y) {
            const bool edge = (top && y == 0) || (bottom && y == side - 1) || (left && x == 0) ||
                              (right && x == side - 1);
            return edge ? rim : kItemPropEdgeFill;
        });
    }
    // The page windows' Cancel (4020 normal, 4021 hover, 4022 pressed) and OK (4023, 4024, 4025) in the
    // message boxes' green and blue.
    for (int i = 0; i < 3; ++i) {
        // kButtonFills holds the three greens first and then the three blues, each as normal,
        // hover, pressed. With i = 1, art 4021 takes fill 1 and art 4024 takes fill 4, both hover.
        const uint16_t green = kButtonFills[i];
        const uint16_t blue = kButtonFills[3 + i];
        // The last argument picks the word: true draws "Cancel", false "OK".
        add(4020 + i, kGreenButtonWidth, kGreenButtonHeight, [green](int x, int y) {
            return MessageButtonPixel(x, y, kGreenButtonWidth, kGreenButtonHeight, green, true);
        });
        add(4023 + i, kBlueButtonWidth, kBlueButtonHeight, [blue](int x, int y) {
            return MessageButtonPixel(x, y, kBlueButtonWidth, kBlueButtonHeight, blue, false);
        });
    }
    // The minimised page windows' icon: gold while mail is unread (4000), parchment otherwise (4001), with
    // an envelope's flap drawn in the rim's colour.
    for (const int art : {4000, 4001}) {
        const uint16_t fill = art == 4000 ? kFrameGold : kParchment;
        add(art, 32, 24, [fill](int x, int y) {
            // This flag hides the colour of the same name declared above; the rim itself is
            // painted in kPanelRim. The limits 31 and 23 follow from the 32 x 24 size passed to
            // add.
            const bool rim = x == 0 || y == 0 || x == 31 || y == 23;
            // Two mirrored strokes run down from the upper corners. The integer y / 4 moves them
            // one extra column inward every fourth row, so they start at columns 1 and 30 in row 0
            // and meet at columns 16 and 15 in row 12, where the flap ends.
            const bool flap = y <= 12 && (x == y + y / 4 + 1 || 31 - x == y + y / 4 + 1);
            return rim || flap ? kPanelRim : fill;
        });
    }
}

}  // namespace SampleData
