// The scroll bar's, palette window's and death menu's test arts.
#include "picker_arts.h"

#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"

namespace GumpTest {

namespace {

// Builds one record: the name comes from the gump art row and the art number, and the pixel
// callback ignores its coordinates, so the whole w x h picture is one flat colour.
void Add(std::vector<TestSupport::KzpEntry>& gumps, int32_t art, int w, int h, uint16_t colour) {
    char name[kPackedNameSize];
    BuildPackedRecordName(kGumpArtRow, art, name);
    gumps.push_back({name, TestSupport::BuildGumpArt(w, h, [colour](int, int) { return colour; })});
}

// The entries are gathered first and written in a single call, so the archive holds only the arts
// listed here. The result is the writer's own, so a failed write reaches the caller.
bool WritePickerArts(const std::filesystem::path& folder) {
    std::vector<TestSupport::KzpEntry> gumps;
    Add(gumps, 250, 16, 16, kBarUpColour);
    Add(gumps, 251, 16, 16, kBarUpColour);
    Add(gumps, 252, 16, 16, kBarDownColour);
    Add(gumps, 253, 16, 16, kBarDownColour);
    Add(gumps, 254, 16, 12, kBarThumbColour);
    Add(gumps, 255, 16, 21, kBottomCapColour);
    Add(gumps, 256, 16, 30, kMiddleColour);
    Add(gumps, 257, 16, 21, kTopCapColour);
    Add(gumps, 2310, 270, 175, kPicturePanelColour);
    for (int32_t art : {2311, 2312, 2313}) Add(gumps, art, 40, 20, Rgb(20, 20, 20));
    for (int32_t art : {2117, 2118}) Add(gumps, art, 12, 12, Rgb(25, 25, 25));
    // The end is inclusive: 5100 to 5108 gives nine pieces.
    for (int32_t art = 5100; art <= 5108; ++art) Add(gumps, art, 8, 8, kPanelPieceColour);
    Add(gumps, 5050, 16, 16, kChoiceButtonColour);
    Add(gumps, 5051, 16, 16, kChoiceButtonColour);
    return TestSupport::WriteKzp(folder / GetDataFileDesc(kGumpArtRow)->fileName, gumps);
}

}  // namespace

// Passes the writer as a callback, which receives the folder to write into.
bool PickerArtInstall::Open() { return OpenWith(WritePickerArts, false); }

}  // namespace GumpTest
