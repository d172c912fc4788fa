// The sample install's skills: 58 synthetic records and the skills window's art, drawn by code.
#include "skills_data.h"

#include <functional>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"

namespace SampleData {

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>(r << 10 | g << 5 | b); }

void Add(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h,
         const std::function<uint16_t(int, int)>& pixel) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(w, h, pixel)});
}

void Box(std::vector<TestSupport::KzpEntry>& gumps, int art, int w, int h, uint16_t fill, uint16_t rim) {
    Add(gumps, art, w, h, [=](int x, int y) { return x == 0 || y == 0 || x == w - 1 || y == h - 1 ? rim : fill; });
}

// Synthetic skill names: a craft or a study of something, so that the list sorts and wraps like a real one.
constexpr const char* kFirstWords[] = {"Alchemy", "Anatomy", "Animal Lore", "Item Identification", "Arms Lore",
                                       "Parrying", "Begging", "Smithing", "Fletching", "Peacemaking"};
constexpr const char* kCrafts[] = {"Weaving", "Cartography", "Botany", "Masonry", "Glassblowing", "Carving",
                                   "Tracking", "Foraging", "Lore of Stars", "Rope Work", "Dyeing", "Sailing"};

}  // namespace

std::string SkillRecord(int n) {
    std::string name;
    if (n < 10) name = kFirstWords[n];
    else name = std::string(kCrafts[n % 12]) + " " + std::string(1, static_cast<char>('A' + (n - 10) / 12));
    // Every third skill is usable; every seventh starts its state from zero.
    const char flag = static_cast<char>((n % 3 == 0 ? 1 : 0) | (n % 7 == 0 ? 2 : 0));
    return std::string(1, flag) + name;
}

void AddSkillsGumpArt(std::vector<TestSupport::KzpEntry>& gumps) {
    const uint16_t parchment = Rgb(27, 24, 18);
    const uint16_t rim = Rgb(12, 8, 4);
    constexpr int kWidth = 320;
    Add(gumps, 8000, kWidth, 60, [&](int x, int y) { return x < 4 || x >= kWidth - 4 || y < 4 ? rim : parchment; });
    Add(gumps, 8001, kWidth, 20, [&](int x, int) { return x < 4 || x >= kWidth - 4 ? rim : parchment; });
    Add(gumps, 8002, kWidth, 20, [&](int x, int y) {
        return x < 4 || x >= kWidth - 4 ? rim : (y == 10 && x % 8 == 0 ? Rgb(24, 21, 15) : parchment);
    });
    Add(gumps, 8003, kWidth, 40, [&](int x, int y) { return x < 4 || x >= kWidth - 4 || y >= 36 ? rim : parchment; });
    // Fold arrows: a triangle pointing down (open) or right (shut), 12 x 12.
    Add(gumps, 2086, 12, 12, [](int x, int y) { return y >= 3 && y <= 9 && x >= y - 3 && x <= 14 - y ? Rgb(8, 4, 2) : 0; });
    Add(gumps, 2087, 12, 12, [](int x, int y) { return x >= 3 && x <= 9 && y >= x - 3 && y <= 14 - x ? Rgb(8, 4, 2) : 0; });
    Box(gumps, 2088, 14, 14, Rgb(20, 16, 8), rim);
    // The title plaque, the header rule, the total's label.
    Box(gumps, 2100, 60, 20, Rgb(22, 18, 10), rim);
    Add(gumps, 2101, 8, 2, [](int, int) { return Rgb(14, 10, 6); });
    Box(gumps, 2102, 40, 14, Rgb(22, 18, 10), rim);
    // The use button: a small blue gem, darker when pressed.
    Add(gumps, 2103, 12, 12, [](int x, int y) { return (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 25 ? Rgb(6, 10, 28) : 0; });
    Add(gumps, 2104, 12, 12, [](int x, int y) { return (x - 6) * (x - 6) + (y - 6) * (y - 6) <= 25 ? Rgb(3, 5, 16) : 0; });
    // The minimised window and the skill icon's size.
    Box(gumps, 2105, 60, 24, Rgb(22, 18, 10), rim);
    Box(gumps, 2241, 44, 44, Rgb(20, 16, 8), rim);
}

}  // namespace SampleData
