// Tests of display names, the aging of kept overhead texts, bandages, the figurine table and the placement
// preview's ghosts.
#include "world/object_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "platform/locale.h"
#include "support/localisation_writers.h"
#include "world/bandages_figurines.h"
#include "world/container.h"
#include "world/item.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/placement_preview.h"
#include "world/player.h"
#include "world/preview_object.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world_fixture.h"

namespace {

// Checks how objects get their names and several small helpers around them. SetUp writes a
// localisation file into a test facet and loads it, so a name comes from that file first and from
// the tile data second. The other tests cover aging texts, the choice of a bandage, figurine
// graphics and the ghosts of a placement preview. The preview, the pending texts and the last used
// objects are shared state, which is why the fixture clears them.
constexpr uint32_t kItem = 0x40000000;
constexpr uint16_t kBag = 0x0E75;
constexpr uint16_t kGold = 0x0EED;
constexpr uint16_t kTorch = 3827;  // stackable, but in the no-amount list

// Cuts each character to one byte, which is enough for the plain ASCII names used here. A null
// text gives an empty string, so "no name" can be compared like any other case.
std::string Narrow(const CWideString& text) {
    std::string out;
    for (const char16_t* p = text.GetText(); p != nullptr && *p != 0; ++p) out.push_back(static_cast<char>(*p));
    return out;
}

class ObjectNames : public WorldTest::FacetFixture {
protected:
    void SetUp() override {
        FacetFixture::SetUp();
        // The locale name has to be set before InitLocalisation, because it selects the language
        // file. With en_US that is cliloc.enu, written by the OpenFacet call below.
        Platform::SetLocaleNameSource([] { return std::string("en_US"); });
        OpenFacet(0, TestSupport::UniformLandAround(0, 1000, 1000, TestSupport::kGrassLand), TestSupport::IndexFileWriter(),
                  nullptr,
                  {{"cliloc.enu", TestSupport::ClilocFile({{1020100, "wall"},
                                                           {1020000 + kGold, "gold coins"},
                                                           {1020000 + kTorch, "torch"},
                                                           {1078872 + 0x4001, "high item"},
                                                           {1084024 + 0x8001, "higher item"}})}});
        InitLocalisation();
        PutPlayerAt(1000, 1000, 0);
        SetTile(kGold, kTileFlagStackable);
        SetTile(kTorch, kTileFlagStackable);
        SetTile(kBag, kTileFlagContainer);
        ClearPendingOverheadTexts();
        ClearLastUsedObjects();
    }
    void TearDown() override {
        // The ghosts are removed and the preview ended before the base fixture takes down the
        // world in which they stand.
        ClearPlacementPreview();
        EndPlacementPreview();
        ClearPendingOverheadTexts();
        // Localisation is shut down while the test locale is still in force, and only then is the
        // name source put back.
        ShutdownLocalisation();
        Platform::SetLocaleNameSource(nullptr);
        FacetFixture::TearDown();
    }
    static CItem* Ground(uint32_t serial, uint16_t graphic, uint16_t amount = 1) {
        return UpdateWorldObject(serial, graphic, 0, amount, 1001, 1000, 0, 0, 0, 0, 0, 0, 0);
    }
};

TEST_F(ObjectNames, DisplayNameByGraphicAndAmount) {
    // The base changes with the graphic's range, and the whole graphic is added to it: 1020000 +
    // 100 = 1020100, but 1078872 + 0x4001 = 1095257.
    EXPECT_EQ(DisplayNameNumber(100), 1020100u);
    EXPECT_EQ(DisplayNameNumber(0x4001), 1078872u + 0x4001);
    EXPECT_EQ(DisplayNameNumber(0x8001), 1084024u + 0x8001);
    struct Case {
        const char* what;
        uint16_t graphic;
        uint16_t amount;
        std::string name;
    };
    // An amount is appended only to a stackable graphic outside the no-amount list with more than
    // one item. Gold with amount 500 gets " : 500", with amount 1 it gets nothing.
    const Case cases[] = {
        {"graphic 100", 100, 1, "wall"},
        {"a stack of 500 with flag 0x800", kGold, 500, "gold coins : 500"},
        {"a single coin", kGold, 1, "gold coins"},
        {"a stacked graphic of the no-amount list", kTorch, 20, "torch"},
        {"not stackable: no amount", 100, 7, "wall"},
        {"no localised name: none (the tile name stands in)", 101, 3, ""},
    };
    uint32_t serial = kItem | 0x100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItem* item = Ground(++serial, c.graphic, c.amount);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(Narrow(GetDisplayName(*item)), c.name);
    }
    // These are the two ends of each of four ranges, both inclusive; the line below tries the
    // neighbours just outside them.
    for (int32_t g : {3827, 3833, 7981, 8050, 8800, 8828, 11601, 11616}) EXPECT_TRUE(IsNoAmountGraphic(g)) << g;
    for (int32_t g : {3826, 3834, 7980, 8051, 8799, 8829, 11600, 11617}) EXPECT_FALSE(IsNoAmountGraphic(g)) << g;
}

TEST_F(ObjectNames, AStaticSaysItsNameAndAServerItemNothing) {
    struct Label {
        CObj* object;
        std::u16string text;
        uint16_t hue, font;
    };
    static std::vector<Label> labels;
    labels.clear();
    GetWorldBoundary().makeLabelW.StandIn(
        [](CObj* object, const char16_t* text, uint16_t hue, uint16_t font, const char*, CGump*) -> CGump* {
            // Storing the text in a u16string copies it, so the label does not depend on how long
            // the caller's buffer lives.
            labels.push_back({object, text, hue, font});
            return nullptr;
        });
    // Graphic 101 has no entry in the localisation file, so this tile name is the one left to
    // show.
    std::strncpy(EditStaticTileRecord(101)->name, "stone", sizeof(StaticTileRecord::name));
    CObj* wall = AllocStaticObj(100);
    CObj* stone = AllocStaticObj(101);
    CItem* item = Ground(kItem | 0x31, 100);
    ShowStaticName(*wall);
    ShowStaticName(*stone);
    ShowStaticName(*item);
    ASSERT_EQ(labels.size(), 2u) << "a server item is looked at by the server, not named here";
    EXPECT_EQ(labels[0].object, wall);
    EXPECT_EQ(labels[0].text, u"wall") << "the localised name";
    EXPECT_EQ(labels[0].hue, kStaticNameHue);
    EXPECT_EQ(labels[0].font, kStaticNameFont);
    EXPECT_EQ(labels[1].object, stone);
    EXPECT_EQ(labels[1].text, u"stone") << "without one, the tile-data name";
    wall->Release();
    stone->Release();
    GetWorldBoundary().makeLabelW.StandIn(nullptr);
}

TEST_F(ObjectNames, KeptTextsAreDroppedAtTheFifthSecond) {
    PendingOverheadText text;
    text.serial = kItem | 5;
    text.text = "hello";
    AddPendingOverheadText(text);
    // One call counts as one second. Four calls keep the text and the next one drops it.
    for (int second = 1; second <= 4; ++second) AgeShortLivedObjects();
    EXPECT_EQ(GetPendingOverheadTextCount(), 1u);
    AgeShortLivedObjects();
    EXPECT_EQ(GetPendingOverheadTextCount(), 0u);
}

TEST_F(ObjectNames, BandageFromTheBackpackFirstThenTheLastOneUsed) {
    CItem* backpack = Ground(kItem | 0x21, kBag);
    CItem* pouch = Ground(kItem | 0x22, kBag);
    ASSERT_TRUE(CMobile::Equip(backpack, g_player, 21));
    ASSERT_TRUE(CMobile::Equip(pouch, g_player, 12));
    // The backpack is still empty, and this lookup does not turn to any other container.
    EXPECT_EQ(FindBandageInBackpack(), nullptr);
    CItem* inPouch = Ground(kItem | 0x31, kBandageGraphic);
    AddToContainer(inPouch, pouch, 10, 10, 0);
    // GetBandage searches wider than FindBandageInBackpack: the pouch is tried once the backpack
    // has yielded nothing.
    EXPECT_EQ(GetBandage(), inPouch) << "the pouch on layer 12 when the backpack has none";
    CItem* inPack = Ground(kItem | 0x32, kBandageGraphic);
    AddToContainer(inPack, backpack, 10, 10, 0);
    EXPECT_EQ(FindBandageInBackpack(), inPack);
    EXPECT_TRUE(IsBandage(*inPack));
    WorldTest::PacketCatcher sent;
    // Using the bandage makes it the last used one, which then wins over the one in the backpack.
    // The catcher above takes the request this sends.
    UseObject(inPouch);
    EXPECT_EQ(GetBandage(), inPouch) << "the last used while it exists";
    // After the release the remembered serial no longer leads to an object, so the search falls
    // back to the backpack.
    inPouch->Release();
    EXPECT_EQ(GetBandage(), inPack);
}

TEST(Figurines, TableAgainstTheBodyList) {
    EXPECT_EQ(CountFigurineBodies(), 376u);
    // The answer is 0 for a body without a figurine, and also for -1 and 900. Gaps occur within a
    // run: 104 and 106 have one, 105 has none.
    const std::pair<int32_t, uint16_t> cases[] = {
        {0, 0},      {1, 8415},   {9, 9604},   {10, 9604},  {12, 8406},  {32, 0},     {46, 8406},
        {49, 8406},  {59, 8406},  {61, 8406},  {103, 8406}, {104, 8406}, {105, 0},    {106, 8406},
        {180, 8406}, {145, 0},    {169, 10268}, {256, 11650}, {334, 17043}, {739, 17065}, {742, 17064},
        {743, 17064}, {831, 16944}, {832, 16943}, {833, 0},   {900, 0},    {-1, 0},
    };
    for (const auto& [body, graphic] : cases) EXPECT_EQ(GetBodyFigurine(body), graphic) << "body " << body;
}

// Follows previewNext from the head, so index 0 is the ghost built last.
std::vector<CPreviewObj*> Ghosts() {
    std::vector<CPreviewObj*> ghosts;
    for (CPreviewObj* ghost = PreviewListHead; ghost != nullptr; ghost = ghost->previewNext) ghosts.push_back(ghost);
    return ghosts;
}

TEST_F(ObjectNames, ObjectListPreviewBuildsGhostsAroundThePoint) {
    // A multi without components begins nothing.
    EXPECT_FALSE(BeginMultiPlacementPreview(0x13EC, 0, 0, 0, 5));
    EXPECT_EQ(GetPreviewDefinition(), nullptr);

    // Each object gives graphic, hue and its own x, y and z; the last three arguments are the
    // point they are measured from. The first object is therefore offset by 5, 7 and 0, the second
    // by 0, 0 and 5.
    BeginObjectListPlacementPreview({{0x0B4F, 33, 105, 207, 10}, {0x0B50, 34, 100, 200, 15}}, 100, 200, 10);
    ASSERT_NE(GetPreviewDefinition(), nullptr);
    EXPECT_EQ(GetPreviewDefinition()->tag, "objlist");
    // No ghosts have been placed yet; building them replaces the -1 with the x of the chosen
    // point.
    EXPECT_EQ(GetPreviewState().lastX, -1);
    // Read before building, since the ghosts could otherwise raise the top they are measured from.
    const int32_t top = GetTopZAt(1002, 1001);  // before the ghosts stand there
    BuildPreviewGhosts(1002, 1001);
    std::vector<CPreviewObj*> ghosts = Ghosts();
    ASSERT_EQ(ghosts.size(), 2u);
    // The newest ghost heads the list.
    EXPECT_EQ(ghosts[1]->graphic, 0x0B4F);
    // 1002 + 5 = 1007 and 1001 + 7 = 1008, with the z offset added to the ground's top instead of
    // to the listed z of 10.
    EXPECT_EQ(ghosts[1]->x, 1007);
    EXPECT_EQ(ghosts[1]->y, 1008);
    EXPECT_EQ(ghosts[1]->z, top);
    EXPECT_EQ(ghosts[1]->drawHue, 33);
    EXPECT_EQ(ghosts[1]->ghostByte, 1);
    EXPECT_EQ(ghosts[0]->x, 1002);
    EXPECT_EQ(ghosts[0]->z, top + 5);
    EXPECT_EQ(GetPreviewState().lastX, 1002);

    SetPreviewHue(40);
    // The new hue goes into the definition's components, replacing the 34 given at the start, so
    // ghosts built later take it as well.
    EXPECT_EQ(GetPreviewDefinition()->components[1].hue, 40);
    // Clearing removes only the ghosts. The definition remains until the refresh below ends it.
    ClearPlacementPreview();
    EXPECT_TRUE(Ghosts().empty());

    // The first refresh after a beginning ends the definition; without one it answers false.
    EXPECT_FALSE(RefreshPlacementPreview());
    EXPECT_FALSE(HasPlacementPreviewDefinition());
    EXPECT_FALSE(RefreshPlacementPreview());
}

TEST_F(ObjectNames, StartUpMakesThePreviewAnew) {
    BeginObjectListPlacementPreview({{0x0B4F, 33, 105, 207, 10}}, 100, 200, 10);
    BuildPreviewGhosts(1002, 1001);
    ClearPlacementPreview();
    // The position survives ClearPlacementPreview, so the -1 seen after CreatePlacementPreview can
    // only come from that call.
    ASSERT_EQ(GetPreviewState().lastX, 1002);
    CreatePlacementPreview();
    EXPECT_EQ(GetPreviewDefinition(), nullptr);
    EXPECT_EQ(GetPreviewState().lastX, -1);
    EXPECT_FALSE(GetPreviewState().active);
    EXPECT_FALSE(RefreshPlacementPreview()) << "nothing was begun";
}

}  // namespace
