// Seated bodies: the seat under a mobile, the composition of its body and worn items, its draw, rectangle
// and hit test.
#include "world/seated_body.h"

#include <algorithm>
#include <cstring>

#include "assets/definitions/object_definition.h"
#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/data_files.h"
#include "assets/legacy/def_tables.h"
#include "assets/legacy/equip_conv.h"
#include "assets/legacy/mobile_frames.h"
#include "net/body_conversion.h"
#include "net/feature_flags.h"
#include "render/frame_drawing.h"
#include "render/layer_draw_order.h"
#include "render/seat_composite.h"
#include "world/animation_groups.h"
#include "world/cell_grid.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/mobile_draw.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walking.h"
#include "world/world_boundary.h"

namespace {

// Finds the seat under a mobile and builds the sitting figure from the first frame of its body and
// of each worn item. FindSeatUnder stores the seat's id in the one shared SeatComposite, and the
// facing, draw, rectangle and hit-test functions read it from there, so it must run first for the
// same mobile. Draw and hit test both go through ComposeSeated, which picks hues, reads frames and
// stacks them in layer order. The draw then puts the pixels out and may redraw part of the seat
// over the sitter, while the hit test reads one pixel back.
constexpr uint16_t kGreyHue = 995;
constexpr uint16_t kMarkedHue = 8;
constexpr uint16_t kHelpSelectedHue = 53;
constexpr uint16_t kMarkedHelpSelectedHue = 368;
constexpr uint16_t kPartialHueBit = 0x8000;
constexpr uint8_t kStatusHidden = 0x80;
constexpr int32_t kBackpackLayer = 21;
constexpr int32_t kArmsLayer = 19;
constexpr int32_t kInnerTorsoLayer = 13;
constexpr int32_t kShirtLayer = 5;
constexpr int32_t kCloakLayer = 20;
constexpr int32_t kRobeLayer = 22;
constexpr uint16_t kHairHidingRobe = 8270;
constexpr int32_t kFirstWornAnimation = 400;
constexpr int32_t kLastWornAnimation = 1999;
constexpr uint32_t kSeatFacingsOnlyWhenFlagged = 0x10;
constexpr int32_t kSeatedRecordBase = 35000;
// Each action takes five records, one per direction column, so 175 records hold 35 actions of a
// body.
constexpr int32_t kSeatedRecordsPerBody = 175;
constexpr int32_t kLastConvertedBody = 2048;

/// Seat graphics whose half is redrawn over the sitter 3 pixels past its middle, or never.
bool IsWideRedrawSeat(uint32_t graphic) { return graphic == 4634 || graphic == 4635; }
bool IsNeverRedrawnSeat(uint32_t graphic) {
    return graphic == 11749 || graphic == 11750 || (graphic >= 40023 && graphic <= 40034);
}

// Returns the body unchanged when it has no alias. A negative body skips the lookup, because the
// cast to unsigned would turn it into a huge id.
int32_t BodyThroughAlias(int32_t body) {
    uint32_t alias = 0;
    return body >= 0 && LookupBodyAlias(static_cast<uint32_t>(body), &alias) ? static_cast<int32_t>(alias) : body;
}

/// The animation id of a worn item (tile data of its displayed graphic); 0 for an empty slot.
int32_t AnimationOn(const CMobile& mobile, int32_t layer) {
    const CItem* item = mobile.GetEquipment(layer);
    return item != nullptr ? item->GetAnimId() : 0;
}

/// Frame 0 of a seated record, copied: absent record, a record without frames, or a missing frame 0.
enum class SeatedFrame { Present, NoRecord, NoFrames, NoFrame };
// Reads in two steps, frame count first and then frame 0, so that the callers can tell the
// failures apart. A missing frame 0 collapses the figure's rectangle to its anchor, while the draw
// and the hit test leave the rectangle alone for the other two.
SeatedFrame ReadSeatedFrame(int32_t body, int32_t direction, AnimFrameView& out) {
    uint8_t fileSet = 0;
    const int32_t record = GetSeatedFrameIndex(body, direction, &fileSet);
    SelectArtFileSetOnce(fileSet);
    const int64_t count = GetLegacyRecordFrameCount(record);
    if (count < 0) return SeatedFrame::NoRecord;
    if (count == 0) return SeatedFrame::NoFrames;
    // The file set is selected again for the second read, so that both reads look in the set that
    // the record number was worked out for.
    SelectArtFileSetOnce(fileSet);
    const AnimFrameView* view = GetAnimationManager().GetLegacyAnimFrame(record, 0);
    if (view == nullptr) return SeatedFrame::NoFrame;
    std::memcpy(&out, view, sizeof out);
    return SeatedFrame::Present;
}

void Composite(uint16_t hue, const AnimFrameView& view) {
    CompositeAnimFrame(hue, view.palette, RleFrame{view.pixels, view.length});
}

/// The anchor of the seated figure in world pixels: the player's walk offsets added, a mobile's own taken
/// off.
void SeatedAnchor(const CMobile& mobile, int32_t& ax, int32_t& ay) {
    // A step in x or y moves the figure down 22 pixels and a unit of z lifts it 4. For x 100, y
    // 50, z 5 this gives 150 * 22 - 20 + 20 = 3300.
    const int32_t storedY = (mobile.x + mobile.y) * 22 - mobile.z * 4 + 20;
    // Adding FacetExtent before scaling shifts the columns to the right, which offsets the
    // negative values that x - y takes when y is larger.
    const int32_t column = (mobile.x - mobile.y + FacetExtent) * 22 + 1;
    if (mobile.IsPlayer()) {
        int32_t walkX = 0;
        int32_t walkY = 0;
        GetWalkScrollOffset(&walkX, &walkY);
        ax = walkX + column;
        ay = storedY + walkY;
        return;
    }
    ax = column - mobile.pixelOffsetX;
    ay = storedY - mobile.pixelOffsetY;
}

bool PlayerGhost() { return g_player != nullptr && g_player->IsGhost(); }

/// How a composition colours its frames: for a draw, the forced hue of the mobile's highlight, mark and
/// help-queue rules and the ghost grey; for a hit test, the simpler rules.
enum class SeatedUse { Draw, HitTest };

// The grey of ghostsDiffer is applied after forcedHue and wins over it. With visible false nothing
// is composed at all.
struct SeatedHues {
    bool forced = false;
    uint16_t forcedHue = 0;
    bool ghostsDiffer = false;
    bool visible = true;
};

// Works as a chain in which a later rule overwrites an earlier one. The player leaves early with
// at most the hidden grey, so hover, mark and help-queue hues never reach the player's own figure.
SeatedHues ChooseSeatedHues(const CMobile& mobile, SeatedUse use) {
    SeatedHues hues;
    const bool hidden = (mobile.statusFlags & kStatusHidden) != 0;
    if (mobile.IsPlayer()) {
        if (hidden) {
            hues.forced = true;
            hues.forcedHue = kGreyHue;
        }
        return hues;
    }
    // True when exactly one of the two, the player and this mobile, is a ghost.
    hues.ghostsDiffer = PlayerGhost() != mobile.IsGhost();
    if (hidden) {
        // A hidden mobile is left out unless the player's graphic is 987, in which case it shows
        // in grey.
        if (!IsPlayerBody987()) {
            hues.visible = false;
            return hues;
        }
        hues.forced = true;
        hues.forcedHue = kGreyHue;
    }
    // The rules below only change colour, so the hit test stops here.
    if (use == SeatedUse::HitTest) return hues;
    const uint32_t serial = mobile.serial;
    if (GetHoverMobile() == &mobile) {
        hues.forced = true;
        hues.forcedHue = static_cast<uint16_t>(GetNotorietyHue(&mobile));
    }
    if (IsMarkedSerial(serial)) {
        hues.forced = true;
        hues.forcedHue = kMarkedHue;
    }
    if (serial != 0 && serial == GetHelpQueueSelectedSerial()) {
        // Looks at what the mark rule has just set, so it must stay after it. A hovered, marked
        // and selected mobile goes from its notoriety hue to 8 and ends at 368; without the mark
        // it ends at 53.
        hues.forcedHue = hues.forced && hues.forcedHue == kMarkedHue ? kMarkedHelpSelectedHue : kHelpSelectedHue;
        hues.forced = true;
    }
    return hues;
}

/// Composes the seated figure; the facing goes to `direction`. The answer says what the body's record held.
SeatedFrame ComposeSeated(CMobile& mobile, const ClipRect& clip, SeatedUse use, int32_t& direction) {
    const uint32_t seat = GetSeatComposite().seatDefinitionId;
    const int32_t d = ChooseSeatDirection(seat, mobile.direction);
    // Set before any early return, so the caller has the facing even when nothing is composed.
    direction = d;
    const SeatedHues hues = ChooseSeatedHues(mobile, use);
    // An invisible mobile is reported like a missing record, so both callers stop without touching
    // its screen rectangle.
    if (!hues.visible) return SeatedFrame::NoRecord;
    int32_t ax = 0;
    int32_t ay = 0;
    SeatedAnchor(mobile, ax, ay);

    AnimFrameView view;
    const SeatedFrame body = ReadSeatedFrame(mobile.graphic, d, view);
    // The composition begins only after the body's frame has been read, so clothes never appear
    // without a body.
    if (body != SeatedFrame::Present) return body;

    // The body's hue.
    uint16_t bodyHue = mobile.drawHue;
    if (use == SeatedUse::Draw) {
        uint16_t aliasHue = 0;
        // The alias hue only fills in for a body without a hue of its own; a drawHue other than 0
        // stays.
        if (LookupDrawBodyAlias(mobile.graphic, nullptr, &aliasHue) && bodyHue == 0) bodyHue = aliasHue;
    }
    if (hues.forced) bodyHue = hues.forcedHue;
    // Comes after the forced hue so that grey wins for a ghost seen by the living, and the
    // reverse, even under the cursor.
    if (hues.ghostsDiffer) bodyHue = kGreyHue;
    BeginSeatComposite(clip, IsMirroredDirection(d), ax, ay, d);
    Composite(bodyHue, view);

    // The worn items in the order of the table the clothes choose.
    const CItem* robe = mobile.GetEquipment(kRobeLayer);
    // One particular robe graphic covers the head, so hair and beard are skipped below while it is
    // worn.
    const bool hairHidden = robe != nullptr && robe->TileGraphic() == kHairHidingRobe;
    // The clothes choose the table and the facing chooses its row. Later entries are composed over
    // earlier ones, so this order decides which garment covers which.
    const uint32_t* order =
        LayerDrawOrder[SeatedOrderTable(mobile.IsPlayer(), AnimationOn(mobile, kArmsLayer),
                                        AnimationOn(mobile, kInnerTorsoLayer), AnimationOn(mobile, kShirtLayer),
                                        AnimationOn(mobile, kCloakLayer), IsFeature5Enabled())][d];
    const CMobTypeTable& types = GetMobileTypeTable();
    // Starts at 1, since the body frame has already been put down above.
    for (int entry = 1; entry < kLayerDrawOrderEntries; ++entry) {
        const int32_t layer = static_cast<int32_t>(order[entry]);
        if (layer == kBackpackLayer) continue;
        const CItem* item = mobile.GetEquipment(layer);
        if (item == nullptr || IsLayerHidden(layer, mobile)) continue;
        if (hairHidden && IsHairOrBeard(*item)) continue;
        int32_t animation = item->GetAnimId();
        // Tests the item's own animation, before any conversion for the wearer's body. An item
        // without an animation gives 0 and is dropped by the lower bound of 400.
        if (types.HasFlag10000(animation) || animation < kFirstWornAnimation || animation > kLastWornAnimation)
            continue;
        if (use == SeatedUse::Draw) animation = GetEquipConvGraphic(mobile.graphic, animation);
        AnimFrameView worn;
        // A garment without a seated frame is left out and the rest of the figure is still
        // composed.
        if (ReadSeatedFrame(animation, d, worn) != SeatedFrame::Present) continue;
        uint16_t hue = item->drawHue;
        if (use == SeatedUse::Draw && hue == 0) {
            uint16_t aliasHue = 0;
            if (LookupDrawBodyAlias(animation, nullptr, &aliasHue)) hue = aliasHue;
        }
        const bool partial = (item->GetTileFlags() & kTileFlagPartialHue) != 0;
        if (hues.forced)
            hue = hues.forcedHue;
        // Ghost grey beats a forced hue, and the partial-hue bit is added only when neither
        // applies. Hue 0x0021 on a partial-hue item becomes 0x8021, while a marked mobile's item
        // stays at plain 8.
        if (hues.ghostsDiffer)
            hue = kGreyHue;
        else if (!hues.forced && partial)
            hue = static_cast<uint16_t>(hue | kPartialHueBit);
        Composite(hue, worn);
    }
    return SeatedFrame::Present;
}

/// The seat object of the mobile's cell that the composition sits on.
CObj* SeatObjectOf(const CMobile& mobile, uint32_t seat) {
    // Uses the same position rule as FindSeatUnder: same tile and at most 1 apart in height, so a
    // mobile at z 10 matches seats at 9 to 11. The first object with the wanted seat id is taken.
    for (CDrawItem* item = CellHead(mobile.x, mobile.y); item != nullptr; item = item->nextInCell) {
        if (item->x != mobile.x || item->y != mobile.y || std::abs(item->z - mobile.z) > 1) continue;
        if (GetSeatDefinitionId(*item) == seat) return static_cast<CObj*>(item);
    }
    return nullptr;
}

/// Puts the composition into the draw target and, facing 0 or 6, draws the seat's near half again over it.
void DrawSeatComposite(CMobile& mobile) {
    SeatComposite& composite = GetSeatComposite();
    const uint32_t seat = composite.seatDefinitionId;
    const SharedPtr<CObjectDefinition> definition = GetObjectDefinition(seat);
    if (definition == nullptr || composite.clip == nullptr) return;
    // The value f is how many pixels the redrawn half reaches past the seat's middle, and 0 turns
    // the redraw off. The never-redrawn test comes last so that it overrides the others.
    int32_t f = definition->GetSittingValue(3) != 0 ? 1 : 0;
    if (IsWideRedrawSeat(seat)) f = 3;
    if (IsNeverRedrawnSeat(seat)) f = 0;
    // The figure must be drawn before the seat's half, which is meant to cover it.
    DrawSeatCompositePixels(GetSeatVerticalOffset(seat, composite.direction));
    const int32_t d = composite.direction;
    if ((d != 0 && d != 6) || f == 0) return;
    CObj* object = SeatObjectOf(mobile, seat);
    if (object == nullptr) return;
    const WorldRect& rect = object->screenRect;
    const int32_t half = (rect.right - rect.left) >> 1;
    ClipRect narrowed = *composite.clip;
    if (d == 0) {
        // With a seat from 100 to 144, the view corner at 0 and f 1, the edge is 144 - 22 + 1 =
        // 123, so the left half is drawn up to one pixel past the middle at 122.
        const int32_t edge = rect.right - ViewCorner.x - half + f;
        narrowed.right = std::min(narrowed.right, edge);
    } else {
        // The mirror case: the same seat gives 100 - 1 + 22 = 121, and the right half is drawn
        // from there.
        const int32_t edge = rect.left - ViewCorner.x - f + half;
        narrowed.left = std::max(narrowed.left, edge);
    }
    // The view's clip may already exclude the half, which leaves an empty or inverted range and
    // nothing to draw.
    if (narrowed.left < narrowed.right) object->Draw(narrowed);
}

/// Widens a rectangle by frame 0 of a record anchored at (ax, ay).
void Widen(WorldRect& rect, bool& any, const AnimFrameView& view, bool mirror, int32_t ax, int32_t ay) {
    WorldRect frame;
    frame.bottom = ay - view.centreY;
    frame.top = frame.bottom - view.height;
    // Mirroring moves the centre to the other side of the frame. With width 40, centreX 10 and ax
    // 100, the left edge is 90 as stored and 100 - 30 = 70 when mirrored.
    frame.left = ax - (mirror ? view.width - view.centreX : view.centreX);
    frame.right = frame.left + view.width;
    // The first frame replaces the rectangle instead of joining it, so old content passed in by
    // the caller does not count.
    if (!any) {
        rect = frame;
        any = true;
        return;
    }
    rect.left = std::min(rect.left, frame.left);
    rect.top = std::min(rect.top, frame.top);
    rect.right = std::max(rect.right, frame.right);
    rect.bottom = std::max(rect.bottom, frame.bottom);
}

}  // namespace

// The seat's id is its own graphic, and 0 stands for an object that is no seat. Land tiles and
// other draw items that are not objects must be turned away before the cast.
uint32_t GetSeatDefinitionId(const CDrawItem& object) {
    if (!object.IsObj() || object.IsMobile()) return 0;
    const uint32_t graphic = static_cast<const CObj&>(object).graphic;
    const SharedPtr<CObjectDefinition> definition = GetObjectDefinition(graphic);
    return definition != nullptr && definition->HasSittingData() ? graphic : 0;
}

// Later tests override earlier ones, and the value t is then mapped to a table index. A player
// gets 1 by default, 2 for the torso range, 3 for shirt 1413 and 4 for cloak 1523; another mobile
// gets 0 by default, 1 for arms 528 or torso 538, 2 for the torso range and 4 for the cloak. Torso
// 923 and shirt 1413 count only with feature5. A mobile with arms 528 and torso 923 then gets 2,
// because the torso is tested after the arms.
int SeatedOrderTable(bool player, int32_t arms, int32_t innerTorso, int32_t shirt, int32_t cloak, bool feature5) {
    const bool longCloak = cloak == 1523;
    const bool newTorso = feature5 && innerTorso >= 921 && innerTorso <= 925;
    if (player) {
        int t = 0;
        if (newTorso) t = 1;
        if (shirt == 1413 && feature5) t = 4;
        if (longCloak) t = 5;
        return t == 1 ? 2 : t == 4 ? 3 : t == 5 ? 4 : 1;
    }
    int t = 1;
    if (arms == 528) t = 0;
    if (innerTorso == 538)
        t = 0;
    else if (newTorso)
        t = 2;
    if (longCloak) t = 5;
    return t == 0 ? 1 : t == 2 ? 2 : t == 5 ? 4 : 0;
}

bool IsPlayerBody987() { return g_player != nullptr && g_player->graphic == 987; }

// Only a human-type, living mobile at rest can sit: no step in progress, no mount and no war mode.
// The human test goes through the body alias, while the 400 to 1999 range is checked on the
// mobile's own graphic.
CObj* FindSeatUnder(const CMobile& mobile) {
    if (!GetMobileTypeTable().IsHuman(BodyThroughAlias(mobile.graphic))) return nullptr;
    if (!mobile.IsInWorld() || mobile.graphic < 400 || mobile.graphic > 1999 || mobile.IsGhost()) return nullptr;
    if (mobile.stepFramesLeft != 0 || mobile.HasMountItem() || mobile.warMode != 0) return nullptr;
    // The player's queued steps count as movement, so the figure does not sit down between two
    // steps of a walk.
    if (mobile.IsPlayer() && !IsWalkQueueEmpty()) return nullptr;
    for (CDrawItem* item = CellHead(mobile.x, mobile.y); item != nullptr; item = item->nextInCell) {
        if (item->x != mobile.x || item->y != mobile.y || std::abs(item->z - mobile.z) > 1) continue;
        const uint32_t seat = GetSeatDefinitionId(*item);
        if (seat == 0) continue;
        // This is the hand-over to the other seat functions, which read the id from the composite.
        GetSeatComposite().seatDefinitionId = seat;
        const SharedPtr<CObjectDefinition> definition = GetObjectDefinition(seat);
        // The definition needs no null test, because a seat id other than 0 is given only when the
        // definition exists. A seat with bit 0x10 is accepted only while silentMount is set;
        // otherwise the search goes on through the cell.
        if ((definition->GetSittingValue(0) & kSeatFacingsOnlyWhenFlagged) == 0 || mobile.silentMount != 0)
            return static_cast<CObj*>(item);
    }
    return nullptr;
}

// Depends on the seat id that the last FindSeatUnder left in the composite.
int32_t LookupAnimFrame(int32_t direction) {
    return ChooseSeatDirection(GetSeatComposite().seatDefinitionId, direction);
}

// Works out the record as base, body block, action and direction column. Body 401 facing 2,
// without alias or conversion, gives 35000 + 175 + 5 * 4 = 35195 plus the column of direction 2.
int32_t GetSeatedFrameIndex(int32_t body, int32_t direction, uint8_t* fileSet) {
    int32_t id = BodyThroughAlias(body);
    // These bodies have no seated records of their own here and borrow those of a related body,
    // for example 402 those of 400.
    switch (id) {
        case 402: id = 400; break;
        case 403: id = 401; break;
        case 607: id = 605; break;
        case 608: id = 606; break;
        case 694: id = 666; break;
        case 695: id = 667; break;
        default: break;
    }
    *fileSet = 0;
    // The first available file set with a conversion wins and replaces the id found so far. The
    // table is indexed with the body as passed in, not with its alias, and the bounds keep the
    // index inside the table.
    for (int k = 1; k <= 4 && body >= 0 && body < kLastConvertedBody; ++k) {
        if (!IsAnimFileSetAvailable(k)) continue;
        const int32_t converted = BodyConvTable[static_cast<size_t>(body)][static_cast<size_t>(k - 1)];
        if (converted == -1) continue;
        id = converted;
        *fileSet = static_cast<uint8_t>(k);
        break;
    }
    const int32_t d = direction & 7;
    // Facings 0 and 6 use action 25 and the others action 4. The same two facings are the ones for
    // which DrawSeatComposite redraws the seat.
    const int32_t action = d == 0 || d == 6 ? 25 : 4;
    return kSeatedRecordBase + (id - 400) * kSeatedRecordsPerBody + 5 * action + DirectionColumn(d);
}

void DrawSeatedFigure(CMobile& mobile, const ClipRect& clip) {
    int32_t d = 0;
    const SeatedFrame body = ComposeSeated(mobile, clip, SeatedUse::Draw, d);
    if (body == SeatedFrame::NoFrame) {
        int32_t ax = 0;
        int32_t ay = 0;
        SeatedAnchor(mobile, ax, ay);
        // An empty rectangle at the anchor, so that no stale area of the mobile remains.
        mobile.screenRect = WorldRect{ax, ay, ax, ay};
    }
    if (body != SeatedFrame::Present) return;
    DrawSeatComposite(mobile);
    // Attached arts, centred on the figure.
    const WorldRect& rect = mobile.screenRect;
    for (const CMobile::Attachment& attachment : mobile.attachments) {
        int width = 0;
        int height = 0;
        GetArtSize(attachment.graphic + kItemArtIdBase, &width, &height);
        // The rectangle is in world pixels and the view corner is taken off to get screen pixels.
        // The middle comes from mobile.screenRect, so it must be up to date before the draw.
        const int32_t left = ((rect.left + rect.right) >> 1) - (width >> 1) - ViewCorner.x;
        const int32_t top = ((rect.top + rect.bottom) >> 1) - (height >> 1) - ViewCorner.y;
        DrawItemArtCentered(attachment.graphic, attachment.angle, ClipRect{left, top, left + width, top + height}, clip,
                            attachment.hue, attachment.blendMode);
    }
}

// Repeats the frame choice of ComposeSeated without composing pixels, then adds margins and room
// for attached arts. It also stores anchorLine and each attachment's centring in the mobile, so it
// is more than a query.
void ComputeSeatedFigureRect(CMobile& mobile, WorldRect& rect) {
    const int32_t d = ChooseSeatDirection(GetSeatComposite().seatDefinitionId, mobile.direction);
    mobile.anchorLine = (mobile.x + mobile.y) * 22 - mobile.z * 4 + 20;
    int32_t ax = 0;
    int32_t ay = 0;
    SeatedAnchor(mobile, ax, ay);
    const WorldRect empty{ax, ay, ax, ay};
    const bool player = mobile.IsPlayer();
    if (!player && (mobile.statusFlags & kStatusHidden) != 0 && !IsPlayerBody987()) {
        rect = empty;
        return;
    }
    AnimFrameView view;
    const SeatedFrame body = ReadSeatedFrame(mobile.graphic, d, view);
    if (body == SeatedFrame::NoRecord || body == SeatedFrame::NoFrame || (player && body == SeatedFrame::NoFrames)) {
        rect = empty;
        return;
    }
    // For a mobile other than the player, a record without frames leaves the caller's rectangle as
    // it was.
    if (body == SeatedFrame::NoFrames) return;
    const bool mirror = IsMirroredDirection(d);
    bool any = false;
    Widen(rect, any, view, mirror, ax, ay);
    const CMobTypeTable& types = GetMobileTypeTable();
    for (int32_t layer = 1; layer <= CMobile::kMountLayer; ++layer) {
        if (layer == kBackpackLayer) continue;
        const CItem* item = mobile.GetEquipment(layer);
        // Hidden layers are skipped for the player only, so another mobile's rectangle also takes
        // in garments that the composition leaves out.
        if (item == nullptr || (player && IsLayerHidden(layer, mobile))) continue;
        const int32_t animation = item->GetAnimId();
        if (types.HasFlag10000(animation) || animation < kFirstWornAnimation || animation > kLastWornAnimation)
            continue;
        AnimFrameView worn;
        if (ReadSeatedFrame(animation, d, worn) == SeatedFrame::Present) Widen(rect, any, worn, mirror, ax, ay);
    }
    // The margins are uneven, with more room below. A figure of 40 by 60 becomes 72 by 108.
    rect.bottom += 32;
    rect.left -= 16;
    rect.right += 16;
    rect.top -= 16;
    // Attached arts wider or taller than the figure widen it around its middle.
    for (CMobile::Attachment& attachment : mobile.attachments) {
        int width = 0;
        int height = 0;
        GetArtSize(attachment.graphic + kItemArtIdBase, &width, &height);
        attachment.centringX = attachment.centringY = 0;
        // Measured against the rectangle as already widened by earlier attachments. An art 100
        // wide over a rectangle of 72 has an excess of 28, so 14 goes to each side and centringX
        // is 14.
        const int32_t excessX = width - (rect.right - rect.left);
        const int32_t excessY = height - (rect.bottom - rect.top);
        if (excessX > 0) {
            attachment.centringX = excessX >> 1;
            rect.left -= excessX >> 1;
            rect.right += excessX >> 1;
        }
        if (excessY > 0) {
            attachment.centringY = excessY >> 1;
            rect.top -= excessY >> 1;
            rect.bottom += excessY >> 1;
        }
    }
}

// Composes the whole figure again with the simpler hues and reads one pixel of it. A result other
// than 0 means the point is on the figure.
uint16_t SeatedFigureHitTest(CMobile& mobile, int32_t x, int32_t y) {
    // The clip is wide enough that the edges of the view do not cut the figure. It is static
    // because the composite holds its clip by pointer, and so it outlives this call.
    static const ClipRect kWholeView{-0x40000000, -0x40000000, 0x40000000, 0x40000000};
    int32_t d = 0;
    const SeatedFrame body = ComposeSeated(mobile, kWholeView, SeatedUse::HitTest, d);
    if (body == SeatedFrame::NoFrame) {
        int32_t ax = 0;
        int32_t ay = 0;
        SeatedAnchor(mobile, ax, ay);
        mobile.screenRect = WorldRect{ax, ay, ax, ay};
    }
    if (body != SeatedFrame::Present) return 0;
    const uint32_t seat = GetSeatComposite().seatDefinitionId;
    if (GetObjectDefinition(seat) == nullptr) return 0;
    // Uses the same vertical offset as the draw, so the pixel tested is the one that appears at
    // that point.
    return SeatCompositePixelAt(x, y, GetSeatVerticalOffset(seat, d));
}
