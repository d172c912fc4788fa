// The sample mail window buttons.
#include "mail_window_data.h"

#include <cstdint>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "front_end_data.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }
constexpr uint16_t kRim = Rgb(4, 3, 2);
constexpr uint16_t kInk = Rgb(31, 31, 31);
constexpr uint16_t kHover = Rgb(28, 28, 20);

/// A button face: rim, fill and a centred label (dark ink on the light hover face).
std::string Face(uint16_t fill, const std::string& label) {
    const int left = LabelLeft(label, kMailButtonWidth);
    const int top = (kMailButtonHeight - 7) / 2;
    return TestSupport::BuildGumpArt(kMailButtonWidth, kMailButtonHeight, [=](int x, int y) {
        if (x == 0 || y == 0 || x == kMailButtonWidth - 1 || y == kMailButtonHeight - 1) return kRim;
        if (PatternTextPixel(label, left, top, 1, x, y)) return fill == kHover ? kRim : kInk;
        return fill;
    });
}

}  // namespace

void AddMailWindowGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    const auto add = [&gumps](int art, uint16_t fill, const char* label) {
        char name[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, art, name);
        gumps.push_back({name, Face(fill, label)});
    };
    // Each button's normal face, its hover face (one on) and its pressed face (two on).
    const struct {
        int normal;
        uint16_t colour;
        const char* label;
    } buttons[] = {{4005, Rgb(8, 16, 24), "Fwd"}, {4011, Rgb(6, 18, 10), "New"}, {4026, Rgb(18, 12, 22), "Edit"}};
    for (const auto& button : buttons) {
        add(button.normal, button.colour, button.label);
        add(button.normal + 1, kHover, button.label);
        add(button.normal + 2, Rgb(3, 6, 9), button.label);
    }
    // Delete greeting card: its normal face (4002) is the party window's check box; hover and pressed here.
    add(4003, kHover, "Card");
    add(4004, Rgb(12, 4, 4), "Card");
}

}  // namespace SampleData
