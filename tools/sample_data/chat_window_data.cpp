// The sample chat window art.
#include "chat_window_data.h"

#include <cstdint>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

// Paints the chat window pictures pixel by pixel and appends them to the caller's gump entries,
// each under a packed record name in the gump art row. Labelled draws the buttons and the
// minimised image, AlertMark the one mostly transparent picture, and AddChatWindowGumpArt ties
// them to their numbers. Colours are 15-bit, with red from bit 10, green from bit 5 and blue
// below, so a channel above 31 would spill into the bits above it.
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
constexpr uint16_t kRim = Rgb(4, 3, 2);
constexpr uint16_t kInk = Rgb(31, 31, 24);
constexpr uint16_t kFace = Rgb(10, 12, 20);
constexpr uint16_t kPressed = Rgb(5, 6, 12);
constexpr uint16_t kAlert = Rgb(31, 6, 4);
constexpr int kAlertBadge = 14;

std::string Name(int row, int record) {
    char name[kPackedNameSize];
    BuildPackedRecordName(row, record, name);
    return name;
}

/// A face with a rim and a label centred in it.
std::string Labelled(int w, int h, uint16_t face, const std::string& label) {
    const int left = LabelLeft(label, w);
    // Centres a line of text 7 pixels high: a height of 32 gives row 12, a height of 20 gives row
    // 6.
    const int top = (h - 7) / 2;
    return TestSupport::BuildGumpArt(w, h, [=](int x, int y) {
        // The rim is tested before the label, so a label that is too wide cannot break the border.
        if (x == 0 || y == 0 || x == w - 1 || y == h - 1) return kRim;
        return PatternTextPixel(label, left, top, 1, x, y) ? kInk : face;
    });
}

/// The alert mark: a red badge with "!" in the top-right corner; elsewhere transparent.
std::string AlertMark() {
    return TestSupport::BuildGumpArt(64, 32, [](int x, int y) -> uint16_t {
        // bx counts from the badge's left edge at x 50, so the badge covers x 50 to 63 and y 0 to
        // 13, and the "!" is placed relative to it.
        const int bx = x - (64 - kAlertBadge);
        if (bx < 0 || y >= kAlertBadge) return 0;
        return PatternTextPixel("!", 5, 3, 1, bx, y) ? kInk : kAlert;
    });
}

}  // namespace

void AddChatWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    gumps.push_back({Name(kGumpArtRow, kChatMinimisedArt), Labelled(64, 32, kFace, "Chat")});
    gumps.push_back({Name(kGumpArtRow, kChatAlertArt), AlertMark()});
    gumps.push_back({Name(kGumpArtRow, 2708), Labelled(kChatButtonSize, kChatButtonSize, kFace, "x")});
    gumps.push_back({Name(kGumpArtRow, 2709), Labelled(kChatButtonSize, kChatButtonSize, kPressed, "x")});
    gumps.push_back({Name(kGumpArtRow, 2710), Labelled(kChatButtonSize, kChatButtonSize, kFace, "_")});
    gumps.push_back({Name(kGumpArtRow, 2711), Labelled(kChatButtonSize, kChatButtonSize, kPressed, "_")});
    gumps.push_back({Name(kGumpArtRow, 2714), Labelled(kChatConfirmWidth, kChatConfirmHeight, kFace, "OK")});
    gumps.push_back(
        {Name(kGumpArtRow, 2715), Labelled(kChatConfirmWidth, kChatConfirmHeight, kPressed, "OK")});
}

}  // namespace SampleData
