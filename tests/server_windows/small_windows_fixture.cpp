// Shared pieces of the small fixed windows' tests.
#include "small_windows_fixture.h"

#include <filesystem>
#include <string>

#include "assets/legacy/data_file_table.h"
#include "base/boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/mouse_input.h"
#include "support/index_file_writer.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"

namespace SmallWindowsTest {

namespace {

// Each row is first art, last art, width, height, with both ends included: {2081, 2082, 250, 20}
// makes two arts of 250 x 20.
constexpr SolidArts kArts[] = {
    {2080, 2080, 250, 60},   {2081, 2082, 250, 20},   {2083, 2083, 250, 40},  {2084, 2085, 16, 14},
    {2091, 2091, 200, 3},    {2093, 2093, 24, 20},    {2094, 2095, 24, 16},   {31, 31, 14, 16},
    {2506, 2506, 40, 16},    {2514, 2514, 70, 16},    {2507, 2507, 60, 44},   {2515, 2515, 60, 44},
    {2508, 2509, 20, 18},    {2510, 2511, 14, 14},    {210, 211, 18, 18},     {5537, 5542, 24, 40},
    {3000, 3008, 4, 4},      {2071, 2076, 60, 22},    {92, 92, 8, 6},         {93, 93, 16, 6},
    {94, 94, 8, 6},          {2110, 2110, 290, 210},  {2131, 2131, 60, 44},   {2111, 2116, 20, 20},
    {2117, 2118, 10, 14},    {2119, 2130, 56, 22},    {11280, 11285, 20, 20},
};

bool WriteSmallArt(const std::filesystem::path& folder) { return WriteSolidArts(folder, kArts); }

}  // namespace

// All entries are gathered in memory and written as one packed file, so the result is that of the
// single WriteKzp call.
bool WriteSolidArts(const std::filesystem::path& folder, std::span<const SolidArts> runs) {
    std::vector<TestSupport::KzpEntry> gumps;
    for (const SolidArts& run : runs) {
        for (int32_t art = run.first; art <= run.last; ++art) {
            char name[kPackedNameSize];
            BuildPackedRecordName(kGumpArtRow, art, name);
            const uint16_t colour = ArtColour(art);
            gumps.push_back({name, TestSupport::BuildGumpArt(run.w, run.h, [colour](int, int) { return colour; })});
        }
    }
    return TestSupport::WriteKzp(folder / GetDataFileDesc(kGumpArtRow)->fileName, gumps);
}

uint16_t ArtColour(int32_t art) {
    // The unsigned product wraps, and 15 of its bits become the colour. The final OR sets the
    // lowest bit of each 5-bit channel, so no art comes out as 0: art 31 gives 0x0B7B, then
    // 0x0F7B.
    return static_cast<uint16_t>(((art * 2654435761u) >> 12 & 0x7FFF) | 0x0421);
}

bool SmallArtInstall::Open() { return OpenWith(WriteSmallArt, true); }

// The install is opened once and shared by the suite's tests; the screen and the capture are set
// up anew for each test.
void SmallWindows::SetUpTestSuite() { ASSERT_TRUE(SmallArtInstall::Open()); }
void SmallWindows::TearDownTestSuite() { SmallArtInstall::Close(); }

void SmallWindows::SetUp() {
    ASSERT_TRUE(screen_.Open("small windows"));
    SetMainPacketTarget(&capture_);
}

void SmallWindows::TearDown() {
    // The target is a pointer to this fixture's own member, so it is cleared before the fixture is
    // destroyed.
    SetMainPacketTarget(nullptr);
    screen_.Close();
    ResetAllBoundaries();
}

void SmallWindows::Click(int x, int y) {
    OnLeftMouseDown(x, y);
    OnLeftMouseUp(x, y);
}

void SmallWindows::RightClick(int x, int y) {
    OnRightMouseDown(x, y);
    OnRightMouseUp(x, y);
}

// Taking also empties the capture, so a later call returns just the packets sent since this one.
std::vector<Bytes> SmallWindows::Take() {
    std::vector<Bytes> sent = capture_.packets;
    capture_.packets.clear();
    return sent;
}

}  // namespace SmallWindowsTest
