// The page windows' button places, arts, frame styles and page history.
#include "chat/html_page_model.h"

#include <algorithm>

#include "gumps/html_layout.h"

namespace {

// Maps button indexes, frame styles and position codes to art numbers and x positions by table and
// arithmetic, and keeps one current index over the visited-link ring. Back, CanGoBack and Index
// call Sync first, so links added to the ring elsewhere are noticed by the changed count before
// the index is used.
constexpr HtmlButtonArts kButtonArts[kHtmlButtonCount] = {
    {2703, 2703, 0},    {2710, 2711, 0},    {2708, 2709, 0},    {4023, 4025, 4024}, {4020, 4022, 4021},
    {4014, 4016, 4015}, {4029, 4031, 4030}, {4014, 4016, 4015}, {4017, 4019, 4018}, {4002, 4004, 4003},
    {4005, 4007, 4006}, {4026, 4028, 4027}, {4011, 4013, 4012}, {4008, 4010, 4009}, {211, 210, 0},
};
// OK and Cancel in the framed styles.
constexpr HtmlButtonArts kStyledOk{249, 248, 247};
constexpr HtmlButtonArts kStyledCancel{243, 241, 242};
constexpr int32_t kFrameBases[4] = {2600, 5054, 9200, 3500};

}  // namespace

HtmlButtonArts StandardButtonArts(int32_t index, int32_t style) {
    if (index < 0 || index >= kHtmlButtonCount) return {};
    if (style != 0 && index == kHtmlOk) return kStyledOk;
    if (style != 0 && index == kHtmlCancel) return kStyledCancel;
    return kButtonArts[index];
}

int32_t HtmlFrameBase(int32_t style) { return style >= 0 && style <= 3 ? kFrameBases[style] : 0; }

int32_t HtmlButtonX(int32_t code, int32_t windowWidth, int32_t corner, int32_t buttonWidth) {
    const int32_t w = windowWidth;
    const int32_t c = corner;
    const int32_t b = buttonWidth;
    int32_t x = 0;
    switch (code) {
        case 1:
            x = c + 5;
            break;
        case 3:
            // Four buttons share the row, and the width left over is split into three gaps. With w
            // 400, c 20 and b 60 the gap is 110 / 3 = 36, so codes 1, 3, 4 and 5 stand at 25, 121,
            // 219 and 315.
            x = c + 5 + b + (w - 2 * c - 4 * b - 10) / 3;
            break;
        case 4:
            x = w - 2 * b - (w - 2 * c - 4 * b - 10) / 3 - c - 5;
            break;
        case 5:
            x = w - b - c - 5;
            break;
        case 6:
            // Codes 6 to 9 are the inner four of a six-button row with five gaps, codes 1 and 5
            // being its ends. With w 600, c 20 and b 60, 190 is left over and they stand at 123,
            // 221, 319 and 417.
            x = c + 5 + b + (w - 2 * (3 * b + c + 5)) / 5;
            break;
        case 7:
            x = (w - 2 * c - 6 * b - 10) * 2 / 5 + c + 2 * b + 5;
            break;
        case 8:
            x = (w - 2 * c - 6 * b - 10) * 3 / 5 + 3 * b + c + 5;
            break;
        case 9:
            x = (4 * w - 8 * c - 24 * b - 40) / 5 + c + 4 * b + 5;
            break;
        default:  // 2 and any other code: centred
            x = (w - b) / 2;
            break;
    }
    return std::max(x, 0);
}

void HtmlPageHistory::Sync() {
    const int32_t count = VisitedLinkCount();
    if (count == seenCount_) return;
    seenCount_ = count;
    // One link alone gives -1, so there is nothing to go back to; three links give 1, the page
    // before the newest.
    index_ = count - 2;
}

void HtmlPageHistory::StartWith(const std::u16string& defaultPage) {
    if (VisitedLinkCount() != 0) return;
    AddVisitedLink(defaultPage);
    seenCount_ = VisitedLinkCount();
    index_ = 0;
}

void HtmlPageHistory::Follow(const std::u16string& address) {
    AddVisitedLink(address);
    Sync();
}

bool HtmlPageHistory::Back(std::u16string& address) {
    Sync();
    if (index_ < 0) return false;
    address = VisitedLinkAt(index_ % kVisitedLinkSlots);
    // With three links the index starts at 1: Back returns entry 1 and moves to 2, the next Back
    // returns entry 2 and moves to 1. After StartWith alone, Back returns entry 0 once and then
    // fails.
    index_ = index_ == seenCount_ - 1 ? index_ - 1 : index_ + 1;
    return true;
}

bool HtmlPageHistory::CanGoBack() {
    Sync();
    return index_ >= 0;
}

int32_t HtmlPageHistory::Index() {
    Sync();
    return index_;
}

void HtmlPageHistory::Clear() {
    ClearVisitedLinks();
    index_ = -1;
    seenCount_ = 0;
}

HtmlPageHistory& PageHistory() {
    // Run: the history outlives every page window.
    static HtmlPageHistory history;
    return history;
}
