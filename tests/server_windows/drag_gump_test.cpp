// The picture of the carried item: the drop table (what a release over each kind of target sends, refuses
// or ignores), the paperdoll highlight, the equip layer, the picture's pixels, and a picture destroyed
// while its release runs.
#include "server_windows/drag_gump.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "audio/audio_options.h"
#include "audio/sound_channel.h"
#include "audio/sound_effects.h"
#include "frame/boundary_wiring.h"
#include "game_windows/map_gump.h"
#include "game_windows/paperdoll_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_seams.h"
#include "gumps/mouse_input.h"
#include "net/facet_table.h"
#include "net/feature_flags.h"
#include "platform/audio_device.h"
#include "render/cursor.h"
#include "render/game_view.h"
#include "render/hues/hues.h"
#include "server_windows/container_gump.h"
#include "server_windows/server_window_boundary.h"
#include "support/interface_writers.h"
#include "support/kzp_writer.h"
#include "support/map_writer.h"
#include "world/drag_record.h"
#include "world/item.h"
#include "world/land_tile.h"
#include "world/mobile.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world_fixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr int kFacet = 4;
constexpr int32_t kPlayerX = 10;
constexpr int32_t kPlayerY = 10;
constexpr uint32_t kItem = 0x40000000;
constexpr uint32_t kCarried = kItem | 0x77;

// Graphics, each with a 40 x 40 item art unless said otherwise.
constexpr uint16_t kPlain = 0x0F00;
constexpr uint16_t kGold = 3821;     // a coin: art by amount (3821, 3822, 3823: 40, 30 and 20 wide)
constexpr uint16_t kShirt = 0x1517;  // wearable, layer 5
constexpr uint16_t kScroll = 3830;   // a spellbook takes it
constexpr uint16_t kBag = 0x0E75;    // a container
constexpr uint16_t kTable = 0x0B90;  // a surface 4 high
constexpr uint16_t kWall = 0x0080;   // impassable
constexpr uint16_t kPileArt = 0x0F10;  // stackable plain graphic
constexpr uint16_t kLand = 3;

constexpr uint64_t kWearable = 0x400000;
constexpr uint8_t kShirtLayer = 5;
constexpr uint8_t kPackLayer = 21;
// Paperdoll pictures: the shirt's (animation 600) covers local x 8-67 from y 19; the bag's (animation 601)
// is drawn from x 3 and opaque only from local x 53, so the two never overlap.
constexpr uint16_t kShirtAnimation = 600;
constexpr uint16_t kBagAnimation = 601;
// A robe (layer 22, animation 602) covers local x 8-37; the jewellery frame (art 9028) is 21 x 21. Each
// paperdoll picture has a colour of its own.
constexpr uint16_t kRobe = 0x1F03;
constexpr uint8_t kRobeLayer = 22;
constexpr uint16_t kRobeAnimation = 602;
constexpr int32_t kJewelFrameArt = 9028;
constexpr uint16_t kDollBackground = 0x1084;
constexpr uint16_t kShirtColour = 0x4210;
constexpr uint16_t kBagColour = 0x2108;
constexpr uint16_t kRobeColour = 0x001F;
constexpr uint16_t kJewelFrameColour = 0x7FE0;

// Sound records: any id plays (a short tone).
std::string g_sound;
const uint8_t* AnySound(int32_t id, int32_t* length) {
    if (id > kHighestSoundId) return nullptr;
    *length = static_cast<int32_t>(g_sound.size());
    return reinterpret_cast<const uint8_t*>(g_sound.data());
}

// The world picks: whatever the case put there, and the points they were asked for.
CObj* g_objectThere = nullptr;
CDrawItem* g_groundThere = nullptr;
int g_groundX = 0;
int g_groundY = 0;
CObj* PickObjectStub(int32_t, int32_t, bool) { return g_objectThere; }
CDrawItem* PickGroundStub(int32_t x, int32_t y, bool, bool) {
    g_groundX = x;
    g_groundY = y;
    return g_groundThere;
}

/// A pattern with grey levels (so hues show) and a coloured corner, -1 outside a diamond-free frame.
int PatternPixel(int x, int y, int w) {
    if (x == y || x + y == w - 1) return -1;  // gaps: the picture has transparent pixels
    if (x < 4 && y < 4) return 0x7C00;        // red: a partial hue leaves it
    const int level = (x + y) % 32;
    return (level << 10) | (level << 5) | level;
}

std::string ArtOf(int w, int h) {
    return TestSupport::BuildItemArt(w, h, [w](int x, int y) { return PatternPixel(x, y, w); });
}

Bytes Drop(uint32_t serial, uint16_t x, uint16_t y, int8_t z, uint32_t target) {
    return {0x08,
            static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(serial >> 8),
            static_cast<uint8_t>(serial), static_cast<uint8_t>(x >> 8), static_cast<uint8_t>(x),
            static_cast<uint8_t>(y >> 8), static_cast<uint8_t>(y), static_cast<uint8_t>(z), 0xFF,
            static_cast<uint8_t>(target >> 24), static_cast<uint8_t>(target >> 16), static_cast<uint8_t>(target >> 8),
            static_cast<uint8_t>(target)};
}
Bytes Equip(uint32_t serial, uint8_t layer, uint32_t mobile) {
    return {0x13,
            static_cast<uint8_t>(serial >> 24), static_cast<uint8_t>(serial >> 16), static_cast<uint8_t>(serial >> 8),
            static_cast<uint8_t>(serial), layer, static_cast<uint8_t>(mobile >> 24), static_cast<uint8_t>(mobile >> 16),
            static_cast<uint8_t>(mobile >> 8), static_cast<uint8_t>(mobile)};
}

class DragGumpTest : public WorldTest::FacetFixture {
protected:
    void SetUp() override {
        FacetFixture::SetUp();
        // The art: 40 x 40 pictures, coins by amount, one gump-art picture.
        std::vector<TestSupport::KzpEntry> art;
        auto addArt = [&art](int graphic, int w, int h) {
            char name[kPackedNameSize];
            BuildPackedRecordName(kArtRow, 0x4000 + graphic, name);
            art.push_back({name, ArtOf(w, h)});
        };
        for (int graphic : {kPlain, kShirt, kScroll, kBag, kTable, kWall, kPileArt}) addArt(graphic, 40, 40);
        addArt(kGold, 40, 40);
        addArt(kGold + 1, 30, 30);
        addArt(kGold + 2, 20, 20);
        addArt(0x2127, 12, 12);  // the censored flesh picture
        addArt(0, 10, 10);       // what a graphic without art shows
        std::vector<TestSupport::KzpEntry> gumpArt;
        char gumpName[kPackedNameSize];
        BuildPackedRecordName(kGumpArtRow, 13705 - 11369, gumpName);
        gumpArt.push_back({gumpName, TestSupport::BuildGumpArt(16, 8, [](int x, int y) {
                               return static_cast<uint16_t>(((x + y) % 32) * 0x421 + 1);
                           })});
        const auto addGumpArt = [&gumpArt](int number, int w, int h, int opaqueFrom, uint16_t colour) {
            char artName[kPackedNameSize];
            BuildPackedRecordName(kGumpArtRow, number, artName);
            gumpArt.push_back({artName, TestSupport::BuildGumpArt(w, h, [opaqueFrom, colour](int x, int) {
                                   return static_cast<uint16_t>(x >= opaqueFrom ? colour : 0);
                               })});
        };
        addGumpArt(CPaperdollGump::kPlayerBackground, 262, 324, 0, kDollBackground);
        addGumpArt(50000 + kShirtAnimation, 60, 40, 0, kShirtColour);
        addGumpArt(50000 + kBagAnimation, 100, 40, 50, kBagColour);
        addGumpArt(50000 + kRobeAnimation, 30, 40, 0, kRobeColour);
        addGumpArt(kJewelFrameArt, 21, 21, 0, kJewelFrameColour);
        // The land: around the player's block, corners that give the drop heights.
        TestSupport::MapPackageWriter map;
        const int blocksHigh = GetFacetMapHeight(kFacet) / 8;
        map.SetBlock(1 * blocksHigh + 1, TestSupport::MapBlock([](int cx, int cy) {
                         const int x = 8 + cx;
                         const int y = 8 + cy;
                         int8_t z = 0;
                         if (x == 13 && y == 10) z = 10;
                         if (x == 12 && y == 11) z = -5;
                         if (x == 13 && y == 12) z = -5;
                         if (x == 12 && y == 13) z = -6;
                         return TestSupport::MapCell{kLand, z};
                     }));
        OpenFacet(kFacet, map, TestSupport::IndexFileWriter(), nullptr,
                  {{GetDataFileDesc(kArtRow)->fileName, TestSupport::BuildKzp(art)},
                   {GetDataFileDesc(kGumpArtRow)->fileName, TestSupport::BuildKzp(gumpArt)}});
        PutPlayerAt(kPlayerX, kPlayerY, 0);
        SetTile(kShirt, kWearable);
        EditStaticTileRecord(kShirt)->layer = kShirtLayer;
        SetTile(kBag, kTileFlagContainer);
        EditStaticTileRecord(kShirt)->animation = kShirtAnimation;
        EditStaticTileRecord(kBag)->animation = kBagAnimation;
        SetTile(kRobe, kWearable);
        EditStaticTileRecord(kRobe)->layer = kRobeLayer;
        EditStaticTileRecord(kRobe)->animation = kRobeAnimation;
        SetTile(kTable, kTileFlagSurface, 4);
        SetTile(kWall, kTileFlagImpassable, 10);
        SetTile(kGold, kTileFlagStackable);
        SetTile(kPileArt, kTileFlagStackable);

        // The screen: the world view over a 640 x 480 game area at the origin.
        SetGameViewSize(640, 480);
        GameViewPos = GameViewPoint{};
        CreateWorldViewGump();
        ShowWorldViewGump();
        ASSERT_NE(GetWorldViewGump(), nullptr);
        // The wiring of the program, with the world's picks replaced.
        WireCarriedItems();
        WireToolTipsAndSplitter();
        GetGumpBoundary().playSoundEffect.StandIn(
            [](int32_t sound) { PlaySoundEffect(sound, 0, 0, 0, 0, 0); });
        GetDragGumpSeams().pickObject = PickObjectStub;
        GetDragGumpSeams().pickDrawItem = PickGroundStub;
        g_objectThere = nullptr;
        g_groundThere = nullptr;

        // Sound: a manual output device whose channels the cases read.
        g_sound = std::string(40, '\0');
        const int32_t word1 = 1000;
        std::memcpy(g_sound.data() + 4, &word1, 4);
        g_sound += std::string(200, '\x22');
        SetSoundRecordSource(AnySound);
        Sound = true;
        SoundVol = 255;
        InitSoundState();
        InitDirectSoundOn(Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual));
    }
    void TearDown() override {
        DeleteDragGump();
        while (TopGumpList != nullptr) delete TopGumpList;
        ShutdownDirectSound();
        SetSoundRecordSource(nullptr);
        ResetDragGumpSeams();
        GetServerWindowBoundary().paperdollLayerAt.Reset();
        GetServerWindowBoundary().paperdollMobile.Reset();
        GetServerWindowBoundary().highlightPaperdoll.Reset();
        GetWorldBoundary().Reset();
        ResetMouseInputState();
        GetGumpBoundary().Reset();
        ResetGumpSeams();
        ClearDragRecord();
        SetCharacterListFlags(0);
        CensorFlesh = false;
        CensorBlood = false;
        if (land_ != nullptr) delete land_;
        FacetFixture::TearDown();
    }

    /// Starts carrying an item: the drag record and the picture, centred on a screen point.
    static void Carry(uint16_t graphic, uint16_t amount = 1, uint16_t hue = 0, int x = 200, int y = 200) {
        DeleteDragGump();
        g_dragRecord = DragRecord();
        g_dragRecord.active = true;
        g_dragRecord.serial = kCarried;
        g_dragRecord.graphic = graphic;
        g_dragRecord.amount = amount;
        g_dragRecord.hue = hue;
        g_dragRecord.tileFlags = GetItemTileDataFlags(graphic);
        SetMousePosition(x, y);
        CreateDragGump();
    }
    /// Moves the pointer (the capture follows it) and releases the button there.
    static void ReleaseAt(int x, int y) {
        SetMousePosition(x, y);
        UpdateMouseHover();
        OnLeftMouseDown(x, y);
        OnLeftMouseUp(x, y);
    }
    /// True while some channel plays the refusal sound; the channels are then stopped.
    static bool RefusalPlayed() {
        bool played = false;
        for (int i = 0; i < kSoundChannelCount; ++i)
            if (GetSoundChannel(i) != nullptr && GetSoundChannel(i)->soundId == CDragGump::kRefusalSound) played = true;
        // A fresh output for the next case: stopped channels keep their sound's id.
        ShutdownDirectSound();
        InitDirectSoundOn(Platform::AudioDevice::Open(Platform::AudioDevice::Mode::Manual));
        return played;
    }
    /// A land cell of the fixture map at a position (not placed: only the picks hand it out).
    CDrawItem* Land(int x, int y) {
        if (land_ == nullptr) land_ = new CLandTileObj();
        land_->Init(kLand, x, y, 0);
        return land_;
    }
    CItem* GroundItem(uint32_t serial, uint16_t graphic, int x, int y, int z = 0, uint16_t amount = 1,
                      uint16_t hue = 0) {
        CItem* item = UpdateWorldObject(serial, graphic, 0, amount, x, y, static_cast<int8_t>(z), 0, hue, 0, 0, 0, 0);
        EXPECT_NE(item, nullptr);
        return item;
    }
    static CItem* Loose(uint32_t serial, uint16_t graphic, int x, int y, int z) {
        CItem* item = AllocItem(serial, graphic, 0, 0);
        item->x = static_cast<int16_t>(x);
        item->y = static_cast<int16_t>(y);
        item->z = static_cast<int16_t>(z);
        item->amount = 1;
        return item;
    }
    CMobile* Mobile(uint32_t serial, int x, int y) {
        CItem* object = UpdateWorldObject(serial, 400, 0, 0, x, y, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_TRUE(object != nullptr && object->IsMobile());
        return static_cast<CMobile*>(object);
    }

    WorldTest::PacketCatcher sent_;
    CLandTileObj* land_ = nullptr;
};

// ---- The drop table ----

TEST_F(DragGumpTest, TheWorldViewDropsOnTheGroundWithinReachAndInSightAtTheGroundHeight) {
    // The table and the wall stand outside the cell grid: only the picks hand them out, linked as the case says.
    CItem* table = Loose(kItem | 1, kTable, 10, 12, 6);
    CItem* wall = Loose(kItem | 2, kWall, 10, 12, 10);
    struct Case {
        const char* what;
        std::function<void()> place;
        Bytes sent;  // empty: nothing
        bool refused;
    } const cases[] = {
        {"land two cells east: corners 10 and -5", [&] { g_groundThere = Land(12, 10); },
         Drop(kCarried, 12, 10, 2, 0xFFFFFFFF), false},
        {"land corners -5 and -6", [&] { g_groundThere = Land(12, 12); }, Drop(kCarried, 12, 12, -5, 0xFFFFFFFF),
         false},
        {"land four cells away", [&] { g_groundThere = Land(14, 10); }, {}, true},
        {"a table over land: its top",
         [&] {
             g_objectThere = table;
             table->prevInCell = Land(10, 12);
             g_groundThere = table;
         },
         Drop(kCarried, 10, 12, 10, 0xFFFFFFFF), false},
        {"an impassable item above the table",
         [&] {
             table->prevInCell = Land(10, 12);
             wall->prevInCell = table;
             g_groundThere = wall;
         },
         {}, true},
        {"no draw item under the foot", [&] {}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Carry(kPlain);
        g_objectThere = nullptr;
        g_groundThere = nullptr;
        c.place();
        ReleaseAt(300, 200);
        EXPECT_EQ(g_groundX, 298) << "a 40 x 40 picture's foot lies 2 left of the point";
        EXPECT_EQ(g_groundY, 198);
        EXPECT_EQ(sent_.packets, c.sent.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.sent});
        EXPECT_EQ(RefusalPlayed(), c.refused);
        EXPECT_EQ(GetDragGump() != nullptr, c.sent.empty()) << "the picture stays until a drop goes out";
        EXPECT_EQ(IsHoldingObject(), c.sent.empty());
        sent_.packets.clear();
        table->prevInCell = nullptr;
        wall->prevInCell = nullptr;
    }
    // A pile's picture is 45 x 45: its foot lies at the point itself.
    Carry(kPileArt, 3);
    ASSERT_NE(GetDragGump(), nullptr);
    EXPECT_EQ(GetDragGump()->width, 45);
    ReleaseAt(300, 200);
    EXPECT_EQ(g_groundX, 300);
    EXPECT_EQ(g_groundY, 200);
}

TEST_F(DragGumpTest, AnObjectUnderTheReleaseTakesTheItemByItsKind) {
    CMobile* walker = Mobile(0x0301, 11, 10);
    CMobile* distant = Mobile(0x0302, 13, 10);
    CItem* bag = GroundItem(kItem | 3, kBag, 10, 11);
    CItem* pile = GroundItem(kItem | 4, kGold, 11, 11, 0, 40);
    CItem* redPile = GroundItem(kItem | 5, kGold, 9, 11, 0, 40, 0x21);
    CItem* plain = GroundItem(kItem | 6, kPlain, 9, 10);
    ASSERT_TRUE(bag->IsContainer());
    struct Case {
        const char* what;
        CObj* target;
        uint16_t carried;
        Bytes sent;
        bool refused;
    } const cases[] = {
        {"a mobile", walker, kPlain, Drop(kCarried, 0xFFFF, 0xFFFF, 0, 0x0301), false},
        {"a mobile out of sight", distant, kPlain, {}, true},
        {"a container", bag, kPlain, Drop(kCarried, 0xFFFF, 0xFFFF, 0, kItem | 3), false},
        {"a stack of the same kind", pile, kGold, Drop(kCarried, 11, 11, 0, kItem | 4), false},
        {"a stack of another hue", redPile, kGold, {}, true},
        {"a plain item", plain, kPlain, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Carry(c.carried, 5);
        g_objectThere = c.target;
        g_groundThere = nullptr;
        ReleaseAt(250, 250);
        EXPECT_EQ(sent_.packets, c.sent.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.sent});
        EXPECT_EQ(RefusalPlayed(), c.refused);
        EXPECT_EQ(GetDragGump() != nullptr, c.sent.empty());
        sent_.packets.clear();
    }
}

TEST_F(DragGumpTest, PaperdollsLightAnEmptySlotWearIntoItAndPutIntoAWornContainer) {
    CItem* pack = CreateWornItem(kItem | 0x10, kBag, 0);
    ASSERT_TRUE(CMobile::Equip(pack, g_player, kPackLayer));
    auto* doll = new CPaperdollGump(300, 50, g_player, "", false);
    CGump::Attach(doll, nullptr);

    // A wearable item over the paperdoll lights the slot its layer would take; moving off puts it out.
    Carry(kShirt, 1, 0, 200, 200);
    SetMousePosition(320, 70);
    UpdateMouseHover();
    EXPECT_EQ(GetDragGump()->highlightedPaperdoll.Get(), doll);
    EXPECT_EQ(doll->selectedLayer, kShirtLayer);
    EXPECT_EQ(doll->selectedLayer, kShirtLayer);
    SetMousePosition(200, 300);
    UpdateMouseHover();
    EXPECT_EQ(GetDragGump()->highlightedPaperdoll.Get(), nullptr);
    EXPECT_EQ(doll->selectedLayer, -1);
    // Released over the lit paperdoll: the equip request, the light out, the picture gone.
    ReleaseAt(320, 70);
    EXPECT_EQ(sent_.packets, std::vector<Bytes>{Equip(kCarried, kShirtLayer, g_player->serial)});
    EXPECT_EQ(doll->selectedLayer, -1);
    EXPECT_EQ(GetDragGump(), nullptr);
    EXPECT_FALSE(RefusalPlayed());
    sent_.packets.clear();

    // Released over the worn backpack's slot: into it, no equip request.
    Carry(kShirt);
    ReleaseAt(370, 70);
    EXPECT_EQ(sent_.packets, std::vector<Bytes>{Drop(kCarried, 0xFFFF, 0xFFFF, 0, kItem | 0x10)});
    EXPECT_EQ(GetDragGump(), nullptr);
    sent_.packets.clear();

    // A slot that is taken is not lit, and the release there is refused; so is an item that is not worn.
    CItem* shirt = CreateWornItem(kItem | 0x11, kShirt, 0);
    ASSERT_TRUE(CMobile::Equip(shirt, g_player, kShirtLayer));
    for (uint16_t carried : {kShirt, kPlain}) {
        SCOPED_TRACE(carried);
        Carry(carried);
        ReleaseAt(320, 70);
        EXPECT_EQ(doll->selectedLayer, -1);
        EXPECT_TRUE(sent_.packets.empty());
        EXPECT_TRUE(RefusalPlayed());
        EXPECT_NE(GetDragGump(), nullptr);
    }
}

TEST_F(DragGumpTest, PaperdollsLiftWornItemsOnlyWithTheFlagAndNeverForAGhost) {
    // A press on a worn item and a move of more than 4 pixels lifts it: the pick-up request goes out.
    CMobile* orla = Mobile(0x0302, 12, 10);
    CItem* herShirt = CreateWornItem(kItem | 0x21, kShirt, 0);
    ASSERT_TRUE(CMobile::Equip(herShirt, orla, kShirtLayer));
    CItem* myShirt = CreateWornItem(kItem | 0x22, kShirt, 0);
    ASSERT_TRUE(CMobile::Equip(myShirt, g_player, kShirtLayer));
    const auto pressAndPull = [this](CPaperdollGump* doll) {
        sent_.packets.clear();
        doll->OnLeftDown(20, 20);
        EXPECT_EQ(doll->selectedLayer, kShirtLayer);
        doll->OnMouseMove(30, 20);
        doll->OnLeftUp(30, 20);
        const bool lifted = IsHoldingObject();
        DeleteDragGump();
        ClearDragRecord();
        return lifted && !sent_.packets.empty() && sent_.packets[0][0] == 0x07;
    };
    struct Case {
        const char* what;
        CMobile* mobile;
        int32_t flags;
        bool ghost;
        bool lifts;
    };
    const Case cases[] = {
        {"the player's own", g_player, 0, false, true},
        {"another's without the lift flag", orla, 0, false, false},
        {"another's with the lift flag", orla, 1, false, true},
        {"the player's own while a ghost", g_player, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_player->ghostOverride = c.ghost ? 1 : 0;
        auto* doll = new CPaperdollGump(300, 50, c.mobile, "", false);
        CGump::Attach(doll, nullptr);
        doll->SetFlags(c.flags);
        EXPECT_EQ(pressAndPull(doll), c.lifts);
        delete doll;
        // A lifted shirt leaves the world; the next case wears a fresh one.
        if (c.lifts) {
            CItem* again = CreateWornItem(c.mobile == g_player ? kItem | 0x22 : kItem | 0x21, kShirt, 0);
            ASSERT_TRUE(CMobile::Equip(again, c.mobile, kShirtLayer));
        }
    }
    g_player->ghostOverride = 0;
}

/// A window answering as a spellbook of a book item: a solid rectangle that takes objects.
class TestSpellbookWindow : public CGump {
public:
    TestSpellbookWindow(int32_t gx, int32_t gy, CItem* book) : CGump(gx, gy, 0, nullptr, 0, 376, 212) {
        ownerSerial = book->serial;
    }
    bool IsSpellBookGump() const override { return true; }
    bool AcceptsObjects() const override { return true; }
    bool HitTest(int px, int py) override { return px >= 0 && py >= 0 && px < width && py < height; }
    void Draw(const GumpRect&) override {}
};

TEST_F(DragGumpTest, SpellbooksTakeOnlyTheirOwnGraphicsAndOtherWindowsNothing) {
    CItem* book = GroundItem(kItem | 0x20, 0x0EFA, 10, 11);
    auto* window = new TestSpellbookWindow(100, 100, book);
    CGump::Attach(window, nullptr);
    auto* plain = new CGump(500, 100, 0, nullptr, 1, 50, 50);  // takes no objects
    CGump::Attach(plain, nullptr);
    struct Case {
        const char* what;
        uint16_t carried;
        int x, y;
        Bytes sent;
        bool refused;
    } const cases[] = {
        {"a scroll into the spellbook", kScroll, 150, 150, Drop(kCarried, 0xFFFF, 0xFFFF, 0, kItem | 0x20), false},
        {"a plain item on the spellbook", kPlain, 150, 150, {}, true},
        {"a window that takes no objects", kPlain, 520, 120, {}, false},
        {"no window at all", kPlain, 700, 600, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Carry(c.carried);
        ReleaseAt(c.x, c.y);
        EXPECT_EQ(sent_.packets, c.sent.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.sent});
        EXPECT_EQ(RefusalPlayed(), c.refused);
        EXPECT_EQ(GetDragGump() != nullptr, c.sent.empty());
        sent_.packets.clear();
    }
}

TEST_F(DragGumpTest, AContainerWindowTakesTheItemOnlyWhileThePlayerSeesItsContainer) {
    // Art 60's item area is (44, 65, 186, 159); the windows hit everywhere, 200 x 200.
    CItem* nearBag = GroundItem(kItem | 0x30, kBag, 10, 11);
    CItem* farBag = GroundItem(kItem | 0x31, kBag, 14, 10);
    auto* nearWindow = new CContainerGump(100, 100, nullptr, nearBag, 1, 200, 200, 60, true);
    CGump::Attach(nearWindow, nullptr);
    auto* farWindow = new CContainerGump(400, 100, nullptr, farBag, 1, 200, 200, 60, true);
    CGump::Attach(farWindow, nullptr);
    RefusalPlayed();  // the opening sounds
    struct Case {
        const char* what;
        int x, y;
        Bytes sent;
        bool refused;
    } const cases[] = {
        {"the bag beside the player: the picture's middle at the point", 200, 200, Drop(kCarried, 80, 80, 0, kItem | 0x30),
         false},
        {"the bag four tiles away", 500, 200, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Carry(kPlain);
        ReleaseAt(c.x, c.y);
        EXPECT_EQ(sent_.packets, c.sent.empty() ? std::vector<Bytes>{} : std::vector<Bytes>{c.sent});
        EXPECT_EQ(RefusalPlayed(), c.refused);
        EXPECT_EQ(GetDragGump() != nullptr, c.sent.empty());
        sent_.packets.clear();
    }
}

TEST_F(DragGumpTest, AfterADropTheNextItemCanBeTakenFromAContainerWindow) {
    // The drag record stays for the server's answer to the drop; only the picture says an item is in hand.
    CItem* bag = GroundItem(kItem | 0x40, kBag, 10, 11);
    AddObjectToContainer(kItem | 0x41, kPlain, 0, 1, 50, 70, bag->serial, 0);
    AddObjectToContainer(kItem | 0x42, kPlain, 0, 1, 120, 70, bag->serial, 0);
    auto* window = new CContainerGump(100, 100, nullptr, bag, 1, 200, 200, 60, true);
    CGump::Attach(window, nullptr);
    CMobile* walker = Mobile(0x0301, 11, 10);
    for (uint32_t serial : {kItem | 0x41, kItem | 0x42}) {
        SCOPED_TRACE(serial);
        CItem* item = FindObjBySerial(serial);
        ASSERT_NE(item, nullptr);
        sent_.packets.clear();
        // Pressed on the item's picture and moved 5 pixels: the pick-up and the picture.
        const int px = item->x + 11;
        const int py = item->y + 10;
        SetMousePosition(100 + px, 100 + py);
        window->OnMouseOver(px, py);
        window->OnLeftDown(px, py);
        window->OnMouseMove(px + 5, py);
        ASSERT_EQ(sent_.packets.size(), 1u);
        EXPECT_EQ(sent_.packets[0][0], 0x07);
        ASSERT_NE(GetDragGump(), nullptr);
        window->OnLeftUp(px + 5, py);
        // Dropped on a mobile in the world view.
        g_objectThere = walker;
        ReleaseAt(300, 400);
        ASSERT_EQ(sent_.packets.size(), 2u);
        EXPECT_EQ(sent_.packets[1], Drop(serial, 0xFFFF, 0xFFFF, 0, 0x0301));
        EXPECT_EQ(GetDragGump(), nullptr);
        EXPECT_TRUE(g_dragRecord.active) << "kept for a refusal of the drop";
    }
}

TEST_F(DragGumpTest, EquipLayersFollowTheTileDataExceptThreeAnimationsUnderTheOlderRules) {
    const struct {
        int32_t animation, layer, older, newer;
    } cases[] = {{529, 2, 24, 2}, {921, 13, 5, 13}, {925, 13, 5, 13}, {926, 13, 23, 13},
                 {920, 13, 13, 13}, {927, 4, 4, 4},   {100, 7, 7, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.animation);
        SetCharacterListFlags(0);
        EXPECT_EQ(CDragGump::EquipLayerOf(c.animation, c.layer), c.older);
        SetCharacterListFlags(1u << 5);
        EXPECT_EQ(CDragGump::EquipLayerOf(c.animation, c.layer), c.newer);
    }
}

TEST_F(DragGumpTest, WithNothingRealCarriedOnlyTheWorldViewTakesTheReleaseAtTheGroundPoint) {
    g_groundThere = Land(12, 10);
    Carry(kPlain);
    g_dragRecord.serial = kNoDraggedSerial;
    g_dragPending = true;
    ReleaseAt(300, 200);
    EXPECT_TRUE(sent_.packets.empty()) << "there is no item to name to the server";
    EXPECT_EQ(GetDragGump(), nullptr);
    EXPECT_FALSE(g_dragRecord.active) << "the drag is over";
    EXPECT_FALSE(g_dragPending) << "and nothing waits for an answer";
}

TEST_F(DragGumpTest, TheRightButtonStillWalksTheWorldViewWhileAnItemIsCarried) {
    CMapGump* view = GetWorldViewGump();
    Carry(kPlain, 1, 0, 300, 200);
    ASSERT_EQ(GetMouseCaptureGump(), GetDragGump());
    OnRightMouseDown(300, 200);
    EXPECT_EQ(view->rightDown, 1) << "the press reached the world view";
    EXPECT_EQ(view->rightPressX, 300);
    EXPECT_EQ(GetDragGump()->rightDown, 1);
    OnRightMouseUp(300, 200);
    EXPECT_EQ(view->rightDown, 0);
    EXPECT_EQ(view->rightReleased, 1);
    EXPECT_EQ(GetMouseCaptureGump(), GetDragGump()) << "the picture keeps the pointer";
    for (const Bytes& packet : sent_.packets) EXPECT_NE(packet[0], 0x08) << "no drop";
    EXPECT_NE(GetDragGump(), nullptr);
}

// ---- The picture ----

uint32_t Fnv(const GumpSurface& surface) {
    uint32_t hash = 2166136261u;
    for (uint16_t pixel : surface.pixels) {
        hash = (hash ^ (pixel & 0xFF)) * 16777619u;
        hash = (hash ^ (pixel >> 8)) * 16777619u;
    }
    return hash;
}

TEST_F(DragGumpTest, ThePictureShowsCoinsByAmountStacksTwiceAndTheCarriedHue) {
    // Hue 34: a ramp of blues, so a hued picture differs from the plain one in every grey pixel.
    for (int level = 0; level < 32; ++level) g_hueTable[33].colours[level] = static_cast<uint16_t>(level == 0 ? 1 : level);
    const struct {
        const char* what;
        uint16_t graphic;
        uint16_t amount;
        uint16_t hue;
        int width, height;
        uint32_t hash;
    } cases[] = {
        {"one coin", kGold, 1, 0, 40, 40, 0x093081b5},
        {"three coins: the middle pile, twice", kGold, 3, 0, 35, 35, 0xdbb90d5d},
        {"six coins: the big pile, twice", kGold, 6, 0, 25, 25, 0x92123f8d},
        {"a single plain item", kPlain, 1, 0, 40, 40, 0x093081b5},
        {"a stack of two", kPileArt, 2, 0, 45, 45, 0xf59afb01},
        {"a stack of one", kPileArt, 1, 0, 40, 40, 0x093081b5},
        {"a hued plain item", kPlain, 1, 34, 40, 40, 0xd8035255},
        {"gump art", 13705, 1, 0, 16, 8, 0x4edcaded},
        {"no art: the picture of graphic 0", 0x3000, 1, 0, 10, 10, 0x03a011bd},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Carry(c.graphic, c.amount, c.hue);
        const CDragGump* picture = GetDragGump();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->width, c.width);
        EXPECT_EQ(picture->height, c.height);
        const GumpSurface& surface = *picture->surfaces[0].surface;
        EXPECT_EQ(Fnv(surface), c.hash) << std::hex << Fnv(surface);
    }
}

TEST_F(DragGumpTest, GoreShowsTheCensoredPictureOnlyUnderTheFleshFilter) {
    EXPECT_EQ(DragPictureArtId(6941, 1), 6941 + 0x4000);
    CensorFlesh = true;
    EXPECT_EQ(DragPictureArtId(6941, 1), 0x6127);
    EXPECT_EQ(DragPictureArtId(6940, 1), 6940 + 0x4000);
    Carry(7389);
    ASSERT_NE(GetDragGump(), nullptr);
    EXPECT_EQ(GetDragGump()->width, 12);
}

// ---- Lifetime ----

TEST_F(DragGumpTest, APictureDestroyedByItsReleaseIsNotTouchedAgain) {
    // Under the sanitizers: each release that sends deletes the picture inside its own release call.
    CMobile* walker = Mobile(0x0301, 11, 10);
    for (int round = 0; round < 3; ++round) {
        Carry(kPlain);
        g_objectThere = walker;
        ReleaseAt(250, 250);
        EXPECT_EQ(GetDragGump(), nullptr);
        EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    }
    // The server's refusal of the pick-up deletes a picture that holds the capture and a paperdoll light.
    auto* doll = new CPaperdollGump(300, 50, g_player, "", false);
    CGump::Attach(doll, nullptr);
    Carry(kShirt, 1, 0, 320, 70);
    EXPECT_EQ(doll->selectedLayer, kShirtLayer);
    DeleteDragGump();
    EXPECT_EQ(doll->selectedLayer, -1);
    EXPECT_EQ(GetMouseCaptureGump(), nullptr);
    EXPECT_FALSE(IsHoldingObject());
    // A paperdoll closed under a lit picture is forgotten, not redrawn.
    Carry(kShirt, 1, 0, 320, 70);
    delete doll;
    SetMousePosition(200, 300);
    UpdateMouseHover();
    EXPECT_EQ(GetDragGump()->highlightedPaperdoll.Get(), nullptr);
}

// The paperdoll's picture (surface 0, local pixels) and the layers under points, on the fixture's arts.
TEST_F(DragGumpTest, PaperdollPicturesShowTheWornThePreviewedAndTheBackpackAtXThree) {
    auto* doll = new CPaperdollGump(300, 50, g_player, "", false);
    CGump::Attach(doll, nullptr);
    const auto pixel = [doll](int x, int y) {
        doll->Redraw();
        const GumpSurface& surface = *doll->surfaces[0].surface;
        return surface.Pixels()[static_cast<ptrdiff_t>(y) * surface.width + x];
    };
    // Undressed: the background, and on the player's paperdoll the jewellery frames at x 2.
    EXPECT_EQ(pixel(20, 30), kDollBackground);
    EXPECT_EQ(pixel(3, 76), kJewelFrameColour);

    // The backpack's picture starts at x 3 (opaque from its own x 50), hued or not; only a hit asked for the
    // backpack finds it.
    CItem* pack = CreateWornItem(kItem | 0x10, kBag, 0);
    ASSERT_TRUE(CMobile::Equip(pack, g_player, kPackLayer));
    EXPECT_EQ(pixel(52, 30), kDollBackground);
    EXPECT_EQ(pixel(53, 30), kBagColour);
    EXPECT_EQ(doll->LayerAtPoint(53, 30, true), kPackLayer);
    EXPECT_EQ(doll->LayerAtPoint(52, 30, true), -1);
    EXPECT_EQ(doll->LayerAtPoint(53, 30, false), -1);
    for (int level = 0; level < 32; ++level) g_hueTable[33].colours[level] = static_cast<uint16_t>(level == 0 ? 1 : level);
    pack->hue = 34;
    doll->Invalidate();
    EXPECT_NE(pixel(53, 30), kBagColour);
    EXPECT_NE(pixel(53, 30), kDollBackground);
    EXPECT_EQ(pixel(52, 30), kDollBackground);
    EXPECT_EQ(doll->LayerAtPoint(53, 30, true), kPackLayer);
    pack->hue = 0;

    // The dragged shirt over its empty layer: previewed translucent over the background, hit nowhere.
    Carry(kShirt, 1, 0, 50, 400);
    doll->SetSelectedLayer(kShirtLayer);
    const uint16_t preview = pixel(20, 30);
    EXPECT_NE(preview, kShirtColour);
    EXPECT_NE(preview, kDollBackground);
    EXPECT_NE(preview, 0);
    EXPECT_EQ(doll->LayerAtPoint(20, 30, false), -1);
    // Worn, it shows plainly; a dragged hued shirt over the taken layer is not previewed.
    CItem* shirt = CreateWornItem(kItem | 0x11, kShirt, 0);
    ASSERT_TRUE(CMobile::Equip(shirt, g_player, kShirtLayer));
    Carry(kShirt, 1, 34, 50, 400);
    doll->SetSelectedLayer(kShirtLayer);
    EXPECT_EQ(pixel(20, 30), kShirtColour);
    EXPECT_EQ(doll->LayerAtPoint(20, 30, false), kShirtLayer);
    DeleteDragGump();
    ClearDragRecord();
    doll->SetSelectedLayer(-1);

    // A ghost (body 402) in a robe shows the robe alone, without the jewellery frames.
    CItem* robe = CreateWornItem(kItem | 0x12, kRobe, 0);
    ASSERT_TRUE(CMobile::Equip(robe, g_player, kRobeLayer));
    const uint16_t body = g_player->graphic;
    g_player->graphic = 402;
    doll->Invalidate();
    EXPECT_EQ(pixel(20, 30), kRobeColour);
    EXPECT_EQ(pixel(50, 30), kDollBackground) << "the shirt beyond the robe is not drawn";
    EXPECT_EQ(pixel(60, 30), kDollBackground) << "nor the backpack";
    EXPECT_EQ(pixel(3, 76), kDollBackground);
    g_player->graphic = body;
    doll->Invalidate();
    EXPECT_EQ(pixel(50, 30), kShirtColour);
}

TEST_F(DragGumpTest, APaperdollIsRebuiltOnceAFrameHoweverOftenItWasInvalidated) {
    auto* doll = new CPaperdollGump(300, 50, g_player, "", false);
    CGump::Attach(doll, nullptr);
    const GumpRect all{0, 0, 640, 480};
    doll->Draw(all);
    const int32_t built = doll->rebuildCount;
    doll->Draw(all);
    EXPECT_EQ(doll->rebuildCount, built) << "nothing changed: no rebuild";
    // A worn change, a name change and an option change between two frames.
    CItem* shirt = CreateWornItem(kItem | 0x11, kShirt, 0);
    ASSERT_TRUE(CMobile::Equip(shirt, g_player, kShirtLayer));
    InvalidatePaperdollsOf(*g_player);
    doll->Invalidate();
    doll->Draw(all);
    EXPECT_EQ(doll->rebuildCount, built + 1);
    doll->Draw(all);
    EXPECT_EQ(doll->rebuildCount, built + 1);
}

}  // namespace
