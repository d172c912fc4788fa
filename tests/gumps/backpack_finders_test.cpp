// The backpack item finders: backpacks of items with property-list titles, and the item each kind finds.
#include "gumps/backpack_finders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/container.h"
#include "world/mobile.h"
#include "world/player.h"
#include "world/property_cache.h"
#include "world/tile_data.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

constexpr uint32_t kItem = 0x40000000;
constexpr uint16_t kBag = 0x0E75;
constexpr uint16_t kPlain = 0x0F00;
constexpr int32_t kBackpackLayer = 21;

/// One item of a fixture backpack: its title number (0: no property list) and graphic.
struct PackItem {
    uint32_t title = 0;
    uint16_t graphic = kPlain;
};

// The property cache is global, so it is emptied before each test as well as after it. A title
// left by an earlier test would otherwise answer for a serial that this test uses again.
class BackpackFinders : public WorldTest::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        SetTile(kBag, kTileFlagContainer);
        GetPropertyCache().Clear();
    }
    void TearDown() override {
        GetPropertyCache().Clear();
        WorldFixture::TearDown();
    }

    // Creates an item under the next serial; with the counter starting at 0x100, the first is
    // 0x40000101. A title of 0 adds no property entry, which gives the items that can match by
    // graphic alone.
    CItem* NewItem(uint16_t graphic, uint32_t title) {
        const uint32_t serial = kItem | ++lastSerial_;
        CItem* item = UpdateWorldObject(serial, graphic, 0, 1, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
        EXPECT_NE(item, nullptr);
        if (title != 0) GetPropertyCache().AddPropertyEntry(serial, 1, title, u"");
        return item;
    }

    /// A backpack on the player holding the items in this list order; returns them in the same order.
    std::vector<CItem*> FillBackpack(const std::vector<PackItem>& items) {
        CItem* pack = NewItem(kBag, 0);
        // The pack is worn before it is filled, on the layer that the table test later reads back
        // to release it.
        EXPECT_TRUE(CMobile::Equip(pack, g_player, kBackpackLayer));
        std::vector<CItem*> made;
        for (const PackItem& entry : items) made.push_back(NewItem(entry.graphic, entry.title));
        // A backpack links each new item at the head, so the last added comes first.
        for (size_t i = made.size(); i-- > 0;) AddToContainer(made[i], pack, 10, 10, 0);
        return made;
    }

private:
    // Grows through the whole test and is never set back, so the packs built for successive table
    // rows do not share serials, and a row cannot pick up the titles of the row before.
    uint32_t lastSerial_ = 0x100;
};

TEST_F(BackpackFinders, EachKindFindsItsPreferredOrLesserItem) {
    struct Case {
        const char* what;
        int32_t kind;
        std::vector<PackItem> items;
        int expected;  // index into the items, -1 for none
    };
    // Kind 5 shows the two rules of the walk: a lesser match is replaced by a later one, so
    // 1041318 at 0 and 2 gives 2, while the preferred 1041319 stops the walk at once and gives 1
    // although 2 matches too. Kind 1 ranks three titles, 1041330 over 1041329 over 1041328,
    // wherever they lie. Kind 12 passes over a titled item and takes the first with graphic 10248.
    const std::vector<Case> cases = {
        {"kind 5: of two lesser items the later", 5, {{1041318}, {1}, {1041318}}, 2},
        {"kind 5: the preferred ends the walk", 5, {{1041318}, {1041319}, {1041319}}, 1},
        {"kind 1: 1041329 before 1041328 though it lies first", 1, {{1041329}, {1041328}}, 0},
        {"kind 1: 1041329 before 1041328 though it lies last", 1, {{1041328}, {1041329}}, 1},
        {"kind 1: 1041328 alone", 1, {{7}, {1041328}, {8}}, 1},
        {"kind 1: the preferred after lesser ones", 1, {{1041328}, {1041329}, {1041330}}, 2},
        {"kind 2", 2, {{1041315}, {1041316}}, 1},
        {"kind 3", 3, {{1041326}, {1041327}}, 1},
        {"kind 4", 4, {{1041320}}, 0},
        {"kind 6: the least of three numbers", 6, {{1041331}, {9}}, 0},
        {"kind 7", 7, {{1072095}, {1072095}}, 1},
        {"kind 8", 8, {{1}, {1032248}}, 1},
        {"kind 9", 9, {{1062926}}, 0},
        {"kind 10", 10, {{1053122}}, 0},
        {"kind 11: any of its numbers, the first in the list", 11, {{5}, {1027809}, {1015093}}, 1},
        {"kind 12: by graphic, titles aside", 12, {{1032248}, {0, 10248}, {0, 10248}}, 1},
        {"kind 13", 13, {{1095377}, {1095376}}, 1},
        {"kind 14", 14, {{1095376}, {1095377}}, 1},
        {"no match", 8, {{1041318}, {0, 10248}}, -1},
        {"an empty backpack", 5, {}, -1},
        {"kind 0 is no kind", 0, {{1041319}}, -1},
        {"kind 15 is no kind", 15, {{1041319}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<CItem*> items = FillBackpack(c.items);
        CObj* expected = c.expected >= 0 ? items[static_cast<size_t>(c.expected)] : nullptr;
        EXPECT_EQ(FindBackpackItemOfKind(c.kind), expected);
        // The next row wears a new pack on this same layer, so this row's pack has to leave it
        // first.
        g_player->GetEquipment(kBackpackLayer)->Release();
    }
}

TEST_F(BackpackFinders, OnlyTheBackpacksTopLevelIsSearched) {
    const std::vector<CItem*> items = FillBackpack({{0, kBag}});
    // Title 1032248 is what kind 8 looks for in the table above, so a null answer can only mean
    // that the search did not enter the pouch.
    CItem* inPouch = NewItem(kPlain, 1032248);
    AddToContainer(inPouch, items[0], 10, 10, 0);
    EXPECT_EQ(FindBackpackItemOfKind(8), nullptr);
    // Worn elsewhere (the second pack's layer) counts neither.
    CItem* worn = NewItem(kBag, 0);
    // Fatal on failure: if the pack were not worn, the null result below would prove nothing about
    // other layers.
    ASSERT_TRUE(CMobile::Equip(worn, g_player, 12));
    AddToContainer(NewItem(kPlain, 1032248), worn, 10, 10, 0);
    EXPECT_EQ(FindBackpackItemOfKind(8), nullptr);
}

TEST_F(BackpackFinders, WithoutABackpackNothingIsFound) {
    for (int32_t kind = kFirstBackpackItemKind; kind <= kLastBackpackItemKind; ++kind)
        EXPECT_EQ(FindBackpackItemOfKind(kind), nullptr) << kind;
}

}  // namespace
