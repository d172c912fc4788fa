// Scenes built from arbitrary bytes by the world-entry operations, drawn into a headless view and picked.
#include "world_draw_harness.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "assets/legacy/allocation.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "frame/boundary_wiring.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/render_options.h"
#include "support/index_file_writer.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"
#include "support/test_support.h"
#include "world/cell_grid.h"
#include "world/corpse.h"
#include "world/cut_away.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/picking.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/world_boundary.h"
#include "world/world_objects.h"
#include "world/world_options.h"
#include "world/world_view.h"
#include "world_fuzz_harness.h"
#include "fuzz_input.h"

namespace Fuzz {

namespace {

constexpr int kViewWidth = 640;
constexpr int kViewHeight = 480;
constexpr int32_t kCentre = 1000;
constexpr uint16_t kMountItem = 16034;

// Low byte first: 0x1234 is appended as 34 12. Higher bits are dropped, so callers may pass a sum
// or a negative number cast to unsigned.
void Put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

/// An item art record: a solid rectangle with a transparent hole in its middle row.
std::string ItemArt(int width, int height, uint16_t colour) {
    std::string runs;
    std::vector<uint32_t> starts;
    for (int y = 0; y < height; ++y) {
        // Row starts count 16-bit units from the end of the start table, not bytes from the start
        // of the record; hence the division by two and the separate `runs` buffer, joined on last.
        starts.push_back(static_cast<uint32_t>(runs.size() / 2));
        if (y == height / 2) {
            // Runs are pairs of skip and length followed by the pixels. With width 12 this row is
            // skip 0, 4 pixels, skip 4, 1 pixel: columns 0-3 and 8 are solid, the rest are holes a
            // pick can fall through.
            Put16(runs, 0);
            Put16(runs, static_cast<uint32_t>(width / 3));
            for (int x = 0; x < width / 3; ++x)
                Put16(runs, colour);
            Put16(runs, static_cast<uint32_t>(width / 3));
            Put16(runs, 1);
            Put16(runs, colour);
        } else {
            Put16(runs, 0);
            Put16(runs, static_cast<uint32_t>(width));
            for (int x = 0; x < width; ++x)
                Put16(runs, static_cast<uint32_t>(colour + x % 3));
        }
        // A pair of zeros closes the row; without it a reader would run on into the next row's
        // pairs.
        Put16(runs, 0);
        Put16(runs, 0);
    }
    std::string out;
    Put32(out, 0);
    Put16(out, static_cast<uint32_t>(width));
    Put16(out, static_cast<uint32_t>(height));
    for (uint32_t start : starts)
        Put16(out, start);
    return out + runs;
}

/// An animation record of `frames` frames, each width x height anchored at (centreX, centreY).
std::string Animation(int frames, int width, int height, int centreX, int centreY) {
    std::string out;
    // Palette of 256 colours, 512 bytes. Entry 8 is 0x0421, one step in each five-bit component;
    // entry 248 reaches 0x7FFF, and the mask wraps the few entries after it back to dark colours.
    for (int i = 0; i < 256; ++i)
        Put16(out, static_cast<uint32_t>(i * 0x0421 / 8) & 0x7FFF);
    Put32(out, static_cast<uint32_t>(frames));
    const size_t table = out.size();
    // Space for the frame offsets is reserved first, since each offset is known only when its
    // frame is about to be written; the loop patches them in place.
    out.resize(table + 4u * static_cast<size_t>(frames), '\0');
    for (int frame = 0; frame < frames; ++frame) {
        // Offsets count from the end of the 512-byte palette. With a single frame the count and
        // table take 8 bytes, so its offset is 8.
        const uint32_t offset = static_cast<uint32_t>(out.size() - 512);
        for (int i = 0; i < 4; ++i)
            out[table + 4u * frame + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        Put16(out, static_cast<uint32_t>(centreX) & 0xFFFF);
        Put16(out, static_cast<uint32_t>(centreY) & 0xFFFF);
        Put16(out, static_cast<uint32_t>(width));
        Put16(out, static_cast<uint32_t>(height));
        for (int y = 0; y < height; ++y) {
            // Run header: length in the low 12 bits, then the row and column relative to the
            // anchor, as signed 10-bit numbers. For height 60 and centreY 4 the first row is -64,
            // stored as 960. Sizes must stay small enough for both to fit in ten bits.
            Put32(out, static_cast<uint32_t>(width) |
                           (static_cast<uint32_t>(y - height - centreY) & 0x3FF) << 12 |
                           (static_cast<uint32_t>(-centreX) & 0x3FF) << 22);
            for (int x = 0; x < width; ++x)
                out += static_cast<char>(1 + (x + y + frame) % 200);
        }
        // End mark of the frame, in the place where the next run header would stand.
        Put32(out, 0x7FFF7FFF);
    }
    return out;
}

/// The install: item arts 0x10-0x17, 3616, 3821-3823, 6941 and 0x2127 (the censored picture), a land art;
/// animation groups of bodies 10-14, 200-203, 400 and 410-411 (worn) in the actions a scene meets.
void WriteDrawInstall() {
    std::vector<TestSupport::KzpEntry> art;
    char name[kPackedNameSize];
    const auto addArt = [&](int record, std::string bytes) {
        BuildPackedRecordName(kArtRow, record, name);
        art.push_back({name, std::move(bytes)});
    };
    addArt(3, std::string(2048, '\x11'));
    // Item records lie 0x4000 above their graphic number, land records at the number itself. Sizes
    // grow with the graphic (0x10 is 26 by 52, 0x17 is 33 by 66), so neighbouring pictures differ
    // in outline.
    for (int graphic = 0x10; graphic < 0x18; ++graphic)
        addArt(0x4000 + graphic,
               ItemArt(10 + graphic, 20 + 2 * graphic, static_cast<uint16_t>(graphic * 0x0843)));
    for (int graphic : {3616, 3821, 3822, 3823, 6941, 0x2127})
        addArt(0x4000 + graphic, ItemArt(12, 8, static_cast<uint16_t>(graphic)));

    TestSupport::IndexFileWriter anim;
    // Writes five columns per action, each one pixel wider than the last, with 1 + action % 6
    // frames: action 4 has five, action 12 has one. The record number is first + action * 5 +
    // column.
    const auto groups = [&](int64_t first, std::initializer_list<int> actions, int size, int centreY) {
        for (int action : actions)
            for (int column = 0; column < 5; ++column)
                anim.Add(static_cast<int32_t>(first + action * 5 + column),
                         Animation(1 + action % 6, size + column, size * 2, size / 2, centreY));
    };
    for (int body : {10, 11, 12, 13, 14})
        groups(int64_t{body} * 110, {0, 1, 2, 3, 4, 8}, 20 + body, body % 2 ? -10 : 0);
    // Bodies here are 65 records apart, and action 12 ends at 12 * 5 + 4 = 64, the last slot
    // before the next body. A higher action would write into that body's records.
    for (int body : {200, 201, 202, 203})
        groups(22000 + int64_t{body - 200} * 65, {0, 1, 2, 5, 8, 12}, 30, 4);
    for (int body : {400, 410, 411})
        groups(35000 + int64_t{body - 400} * 175, {0, 1, 2, 4, 21, 22, 23, 25}, 24, 0);

    std::map<std::string, std::string> files;
    files[GetDataFileDesc(kArtRow)->fileName] = TestSupport::BuildKzp(art);
    files[GetDataFileDesc(3)->fileName] = anim.IndexBytes();
    files[GetDataFileDesc(4)->fileName] = anim.DataBytes();
    files["mobtypes.txt"] = kDrawBodyTypes;
    if (!TestSupport::WriteMinimalInstall(".", files)) std::abort();
}

/// Tile data of the scene's graphics: the drawing modes, piles, roofs, foliage, hidden, worn layers.
void FillDrawTileData() {
    FillTileData();
    const struct {
        uint16_t graphic;
        uint64_t flags;
        uint8_t layer;
        uint16_t animation;
    } tiles[] = {
        {0x10, 0, 0, 0},
        {0x11, kTileFlagTranslucent, 0, 0},
        {0x12, kTileFlagFoliage | kTileFlagTranslucent, 0, 0},
        {0x13, kTileFlagPartialHue, 5, 410},
        {0x14, kTileFlagStackable, 13, 411},
        {0x15, kTileFlagRoof, 20, 410},
        {0x16, kTileFlagHiddenTile, 22, 411},
        {0x17, kTileFlagSurface | kTileFlagRoof, 11, 0},
    };
    for (const auto& tile : tiles) {
        // The record's flags are assigned, not added, so the pattern FillTileData gave these
        // graphics is gone. Graphic 0x17 then holds surface and roof together, which
        // RunWorldDrawInput takes as the sign that this table is in place.
        StaticTileRecord& record = *EditStaticTileRecord(tile.graphic);
        record.flags = tile.flags;
        record.layer = tile.layer;
        record.animation = tile.animation;
        record.height = 5;
    }
}

// What the seams answer, set by the input.
uint32_t g_hover = 0;  // the serial under the mouse
// Serials rather than pointers: the object may be released by a later operation while it is still
// marked, targeted or hovered.
uint32_t g_marked = 0;
uint32_t g_target = 0;
bool g_targeting = false;
uint8_t g_circleEvery = 0;

void StandInDrawingCalls() {
    GetWorldBoundary().mountItemToBody.StandIn(
        [](uint16_t graphic) -> int32_t { return graphic == kMountItem ? 203 : 0; });
    GetWorldBoundary().getMountAnimEntry.StandIn([](uint16_t graphic, MountRow* entry) {
        if (graphic != kMountItem) return false;
        *entry = MountRow{200, 10, 40, 40};
        return true;
    });
    GetWorldBoundary().hoverObject.StandIn([]() -> const CDrawItem* { return FindObjBySerial(g_hover); });
    GetWorldBoundary().hoverMobile.StandIn([]() -> const CMobile* {
        const CItem* object = FindObjBySerial(g_hover);
        return object != nullptr && object->IsMobile() ? static_cast<const CMobile*>(object) : nullptr;
    });
    GetWorldBoundary().isMarkedSerial.StandIn(
        [](uint32_t serial) { return serial != 0 && serial == g_marked; });
    GetWorldBoundary().currentTargetSerial.StandIn([] { return g_target; });
    GetWorldBoundary().isTargeting.StandIn([] { return g_targeting; });
    GetWorldBoundary().isInTransparencyCircle.StandIn([](const CObj& object) {
        return g_circleEvery != 0 && (object.x + object.y) % g_circleEvery == 0;
    });
}

// Choices 0-13 take a graphic from the list; from 14 up the raw number passes through unbounded,
// including graphics with no art in the install.
uint16_t Graphic(uint8_t choice, uint16_t raw) {
    static constexpr uint16_t kGraphics[] = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16,
                                             0x17, 3616, 3821, 6941, 4650, 1,    0x2006};
    return choice < std::size(kGraphics) ? kGraphics[choice] : raw;
}

uint16_t Body(uint8_t choice, uint16_t raw) {
    // The list mixes bodies with animation records and bodies without: 401 has a type line but no
    // records, 402 and 403 have neither.
    static constexpr uint16_t kBodies[] = {10, 11, 12, 13, 14, 200, 201, 202, 203, 400, 401, 402, 403};
    return choice < std::size(kBodies) ? kBodies[choice] : static_cast<uint16_t>(raw % 2100);
}

/// A graphic or a body: a choice byte, then a raw number used when the choice is past the list.
uint16_t ReadGraphic(FuzzInput& in) {
    // Two statements, because the order in which call arguments are evaluated is unspecified. All
    // three bytes are taken even when the raw number goes unused, so changing the choice does not
    // shift the operands after it.
    const uint8_t choice = in.U8();
    const uint16_t raw = in.U16();
    return Graphic(choice, raw);
}
uint16_t ReadBody(FuzzInput& in) {
    const uint8_t choice = in.U8();
    const uint16_t raw = in.U16();
    return Body(choice, raw);
}

// Maps a byte to one of a few serials: 3 gives mobile 0x103, 11 gives item 0x40000003, 15 gives
// the player. Item 0x40000007 can be made by the item operation but is out of reach here, since
// its byte means the player.
uint32_t Serial(uint8_t b) {
    if (b % 16 == 15) return g_player != nullptr ? g_player->serial : 1;
    return (b & 8) != 0 ? 0x40000000u | (b % 8) : 0x100u + (b % 8);
}

CMobile* MobileOf(uint8_t b) {
    CItem* object = FindObjBySerial(Serial(b));
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

void PickAt(FuzzInput& in) {
    const auto x = static_cast<int16_t>(in.U16());
    const auto y = static_cast<int16_t>(in.U16());
    // The remainder keeps the sign, so x runs from -689 to 689 and y from -529 to 529: points left
    // of, above and slightly beyond the view are tried too.
    const int32_t vx = x % (kViewWidth + 50);
    const int32_t vy = y % (kViewHeight + 50);
    const uint8_t flags = in.U8();
    CDrawItem* picked = PickDrawItemAtScreenPoint(vx, vy, (flags & 1) != 0, (flags & 2) != 0);
    // Whatever is picked is a map tile or a live object of the scene.
    if (picked != nullptr && !picked->IsMapTile() && !IsValidObject(picked)) std::abort();
    FindMapTileNearestScreenPoint(vx, vy);
    // The flag byte serves a second time as a cell offset, -8 to 7 in x and -15 to 15 in y. The
    // results of this call and the one before are dropped; the calls merely have to survive.
    TopItemOfCell(kCentre + static_cast<int8_t>(flags) / 16, kCentre + static_cast<int8_t>(flags) % 16);
}

void Frame() {
    InvalidateWorldView();
    DrawWorldDirtyRects();
}

}  // namespace

// Plays one input from start to teardown. It relies on state kept between calls: the opened
// install, the tile tables and the land.
void RunWorldDrawInput(const uint8_t* data, size_t size) {
    static bool ready = false;
    if (!ready) {
        // The order matters: files must exist before the data file table opens them, and the body
        // type table is loaded from the same folder.
        WriteDrawInstall();
        InitDataFileTable();
        OpenDataFiles();
        if (!GetMobileTypeTable().Load()) std::abort();
        SetScreenSize(kViewWidth, kViewHeight);
        GameViewPos = GameViewPoint{0, 0};
        SetGameViewSize(kViewWidth, kViewHeight);
        InitWorldDrawGlobals();
        ready = true;
    }
    WireWorldPass();
    // The scenes never change the tile data, and every scene stands at one place: the tables are filled
    // once and the land stays in the grid from one input to the next.
    const StaticTileRecord* roofSurface = EditStaticTileRecord(0x17);
    if (!IsTileDataFilled() || roofSurface == nullptr || roofSurface->flags != (kTileFlagSurface | kTileFlagRoof))
        FillDrawTileData();
    // Makes the player, so it must precede the uses of g_player below. The land is reused if the
    // last run ended at this place with its objects released; otherwise the world is torn down and
    // built anew.
    StartWorldAgain(0, kCentre, kCentre);
    ResetCutAwayState();
    g_hover = g_marked = g_target = 0;
    g_targeting = false;
    g_circleEvery = 0;
    StandInDrawingCalls();
    const bool saved[] = {OmitBlood, CensorBlood, CensorFlesh, UseCircleTrans, ColorOutOfRange};
    // Puts the player's cell in the middle of the view: x - y is zero, and y comes to 2000 * 22 -
    // 240 = 43760.
    ViewCorner = WorldPoint{(FacetExtent + kCentre - kCentre) * 22 - kViewWidth / 2,
                            (kCentre + kCentre) * 22 - kViewHeight / 2};
    g_player->graphic = 400;
    g_player->Place();

    FuzzInput in(data, size);
    int frames = 0;
    // At most 200 operations, which bounds the time a long input can take.
    for (int calls = 0; !in.Done() && calls < 200; ++calls) {
        const uint8_t op = in.U8();
        switch (op % 8) {
            case 0: {  // an item
                // Eight serials in all, so repeated operations update an existing item as often as
                // they make one. Dividing the signed offsets by 16 keeps it within -8 to 7 cells
                // of the player.
                const uint32_t serial = 0x40000000u | (in.U8() % 8);
                const uint16_t graphic = ReadGraphic(in);
                const auto dx = static_cast<int8_t>(in.U8());
                const auto dy = static_cast<int8_t>(in.U8());
                const auto z = static_cast<int8_t>(in.U8());
                const uint16_t hue = in.U16();
                const uint16_t amount = in.U16();
                const uint8_t status = in.U8();
                const uint8_t increment = in.U8() % 4;
                const uint8_t direction = in.U8();
                UpdateWorldObject(serial, graphic, increment, amount, kCentre + dx / 16, kCentre + dy / 16, z,
                                  direction, hue, status, 0, 3, 0);
                break;
            }
            case 1: {  // a mobile
                const uint32_t serial = 0x100u + in.U8() % 8;
                const uint16_t body = ReadBody(in);
                const auto dx = static_cast<int8_t>(in.U8());
                const auto dy = static_cast<int8_t>(in.U8());
                const uint8_t direction = in.U8();
                const uint16_t hue = in.U16();
                const uint8_t status = in.U8();
                const auto z = static_cast<int8_t>(in.U8());
                CItem* object = UpdateWorldObject(serial, body, 0, 0, kCentre + dx / 16, kCentre + dy / 16, z,
                                                  direction, hue, status, 0, 0, 0);
                if (object != nullptr && object->IsMobile()) {
                    CMobile* mobile = static_cast<CMobile*>(object);
                    // These four bytes are read only if a mobile came back; otherwise they become
                    // the next operations.
                    mobile->notoriety = static_cast<int8_t>(in.U8());
                    mobile->standing = in.U8() % 2;
                    mobile->running = in.U8() % 2;
                    mobile->animationFrame = in.U8();
                    // Placed again, because the fields were changed after the update had already
                    // filed the mobile.
                    mobile->Place();
                }
                break;
            }
            case 2: {  // a worn item
                CMobile* wearer = MobileOf(in.U8());
                const int32_t layer = in.U8() % 32;
                const uint8_t choice = in.U8();
                const uint16_t raw = in.U16();
                // A quarter of the choices are the mount; the others index the list by choice / 4,
                // so 5 gives 0x11 and 57 gives the raw number.
                const uint16_t graphic = choice % 4 == 0 ? kMountItem : Graphic(choice / 4, raw);
                const uint16_t hue = in.U16();
                const uint8_t itemSerial = in.U8();
                // Checked after all operands are read, so a refused operation uses as many bytes
                // as an accepted one.
                if (wearer == nullptr || layer >= CMobile::kLayerCount) break;
                CItem* item = CreateWornItem(0x40000100u | itemSerial % 16, graphic, 0);
                if (item == nullptr) break;
                item->hue = item->drawHue = hue;
                if (!CMobile::Equip(item, wearer, layer)) {
                    // A refused item has no wearer, so it is released here instead of lingering
                    // until the end of the run.
                    item->Release();
                    break;
                }
                wearer->Place();
                break;
            }
            case 3: {  // a corpse and an item on one of its layers
                const uint16_t body = ReadBody(in);
                const auto dx = static_cast<int8_t>(in.U8());
                const uint8_t direction = in.U8();
                const uint8_t corpseSerial = in.U8();
                const uint16_t hue = in.U16();
                const uint8_t layer = in.U8();
                const uint16_t graphic = ReadGraphic(in);
                CItem* corpse =
                    UpdateWorldObject(0x40000200u | corpseSerial % 4, 0x2006, 0, body, kCentre + dx / 16,
                                      kCentre + 1, 0, direction, hue, 0, 0, 3, 0);
                if (corpse == nullptr || !corpse->IsCorpse()) break;
                CItem* inside =
                    AddObjectToContainer(0x40000300u | layer % 8, graphic, 0, 1, 0, 0, corpse->serial, 0);
                // The layer is a raw byte, so the bound is what keeps this write inside the slot
                // array. The slot holds a serial, not a pointer.
                if (inside != nullptr && layer < CCorpse::kEquipmentSlots)
                    static_cast<CCorpse*>(corpse)->equipment[layer] = inside->serial;
                corpse->Place();
                break;
            }
            case 4: {  // the switches
                const uint8_t bits = in.U8();
                OmitBlood = (bits & 1) != 0;
                CensorBlood = (bits & 2) != 0;
                CensorFlesh = (bits & 4) != 0;
                UseCircleTrans = (bits & 8) != 0;
                ColorOutOfRange = (bits & 16) != 0;
                // Body 402 has no type line and no animation records in this install.
                g_player->graphic = (bits & 32) != 0 ? 402 : 400;
                // 1 puts every object in the circle, 2 a chequerboard of cells, 3 every third
                // diagonal.
                g_circleEvery = in.U8() % 4;
                g_targeting = (bits & 64) != 0;
                g_marked = Serial(in.U8());
                const uint8_t target = in.U8();
                g_target = Serial(target);
                g_hover = Serial(in.U8());
                if ((bits & 128) != 0) {
                    UpdateRoofHeight();
                    UpdateLevelCut();
                }
                break;
            }
            case 5:
                PickAt(in);
                break;
            case 6: {  // a release: never the player
                CItem* object = FindObjBySerial(Serial(in.U8()));
                // The player must outlive the loop: the switch operation writes through g_player
                // without a check.
                if (object != nullptr && object != g_player) object->Release();
                break;
            }
            default:
                if (frames++ < 3) Frame();  // frames are costly: a few per input
                break;
        }
    }
    Frame();
    // A grid of 42 points, 7 across and 6 down, so that each scene is picked even if its input
    // held no pick.
    for (int32_t vy = 20; vy < kViewHeight; vy += 90)
        for (int32_t vx = 20; vx < kViewWidth; vx += 90)
            PickDrawItemAtScreenPoint(vx, vy, vy % 2 != 0, false);
    g_hover = 0;
    GetWorldBoundary().Reset();
    // Same order as in `saved`; an option added there needs its line here.
    OmitBlood = saved[0];
    CensorBlood = saved[1];
    CensorFlesh = saved[2];
    UseCircleTrans = saved[3];
    ColorOutOfRange = saved[4];
    // Releases the player and the objects but leaves the land for the next StartWorldAgain; if an
    // object cannot be released, it falls back to a full teardown.
    EndWorldKeepingLand();
    ResetCutAwayState();
}

}  // namespace Fuzz
