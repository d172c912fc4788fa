// CObj: placing and removing world objects, their tile-data answers, art, and the shared hue and art rules.
#include "world/world_object.h"

#include <cstdlib>

#include "assets/legacy/data_files.h"
#include "render/art.h"
#include "render/frame_drawing.h"
#include "world/cell_grid.h"
#include "world/container.h"
#include "world/graphic_classes.h"
#include "world/item.h"
#include "world/object_draw.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"

namespace {

constexpr uint16_t kHueNumberMask = 0x3FFF;
constexpr uint16_t kHueModifierA = 0x4000;
constexpr uint16_t kHueModifierB = 0x8000;
// The bound is exclusive: 2999 is the last hue number that NormalizeHue keeps, and 3000 already
// becomes 1.
constexpr uint16_t kHueCount = 3000;
/// An alias target names item art; the art graphic is its number without the item-art base.
constexpr uint32_t kArtGraphicMask = 0x3FFF;
constexpr uint32_t kItemArtBase = 0x4000;
constexpr int32_t kLastArtGraphic = 65500;
constexpr int32_t kPlayerRaceWithAnimatedNoDraw = 3;

/// Winter keeps these foliage graphics: the season changes nothing about them.
bool IsWinterProofFoliage(int32_t graphic) {
    struct Range {
        int32_t first;
        int32_t last;
    };
    // Both ends of a range belong to it, so 12578 and 12580 are kept while 12581 is not; a single
    // graphic is written as a range with equal ends.
    static constexpr Range kRanges[] = {
        {1, 1},         {12578, 12580}, {15935, 16108}, {19129, 19187}, {23720, 23935}, {25256, 25471},
        {30150, 30193}, {30650, 30693}, {31150, 31193}, {31650, 31693}, {31840, 31883}, {32040, 32083},
        {32240, 32283}, {32440, 32483}, {32640, 32683}, {32840, 32882}, {33040, 33083}, {33240, 33283},
        {33525, 33602}, {33827, 33904}, {34129, 34206}, {34432, 34509}, {34733, 34810}, {35640, 35717},
        {35949, 36007}, {36256, 36309}, {36554, 36611}, {36854, 36911}, {37465, 37648}, {38198, 38380},
        {38995, 39140}, {39153, 39211},
    };
    for (const Range& range : kRanges)
        if (graphic >= range.first && graphic <= range.last) return true;
    return false;
}

}  // namespace

// Splits the hue into its 14-bit number and the two modifier bits, then joins them again. For
// example, 0x8BB8 is number 3000 with bit 15 and gives 0x8001, while 0xC000 has number 0 and gives
// 0x8000, losing bit 14. Normalising a result again leaves it unchanged.
uint16_t NormalizeHue(uint16_t hue) {
    const uint16_t number = hue & kHueNumberMask;
    const uint16_t modifiers = hue & (kHueModifierA | kHueModifierB);
    if (number == 0) return hue & kHueModifierB;
    if (number < kHueCount) return number | modifiers;
    return 1 | modifiers;
}

uint16_t RemapArtGraphic(uint16_t graphic) {
    uint32_t target = 0;
    // The sum is computed in 32 bits, so a high graphic does not wrap around before the lookup.
    if (LookupArtAlias(graphic + kItemArtBase, &target))
        return static_cast<uint16_t>(target & kArtGraphicMask);
    return graphic;
}

uint16_t ComputeDrawHue(uint16_t graphic, uint16_t normalisedHue) {
    uint32_t target = 0;
    // Only a hue of exactly 0 takes the alias hue. A normalised hue of 0x8000 also has number 0,
    // but its modifier bit makes it nonzero, so it is returned as it is.
    if (normalisedHue == 0 && LookupArtAlias(graphic + kItemArtBase, &target))
        return LookupArtAliasHue(graphic + kItemArtBase);
    return normalisedHue;
}

const uint8_t* GetArtFor(const CObj& object, int32_t graphic) {
    if (graphic > kLastArtGraphic) return nullptr;
    int32_t artGraphic = graphic + object.increment;
    // The coin picture replaces the sum above, so the increment has no effect on coins: graphic
    // 3821 with amount 5 shows 3822, and with amount 6 it shows 3823.
    if (object.IsCoin()) artGraphic = graphic + (object.amount < 2 ? 0 : object.amount > 5 ? 2 : 1);
    // The increment is signed and can push the sum out of range at either end: graphic 3 with
    // increment -5 gives -2, and 65500 with 127 gives 65627.
    if (artGraphic < 0 || artGraphic > 0xFFFF) return nullptr;
    return GetArtImage(static_cast<int>(artGraphic + kItemArtBase));
}

const uint8_t* GetShownArt(const CObj& object) {
    if (CensorFlesh && object.IsGoreGraphic()) return GetItemArtImage(kCensoredFleshGraphic);
    return GetArtFor(object, object.artGraphic);
}

// The fixed graphics are tested before the tile data, so their answer is Never whatever their
// flags say. The player plays no part here, which lets the rule be kept with the object and
// settled per draw by IsNoDrawUnder.
NoDrawRule GetNoDrawRule(int32_t graphic) {
    switch (graphic) {
        case 1:
        case 8636:
        case 16168:
        case 25555:
        case 40524:
        case 40548:
        case 40549:
        case 40573:
            return NoDrawRule::Never;
        default:
            break;
    }
    if ((graphic >= 8600 && graphic <= 8612) || (graphic >= 41470 && graphic <= 41473) ||
        (graphic >= 42337 && graphic <= 42340)) {
        return NoDrawRule::Never;
    }
    const uint64_t flags = GetItemTileDataFlags(static_cast<uint32_t>(graphic));
    if ((flags & kTileFlagNoDraw) == 0) return NoDrawRule::Drawn;
    return (flags & kTileFlagAnimated) != 0 ? NoDrawRule::OnlyForAnimatingRace : NoDrawRule::Never;
}

bool IsNoDrawUnder(NoDrawRule rule) {
    if (rule != NoDrawRule::OnlyForAnimatingRace) return rule == NoDrawRule::Never;
    // With no player the race counts as 0, so the animated no-draw graphics stay hidden until a
    // player of race 3 exists.
    const int32_t race = g_player != nullptr ? g_player->race : 0;
    return race != kPlayerRaceWithAnimatedNoDraw;
}

bool IsNoDrawGraphic(int32_t graphic) { return IsNoDrawUnder(GetNoDrawRule(graphic)); }

bool IsLightGraphic(int32_t graphic) {
    return (graphic >= 14612 && graphic <= 14633) || (graphic >= 15874 && graphic <= 15883);
}

uint32_t GetObjTileGraphic(const CDrawItem& item) {
    return static_cast<uint32_t>(static_cast<const CObj&>(item).TileGraphic());
}

bool IsThinMultiComponent(const CDrawItem& item) {
    const CObj& object = static_cast<const CObj&>(item);
    return object.HasObjFlag1() && GetStaticTileRecord(object.TileGraphic()).height <= 1;
}

int32_t GetContainerCellOffset(const CDrawItem& item) {
    return static_cast<const CContainer&>(item).cellOffset;
}

uint32_t GetDrawItemSerial(const CDrawItem& item) {
    // Objects with a serial are the dynamic ones; statics and ghosts have none.
    if (!item.IsObj() || !item.IsDynamic()) return 0;
    // The cast relies on the test above: an object that answers IsDynamic with true must be a
    // CItem, because plain CObj answers false and has no serial.
    return static_cast<const CItem&>(item).serial;
}

CObj::CObj() = default;

CObj::~CObj() {
    // Heap objects leave every list here; pooled ones never get here.
    LeaveDrawLists();
    UnlinkGroundList(this);
    UnlinkComponentList(this);
}

// Links and membership flags are overwritten, not unlinked, so the object must already be out of
// every list or its neighbours would keep pointing at it. The fromPool mark is left alone, as
// Release depends on it.
void CObj::ResetObjFields() {
    graphic = artGraphic = 0;
    increment = 0;
    amount = hue = drawHue = 0;
    groundNext = groundPrev = lightNext = lightPrev = nullptr;
    foliageNext = foliagePrev = componentNext = componentPrev = nullptr;
    overheadTexts = nullptr;
    detached = 1;
    inLightList = inGroundList = inFoliageList = inComponentList = 0;
    direction = 0;
    objectFlags = 0;
    drawFlags = 0;
    extraDrawOffsetX = extraDrawOffsetY = 0;
    createdAsItem = 0;
    multiOwner = nullptr;
    foliageHidden = 0;
    kept = GraphicAnswers{};
    frameIndex = -1;
    holdFlag = 0;
    lastAdvanceTick = 0;
    framesAdvanced = 0;
    cyclesCompleted = 0;
    x = y = z = 0;
    screenRect = WorldRect{};
}

ArtImage CObj::GraphicAnswers::Art() const {
    ArtImage art(artData, artSize);
    // The constructor receives only the data and length, so the kept art id is filled in
    // separately.
    art.artId = artId;
    return art;
}

const CObj::GraphicAnswers& CObj::RefreshTileAnswers() const {
    // The stamp and the four object fields that TileAnswersHold compares are stored before any
    // answer. A nested GetTileFlags, such as the one in ShowsAsPile, then finds the answers
    // holding and returns them instead of entering this refresh again.
    kept.tileStamp = GetTileDataStamp();
    kept.graphic = graphic;
    kept.artGraphic = artGraphic;
    kept.increment = increment;
    kept.amount = amount;
    // KeptDrawAnswers compares this with 0 or 1, so -1 matches neither and forces the art to be
    // fetched again after any tile change.
    kept.censorFlesh = -1;
    const int32_t tileGraphic = TileGraphic();
    kept.tileFlags = GetStaticTileRecord(tileGraphic).flags;
    kept.artFlags = GetItemTileDataFlags(static_cast<uint32_t>(artGraphic + increment));
    // The no-draw rule follows the art graphic without the increment, unlike the tile flags above,
    // so stepping the animation does not change it.
    kept.noDraw = GetNoDrawRule(artGraphic);
    kept.listed = IsListedGraphicNumber(tileGraphic);
    kept.shortListed = IsShortListedGraphic(tileGraphic);
    kept.dynamic = IsDynamic();
    // Last: a class's own pile rule may ask for the tile flags, which hold by now.
    kept.pile = ShowsAsPile();
    return kept;
}

const CObj::GraphicAnswers& CObj::RefreshDrawAnswers() const {
    // This must come first: a tile refresh sets censorFlesh to -1 and would discard the art mark
    // if it ran after the art was stored.
    KeptTileAnswers();
    const ArtImage art(GetShownArt(*this));
    kept.artData = art.data;
    kept.artSize = static_cast<uint32_t>(art.size);
    kept.artId = art.artId;
    kept.artGeneration = GetDataRecordGeneration();
    kept.censorFlesh = CensorFlesh ? 1 : 0;
    return kept;
}

int32_t CObj::GetHeight() const { return GetStaticTileRecord(TileGraphic()).height; }

int32_t CObj::GetAnimId() const { return GetStaticTileRecord(TileGraphic()).animation; }

const uint8_t* CObj::GetArt() const {
    if (artGraphic > kLastArtGraphic) return nullptr;
    return GetArtFor(*this, artGraphic);
}

bool CObj::ShowsAsPile() const {
    return (GetTileFlags() & kTileFlagStackable) != 0 && !IsCoin() && amount > 1;
}

bool CObj::IsCoin() const { return IsCoinGraphic(graphic); }

uint64_t CObj::GetTileFlags() const { return KeptTileAnswers().tileFlags; }

// Looks up the plain graphic without the increment, so the flags the animation pass sees stay the
// same while it steps the frame offset; GetTileFlags would move on to another record.
uint64_t CObj::AnimGetTileFlags() const { return GetItemTileDataFlags(graphic); }

bool CObj::AnimIsValid() const { return IsValidObject(static_cast<const void*>(this)); }

// The half height is an integer division: at z 10 with height 5 a bridge tops out at 12, any other
// object at 15.
int32_t CObj::GetTopZ() const {
    const int32_t height = GetHeight();
    return z + ((GetTileFlags() & kTileFlagBridge) != 0 ? height / 2 : height);
}

const char* CObj::GetTileName() const {
    // Coins are not excluded here as they are in ShowsAsPile, so a stackable coin graphic with
    // amount 2 asks for the plural name.
    const bool plural = (GetTileFlags() & kTileFlagStackable) != 0 && amount > 1;
    return ::GetTileName(TileGraphic(), plural);
}

bool CObj::IsLightSource() const {
    return (GetTileFlags() & kTileFlagLightSource) != 0 || IsLightGraphic(graphic);
}

void CObj::ComputeScreenRect() {
    // Each sort row is 22 pixels and each z step lifts the object by 4: row 10 at z 5 gives 220 -
    // 20 = 200.
    const int32_t baseTop = sortRow * 22 - z * 4;
    const ArtImage art(GetShownArt(*this));
    if (!art.IsValid()) {
        // Without usable art the object still gets a 44 by 44 pixel rectangle, so later users of
        // the rectangle have a defined area.
        screenRect = WorldRect{sortColumn * 22, baseTop, sortColumn * 22 + 44, baseTop + 44};
        return;
    }
    // A moving multi's offset moves the picture with it.
    const bool pile = ShowsAsPile();
    const int32_t width = art.Width() + (pile ? 5 : 0);
    // The art hangs upward from its bottom edge. With baseTop 200, no offset and a 30 pixel high
    // picture, bottom is 243 and top 213, or 208 for a pile. A positive offset moves the rectangle
    // up and left.
    const int32_t bottom = baseTop - extraDrawOffsetY + 43;
    const int32_t top = bottom - art.Height() - (pile ? 5 : 0);
    const int32_t left = sortColumn * 22 - extraDrawOffsetX - width / 2;
    screenRect = WorldRect{left, top, left + width, bottom};
}

void CObj::Place() {
    // Taking the object out first makes a repeated call re-sort it under its new position instead
    // of inserting it twice.
    if (placed != 0) Unplace();
    if (!IsInWorld()) return;
    // The sort keys must be set before the insertion into the cell, and they depend on z and the
    // tile data, so a change to either needs another Place.
    SetSortKeys(ObjSortZ(z, GetTileFlags(), GetHeight()));
    InsertIntoCell(this, x, y);
}

void CObj::MoveTo(int32_t tileX, int32_t tileY, int32_t tileZ) {
    // An object held by a container leaves it first: its ground links are the container's chain.
    if (detached == 0 && !IsInWorld()) RemoveFromWorld();
    // 1. The ground list's tail, the position, the grid.
    LinkGroundList(this);
    x = static_cast<int16_t>(tileX);
    y = static_cast<int16_t>(tileY);
    z = static_cast<int16_t>(tileZ);
    // Place returns early while IsInWorld is false, so the object has to count as attached, with
    // its new position stored, before the call below.
    detached = 0;
    Place();
    const uint64_t flags = GetTileFlags();
    // 2. An animated item joins the animation list.
    if ((flags & kTileFlagAnimated) != 0) LinkAnimatedItem(this);
    // 3. Winter strips the foliage that does not stand the cold, unless the tree canopies option keeps it
    //    (the overview map keeps its canopies by the same option).
    if ((flags & kTileFlagFoliage) != 0) {
        // The object joins the foliage list even when winter then unplaces it; it stays attached
        // with its ground link and is only missing from the grid.
        LinkFoliageList(this);
        const WorldBoundary& boundary = GetWorldBoundary();
        const int32_t season = boundary.season();
        if ((season == 3 || season == 4) && !TreeCanopies && !IsWinterProofFoliage(graphic))
            Unplace();
    }
    // 4. A light source joins the light list and its area is lit again.
    if (IsLightSource() && inLightList == 0) {
        // An object already in the light list skips this step, so moving it with MoveTo alone does
        // not mark its area again.
        LinkLightList(this);
        AddLightDirtyRect(*this);
    }
    // 5. The player's own light.
    if (IsPlayer()) {
        const int32_t light = static_cast<const CItem*>(this)->personalLight;
        if (light != 0) {
            ChangePersonalLightLevel(light);
            RebuildRadar();
            InvalidateWorldView();
        }
    }
}

void CObj::MoveToInWorld(int32_t tileX, int32_t tileY, int32_t tileZ) {
    // Leaving first takes the object out of its draw lists as well, so MoveTo links it afresh and
    // a light source marks its new area.
    if (detached == 0) RemoveFromWorld();
    MoveTo(tileX, tileY, tileZ);
}

// Leaves the ground link and the detached mark untouched; RemoveFromWorld adds those two steps.
void CObj::LeaveDrawLists() {
    if (placed != 0) Unplace();
    UnlinkAnimatedItem(this);
    UnlinkLightList(this);
    UnlinkFoliageList(this);
}

void CObj::RemoveFromWorld() {
    LeaveDrawLists();
    UnlinkGroundList(this);
    detached = 1;
}

// The caller must not use the object afterwards. A heap object is unlinked by its destructor; a
// pooled one is not destroyed, so the unlinking is done here before it goes back.
void CObj::Release() {
    if (fromPool == 0) {
        delete this;
        return;
    }
    if (detached == 0) RemoveFromWorld();
    // Repeated for an object that was already detached and therefore skipped RemoveFromWorld; the
    // membership flags make a second unlinking harmless.
    UnlinkGroundList(this);
    UnlinkComponentList(this);
    GetWorldBoundary().destroyOverheadTexts(*this);
    overheadTexts = nullptr;
    ReturnStaticObj(this);
}

void CObj::GetRangePosition(int32_t& px, int32_t& py) const {
    px = x;
    py = y;
}

bool CObj::IsInRange(int32_t range, int32_t px, int32_t py) const {
    if (IsPlayer()) return true;
    int32_t ox = 0;
    int32_t oy = 0;
    GetRangePosition(ox, oy);
    // The test is a square, not a circle: with range 18 and radius 3 the reach is 21, and a point
    // 21 tiles away on both axes is still in range.
    const int32_t reach = range + GetRangeRadius();
    return std::abs(px - ox) <= reach && std::abs(py - oy) <= reach;
}

bool CObj::IsInUpdateRange() const {
    // Without a player the effective range serves every object, which also avoids reading the
    // range through a null player.
    const int32_t range =
        IsMobile() || g_player == nullptr ? GetEffectiveUpdateRange() : g_player->updateRange;
    return IsInRangeOfView(range);
}
