// The start-location page of character creation: the facet it opens on and its arrows, where markers and
// labels stand (a label near the frame's edge turns to the other side), picking by label or marker, the
// page drawn headless, the create request sent over the loopback test peer byte for byte with what Next
// writes, the hidden choices a female or an elf does not send, Back, the world entry that closes every page,
// and an empty character list that opens creation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "frontend/char_creation_gump.h"
#include "frontend/character_selection.h"
#include "frontend/frontend_registry.h"
#include "frontend/orsk_map_gump.h"
#include "frontend/profession_gump.h"
#include "frontend_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/waiting_gump.h"
#include "net/character_list.h"
#include "net/client_state.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "net/login_packets.h"
#include "net/packet_codec.h"
#include "render/frame_drawing.h"
#include "render/text/bitmap_text.h"
#include "render/text/gump_art.h"
#include "start_location_data.h"
#include "support/login_packet_bytes.h"
#include "support/packet_bytes.h"
#include "support/test_peer.h"

namespace {

using namespace FrontEndTest;
using TestSupport::Bytes;
using TestSupport::TestPeer;

/// The page as it was checked by eye (FNV-1a over the pixels, low byte first): facet 0 with the sample
/// cities, the first picked, the second's label turned left of and above its marker.
constexpr uint64_t kExpectedPageHash = 0x90BD75C55E1B64ECULL;

constexpr uint32_t kOwnAddress = 0x0A000005u;

StartLocation Location(int32_t index, const char* city, uint32_t x, uint32_t y, uint32_t facet,
                       uint32_t description = 0) {
    StartLocation location;
    location.index = index;
    location.city = city;
    location.building = "Gate";
    location.x = x;
    location.y = y;
    location.facet = facet;
    location.description = description;
    location.text = location.city + ": " + location.building;
    return location;
}

/// The sample shard's cities.
std::vector<StartLocation> SampleCities() {
    std::vector<StartLocation> cities;
    for (const SampleData::StartCity& city : SampleData::kStartCities)
        cities.push_back(Location(city.index, city.city, city.x, city.y, city.facet, city.description));
    return cities;
}

/// Takes what SendPacket queues, in place of a connection.
class CaptureTarget : public PacketSendTarget {
public:
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<Bytes> packets;
};

class StartLocationPage : public testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(Install::Open()); }
    static void TearDownTestSuite() { Install::Close(); }
    void SetUp() override {
        ASSERT_TRUE(screen_.Open("start location"));
        log_.Install();
        GetCharacterList() = CharacterList();
        SetLocalIPv4AddressOverride(kOwnAddress);
    }
    void TearDown() override {
        SetMainPacketTarget(nullptr);
        SetLocalIPv4AddressOverride(std::nullopt);
        log_.Uninstall();
        screen_.Close();
        GetCharacterList() = CharacterList();
        FeatureFlagsInternal::ResetForTests();
        g_playerSpeech = PlayerSpeechSettings();
    }

    /// The page over the given locations, registered and attached as the profession page's Next does.
    static COrskMapGump* OpenPage(const std::vector<StartLocation>& locations) {
        GetCharacterList().locations = locations;
        auto* page = new COrskMapGump(nullptr, kStartMapBackgroundArt);
        CurrentStartLocation = page;
        CGump::Attach(page, nullptr);
        return page;
    }
    /// The two earlier pages as the start-location page finds them: the appearance page hidden with the
    /// appearance (pickers' hues), the profession page hidden, the record holding the name, statistics,
    /// skills 0-3 at 30 and the custom template.
    static CCharCreationGump* OpenEarlierPages(int sex, int race) {
        auto* creation = new CCharCreationGump();
        creation->sex = sex;
        creation->race = race;
        creation->skinHue = 1001;
        creation->hairGraphic = 8251;
        creation->hairHue = 1101;
        creation->facialGraphic = 8254;
        creation->facialHue = 1101;
        creation->shirtHue = 201;
        creation->pantsHue = 201;
        creation->visible = 0;
        CurrentCharCreation = creation;
        CGump::Attach(creation, nullptr);
        auto* profession = new ProfessionGump();
        profession->visible = 0;
        CurrentProfession = profession;
        CGump::Attach(profession, nullptr);
        NewCharacterRecord& record = GetNewCharacterRecord();
        record = NewCharacterRecord();
        std::memcpy(record.name, "Wren", 4);
        record.strength = 45;
        record.dexterity = 35;
        record.intelligence = 10;
        for (uint8_t i = 0; i < 4; ++i) {
            record.skills[i][0] = i;
            record.skills[i][1] = 30;
        }
        return creation;
    }
    /// The character selection window with characters at list indexes 0 .. count - 1, hidden.
    static void ListCharacters(int count) {
        OpenCharacterSelectionWindow();
        const char* names[] = {"Rowan", "Mira", "Tobias", "Ilse", "Bran"};
        for (int i = 0; i < count; ++i) AddCharacterToSelection(names[i], i);
        GetCharacterSelection()->visible = 0;
    }
    static void PressButton(CButtonGump* button) {
        ASSERT_NE(button, nullptr);
        Click(button->x + button->width / 2, button->y + button->height / 2);
    }

    Screen screen_;
    CallLog log_;
};

// ---- The facets and the arrows ----

TEST_F(StartLocationPage, OpensOnTheLowestFacetWithALocationAndShowsArrowsOnlyForTwoFacetsOrMore) {
    const struct {
        const char* name;
        std::vector<uint32_t> facets;  // one location per entry
        int opensOn;
        bool arrows;
    } cases[] = {
        {"facets 3 and 1", {3, 1}, 1, true},
        {"one facet", {2, 2}, 2, false},
        {"no location", {}, 0, false},
        {"only a facet above 5", {7}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<StartLocation> locations;
        for (uint32_t facet : c.facets) locations.push_back(Location(0, "Town", 600, 300, facet));
        COrskMapGump* page = OpenPage(locations);
        EXPECT_STREQ(page->kindName, "map gump");
        EXPECT_EQ(page->facet, c.opensOn);
        EXPECT_EQ(page->nextFacetButton != nullptr, c.arrows);
        EXPECT_EQ(page->previousFacetButton != nullptr, c.arrows);
        EXPECT_EQ(page->selected, 0);
        EXPECT_EQ(std::string(page->selectedName), c.facets.empty() ? "" : "Town");
        delete page;
        EXPECT_EQ(CurrentStartLocation, nullptr);
    }
}

TEST_F(StartLocationPage, ArrowsStepBetweenTheFacetsThatHaveLocationsBothWays) {
    COrskMapGump* page = OpenPage({Location(0, "Low", 600, 300, 3), Location(1, "High", 600, 300, 1)});
    ASSERT_EQ(COrskMapGump::frameWidth, SampleData::kStartMapFrameWidth);
    ASSERT_NE(page->nextFacetButton, nullptr);
    EXPECT_EQ(page->nextFacetButton->x, 357);
    EXPECT_EQ(page->nextFacetButton->y, 440);
    EXPECT_EQ(page->previousFacetButton->x, 242);
    EXPECT_EQ(page->previousFacetButton->y, 440);
    PressButton(page->nextFacetButton);
    EXPECT_EQ(page->facet, 3);
    PressButton(page->nextFacetButton);
    EXPECT_EQ(page->facet, 1);
    PressButton(page->previousFacetButton);
    EXPECT_EQ(page->facet, 3);
    // Only the shown facet's locations have rectangles.
    EXPECT_EQ(page->markerRects[1].left, -1);
    EXPECT_NE(page->markerRects[0].left, -1);
}

// ---- Markers, labels and picks ----

TEST_F(StartLocationPage, MarkersStandWhereTheFrameScalesTheWorldAndLabelsTurnAtItsEdges) {
    COrskMapGump* page =
        OpenPage({Location(0, "Middle", 2560, 2048, 0), Location(1, "Corner", 5000, 4000, 0), Location(2, "Far", 0, 0, 1)});
    int w = 0;
    int h = 0;
    int b = 0;
    ASSERT_TRUE(MeasureText(3, "Corner", &w, &h, &b));
    const GumpArtSize marker = GumpArtSizeOf(kStartMarkerArt);
    // The middle of facet 0 marks the middle of the 500 x 400 frame at (57, 49); its label hangs right of
    // and below the marker.
    EXPECT_EQ(page->markerRects[0].left, 307);
    EXPECT_EQ(page->markerRects[0].top, 249);
    EXPECT_EQ(page->markerRects[0].right, 307 + marker.width);
    EXPECT_EQ(page->labelRects[0].left, 307);
    // Near the lower right corner the label would leave the frame: it turns left of and above its marker.
    EXPECT_EQ(page->markerRects[1].left, 545);
    EXPECT_EQ(page->markerRects[1].top, 439);
    EXPECT_EQ(page->labelRects[1].left, 545 - w);
    EXPECT_EQ(page->labelRects[1].right, 545);
    EXPECT_EQ(page->labelRects[1].top, 439 - h - b);
    EXPECT_EQ(page->labelRects[1].bottom, 439 - b);
    // A location of another facet has no rectangles; the point (-1, -1) finds nothing.
    EXPECT_EQ(page->labelRects[2].left, -1);
    EXPECT_EQ(page->LocationAt(-1, -1), -1);
    // The label comes before the marker; the edges count.
    EXPECT_EQ(page->LocationAt(545 - w, 439 - b), 1);
    EXPECT_EQ(page->LocationAt(545 + marker.width, 439 + marker.height), 1);
    EXPECT_EQ(page->LocationAt(100, 100), -1);
}

TEST_F(StartLocationPage, APickByLabelOrMarkerReplacesTheDescriptionAndEmptyMapKeepsIt) {
    COrskMapGump* page = OpenPage(SampleCities());
    CWideString expected;
    const auto descriptionText = [page] {
        return std::u16string(static_cast<HTMLBox*>(page->description)->text.c_str());
    };
    ASSERT_NE(page->description, nullptr);
    const uint64_t firstBox = page->description->gumpId;
    EXPECT_EQ(descriptionText(), std::u16string(CliLocLookup(expected, 1149560).c_str()));
    EXPECT_EQ(page->description->x, 452);
    EXPECT_EQ(page->description->y, 60);
    EXPECT_EQ(page->description->width, 173);
    EXPECT_EQ(page->description->height, 367);

    // The empty sea keeps the pick and its box.
    Click(80, 400);
    EXPECT_EQ(page->selected, 0);
    EXPECT_EQ(page->selectionMade, 0);
    EXPECT_EQ(page->description->gumpId, firstBox);
    // The second city's marker picks it.
    const GumpRect marker = page->markerRects[1];
    Click(marker.left + 2, marker.top + 2);
    EXPECT_EQ(page->selected, 1);
    EXPECT_EQ(page->selectionMade, 1);
    EXPECT_STREQ(page->selectedName, "Hollowmere");
    EXPECT_NE(page->description->gumpId, firstBox);
    EXPECT_EQ(descriptionText(), std::u16string(CliLocLookup(expected, 1149561).c_str()));
    // The first city's label picks it back.
    const GumpRect label = page->labelRects[0];
    Click(label.left + 1, label.top + 1);
    EXPECT_EQ(page->selected, 0);
    EXPECT_STREQ(page->selectedName, "Orskavel");
    // The pointer over the second city lights it.
    page->OnMouseOver(marker.left + 1, marker.top + 1);
    EXPECT_EQ(page->hovered, 1);
    page->OnMouseOver(80, 400);
    EXPECT_EQ(page->hovered, -1);
}

TEST_F(StartLocationPage, DrawnHeadlessTheSecondCitysLabelStandsLeftOfItsMarker) {
    COrskMapGump* page = OpenPage(SampleCities());
    InvalidateWorldView();
    DrawFrame();
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    WorldTest::SaveFramePpm(frame, "KZ_START_LOCATION_PPM");
    const uint64_t hash = HashFrame(frame);
    EXPECT_EQ(hash, kExpectedPageHash) << "frame hash 0x" << std::hex << hash;
    // The description's framed box stands over the map's east side: markers and labels are looked at
    // without it.
    ASSERT_NE(page->description, nullptr);
    page->description->visible = 0;
    InvalidateWorldView();
    DrawFrame();
    ASSERT_TRUE(screen_.ReadBack(frame));
    const auto at = [&](int x, int y) { return frame[static_cast<size_t>(y) * kW + x]; };
    // The frame's rim, the map inside it.
    EXPECT_EQ(at(57, 49), SampleData::kStartMapFrameColour);
    EXPECT_EQ(at(70, 380), GetGumpArtPixel(5593, 70 - 62, 380 - 54));
    // The picked first city's marker is lit, the second's plain.
    const GumpRect first = page->markerRects[0];
    const GumpRect second = page->markerRects[1];
    EXPECT_EQ(at(first.left + 4, first.top + 4), SampleData::kStartMarkerChosenColour);
    EXPECT_EQ(at(second.left + 4, second.top + 4), SampleData::kStartMarkerColour);
    // The second city's label: text left of the marker, and nothing of it right of the marker.
    const GumpRect label = page->labelRects[1];
    ASSERT_EQ(label.right, second.left);
    const auto drawnOver = [&](int x0, int y0, int x1, int y1) {
        int text = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const bool map = x >= 62 && y >= 54 && x < 62 + SampleData::kStartMapWidth &&
                                 y < 54 + SampleData::kStartMapHeight;
                const uint16_t under = map ? GetGumpArtPixel(5593, x - 62, y - 54) : GetGumpArtPixel(5599, x - 57, y - 49);
                if (at(x, y) != under && at(x, y) != 0) ++text;
            }
        }
        return text;
    };
    EXPECT_GT(drawnOver(label.left, label.top, label.right, label.bottom), 0);
    // Where the label would have stood unturned, up to the Back button.
    const int width = label.right - label.left;
    EXPECT_EQ(drawnOver(second.right, second.top - 2, std::min(second.right + width, 586), second.bottom), 0);
}

// ---- Next and Back ----

TEST_F(StartLocationPage, NextSendsTheCustomTemplateByteForByteAndRemembersTheCharacter) {
    OpenEarlierPages(1, 1);  // a female human
    ListCharacters(3);
    COrskMapGump* page = OpenPage(SampleCities());

    // What the peer must read: the header, the name, the client block, then the creation's values.
    const Bytes expected =
        TestSupport::WrenCustomTemplateCreatePacket(kOwnAddress, static_cast<uint16_t>(GetMapFileMask()));
    ASSERT_EQ(expected.size(), 106u);

    TestSupport::OpenGameSocketForPeer();
    TestPeer peer(TestPeer::Role::GameServer);
    peer.Accept().ReadPreamble().Expect(expected);
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    PressButton(page->nextButton);
    TestSupport::FinishPeer(peer);

    std::string value;
    ASSERT_TRUE(ConfigValue("PlayerName", value));
    EXPECT_EQ(value, "Wren");
    ASSERT_TRUE(ConfigValue("DefaultChar", value));
    EXPECT_EQ(value, "3");
    EXPECT_EQ(GetCharacterList().slots[3].name, "Wren");
    EXPECT_EQ(g_playerSpeech.speechHue, kNewCharacterSpeechHue);
    EXPECT_EQ(g_playerSpeech.emoteHue, kNewCharacterEmoteHue);
    // "Creating character... " over the page, which stays until the server answers.
    ASSERT_NE(CurrentWaitingBox, nullptr);
    EXPECT_EQ(CurrentWaitingBox->message8, "Creating character... ");
    EXPECT_EQ(CurrentWaitingBox->referredGump, page);
    EXPECT_EQ(GetStartLocationWindow(), page);
    ShutdownClientSocket();
}

TEST_F(StartLocationPage, NextSendsFacialChoicesOnlyForAMaleHumanOrGargoyleAndThePickedCitysNumber) {
    const struct {
        const char* name;
        int sex;
        int race;
        uint8_t raceByte;
        uint16_t facialStyle;
        uint16_t facialHue;
    } cases[] = {
        {"a male human", 0, 1, 2, 8254, 1102},
        {"a female human", 1, 1, 3, 0, 0},
        {"a male elf", 0, 2, 4, 0, 0},
        {"a male gargoyle", 0, 3, 6, 8254, 1102},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OpenEarlierPages(c.sex, c.race);
        COrskMapGump* page = OpenPage(SampleCities());
        page->SelectLocationAt(page->markerRects[1].left, page->markerRects[1].top);
        CaptureTarget capture;
        SetMainPacketTarget(&capture);
        PressButton(page->nextButton);
        SetMainPacketTarget(nullptr);
        ASSERT_EQ(capture.packets.size(), 1u);
        const Bytes& sent = capture.packets[0];
        ASSERT_EQ(sent.size(), 106u);
        EXPECT_EQ(sent[70], c.raceByte);
        EXPECT_EQ(sent[88] << 8 | sent[89], c.facialStyle);
        EXPECT_EQ(sent[90] << 8 | sent[91], c.facialHue);
        EXPECT_EQ(sent[93], 1) << "the second city's own number";
        EXPECT_EQ(sent[97], 0) << "slot 0 without a selection window";
        ResetFrontEndForTests();
    }
}

TEST_F(StartLocationPage, BackBringsAFreshProfessionPageAndKeepsTheAppearancePage) {
    CCharCreationGump* creation = OpenEarlierPages(1, 2);
    CGump* oldProfession = CurrentProfession;
    const uint64_t oldProfessionId = oldProfession->gumpId;
    COrskMapGump* page = OpenPage(SampleCities());
    PressButton(page->backButton);
    EXPECT_EQ(CurrentStartLocation, nullptr);
    EXPECT_EQ(GetStartLocationWindow(), nullptr);
    ASSERT_NE(CurrentProfession, nullptr);
    EXPECT_NE(CurrentProfession->gumpId, oldProfessionId) << "the profession page's choices are lost";
    EXPECT_EQ(CurrentProfession->visible, 1);
    EXPECT_EQ(TopGumpList, CurrentProfession);
    EXPECT_EQ(CurrentCharCreation, creation) << "the appearance page keeps its choices";
    EXPECT_EQ(creation->visible, 0);
    EXPECT_EQ(creation->race, 2);
}

TEST_F(StartLocationPage, WorldEntryClosesEveryCreationPageTheHiddenProfessionPageToo) {
    OpenEarlierPages(0, 1);
    OpenPage(SampleCities());
    CloseFrontEndWindows();
    EXPECT_EQ(CurrentCharCreation, nullptr);
    EXPECT_EQ(CurrentProfession, nullptr);
    EXPECT_EQ(CurrentStartLocation, nullptr);
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        EXPECT_FALSE(gump->IsCharCreationGump());
        EXPECT_STRNE(gump->kindName, "map gump");
    }
}

// ---- An empty character list ----

TEST_F(StartLocationPage, AnEmptyCharacterListFromTheServerOpensCreation) {
    TestSupport::OpenGameSocketForPeer();
    TestPeer peer(TestPeer::Role::GameServer);
    std::vector<TestSupport::StartLocation> cities;
    for (const SampleData::StartCity& city : SampleData::kStartCities)
        cities.push_back({city.index, city.city, city.building, city.x, city.y, 0, city.facet, city.description});
    peer.Accept().ReadPreamble().Send(TestSupport::CharacterListPacket({}, cities, 0x08 | 0x20 | 0x80 | 0x100));
    ASSERT_TRUE(TestSupport::ConnectGameSocketToPeer(peer));
    ASSERT_TRUE(TestSupport::PumpNetworkUntil([this] { return log_.Count("OpenCharacterCreationWindow") == 1; }));
    TestSupport::FinishPeer(peer);
    EXPECT_EQ(log_.Count("ShowCharacterSelectionWindow"), 0u);
    ASSERT_NE(GetCharacterSelection(), nullptr);
    EXPECT_EQ(GetCharacterSelection()->visible, 0) << "the empty list stays unshown";
    EXPECT_EQ(GetCharacterList().locations.size(), 3u);
    ShutdownClientSocket();
}

}  // namespace
