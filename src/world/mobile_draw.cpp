// Drawing of mobiles, the player and corpses: their frames, rectangles, hues, pieces and hit tests.
#include "world/mobile_draw.h"

#include <algorithm>
#include <cstring>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/equip_conv.h"
#include "net/feature_flags.h"
#include "render/art.h"
#include "render/frame_drawing.h"
#include "render/layer_draw_order.h"
#include "world/animation_groups.h"
#include "world/big_mob_component.h"
#include "world/cell_grid.h"
#include "world/corpse.h"
#include "world/mobile.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/tile_data.h"
#include "world/walking.h"
#include "world/world_boundary.h"

namespace {

constexpr int32_t kNoBody = 2000;
constexpr uint16_t kGreyHue = 995;
constexpr uint16_t kMarkedHue = 8;
constexpr uint16_t kHelpSelectedHue = 53;
constexpr uint16_t kMarkedHelpSelectedHue = 368;
constexpr uint16_t kPartialHueBit = 0x8000;
constexpr uint8_t kStatusGreyed = 0x80;
constexpr int32_t kBackpackLayer = 21;
constexpr int32_t kGhostShownLayer = 22;
constexpr int32_t kNoMountFrame = 13;
constexpr int32_t kFirstWornAnimation = 400;
constexpr int32_t kLastWornAnimation = 1999;

// ---- Frames ----

enum class FramePart { Mount, Body, Worn };

/// One frame a figure draws: a copy of the frame (the animation manager's result is overwritten by the
/// next read), where its anchor lands and the hue it is drawn with.
struct PlannedFrame {
    FramePart part = FramePart::Body;
    AnimFrameView view;
    int32_t ax = 0;
    int32_t ay = 0;
    uint16_t hue = 0;
    int32_t layer = -1;
};

/// Everything a figure draws and where, computed once for a draw, a rectangle or a hit test.
struct FigurePlan {
    int32_t body = 0;       // the graphic (a corpse: its dead body after the alias)
    int32_t frameBody = 0;  // the body whose frames are drawn
    int32_t direction = 0;
    bool mirror = false;
    int32_t anchorLine = 0;
    int32_t centreX = 0;
    int32_t topRef = 0;
    bool drawn = false;        // a body below 2000 (and for a corpse: no death still playing)
    CObj* override = nullptr;  // a cell object whose animation replaces the mobile's
    uint16_t bodyHue = 0;
    int frameCount = 0;
    PlannedFrame frames[kLayerOrderPositions + 1];
    int bodyIndex = -1;
};

/// What the frame selection reads of a mobile: its animation part, its body, the server pose and the
/// running action as its animation state chose it (the frame count of the action in its sequence).
FrameSubject MobileSubject(const CMobile& mobile, int32_t action, const AnimationChoice& choice) {
    FrameSubject subject;
    subject.animation = &mobile;
    subject.ownBody = mobile.graphic;
    subject.overrideActive = mobile.serverPoseFlag;
    subject.overrideAction = mobile.serverPoseAction;
    subject.overrideFrame = mobile.serverPoseParameter;
    subject.currentAction = action;
    subject.currentFrame = choice.frameIndex;
    // Only an action the sequence holds is counted there: a missing one would be reported at every draw.
    const bool counted = mobile.sequence != nullptr && action >= 0 &&
                         mobile.sequence->HasAction(static_cast<uint32_t>(action));
    subject.frameCount = counted
                             ? static_cast<int32_t>(mobile.sequence->GetActionFrameCount(static_cast<uint32_t>(action)))
                             : mobile.actionFrameCount;
    return subject;
}

/// A corpse's: its animation part only (no body of its own that the definitions animate, no pose).
FrameSubject CorpseSubject(const CCorpse& corpse) {
    FrameSubject subject;
    subject.animation = &corpse;
    return subject;
}

/// The frame view of a selection copied into a planned frame; false when there is none. With `retryFor`,
/// a missing record is chosen once more for the action word its body type plays.
bool ReadFrame(int32_t body, int32_t direction, int32_t action, uint32_t time, const AnimationChoice& choice,
               FrameSubject& subject, AnimFrameView& out, const CMobile* retryFor = nullptr) {
    FrameRequest request;
    request.body = body;
    request.direction = direction;
    request.time = time;
    request.action = action;
    request.record = choice.group;
    request.frame = choice.frameIndex;
    request.fileSet = choice.fileSet;
    int32_t actionWord = action == -1 ? subject.currentAction : action;
    request.actionWord = &actionWord;
    request.retry = retryFor != nullptr;
    FrameOutcome outcome;
    const AnimFrameView* view = GetAnimationManager().SelectFrame(request, &subject, &outcome);
    if (view == nullptr && outcome.retryWanted) {
        const AnimationChoice again =
            SelectAnimationGroup(body, direction, 1, 0, actionWord, 0, false, retryFor);
        request.record = again.group;
        request.frame = 0;
        request.fileSet = again.fileSet;
        request.retry = false;
        view = GetAnimationManager().SelectFrame(request, &subject, &outcome);
    }
    if (view == nullptr || view->pixels == nullptr) return false;
    std::memcpy(&out, view, sizeof(AnimFrameView));
    return true;
}

/// The rectangle of a frame whose anchor lands at (ax, ay): the frame's centre offsets, size and the
/// convention that the anchor lies one pixel left of and above the figure's reference point.
WorldRect FrameRect(const AnimFrameView& view, int32_t ax, int32_t ay, bool mirror) {
    const int32_t cx = mirror ? view.width - view.centreX : view.centreX;
    WorldRect rect;
    rect.left = ax - cx;
    rect.right = rect.left + view.width;
    rect.top = ay - view.centreY - view.height;
    rect.bottom = view.centreY >= 0 ? ay + 1 : ay - view.centreY;
    return rect;
}

bool IsEmpty(const WorldRect& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

void Unite(WorldRect& into, const WorldRect& rect) {
    if (IsEmpty(rect)) return;
    if (IsEmpty(into)) {
        into = rect;
        return;
    }
    into.left = std::min(into.left, rect.left);
    into.top = std::min(into.top, rect.top);
    into.right = std::max(into.right, rect.right);
    into.bottom = std::max(into.bottom, rect.bottom);
}

PlannedFrame& AddFrame(FigurePlan& plan, FramePart part) {
    PlannedFrame& frame = plan.frames[plan.frameCount++];
    frame = PlannedFrame{};
    frame.part = part;
    return frame;
}

int32_t TileAnimation(const CItem& item) { return item.GetAnimId(); }

/// The hue of a mobile's figure (the highlight, greyed, marked and help-queue rules), whether a rule set
/// it, and whether it is kept over the ghost grey.
struct FigureHue {
    uint16_t hue = 0;
    bool applied = false;
    bool kept = false;
};

FigureHue MobileFigureHue(const CMobile& mobile, uint16_t baseHue) {
    FigureHue result;
    const bool greyed = (mobile.statusFlags & kStatusGreyed) != 0;
    const bool ghosts = mobile.IsGhost() || (g_player != nullptr && g_player->IsGhost());
    if (mobile.IsPlayer()) {
        result.hue = greyed || ghosts ? kGreyHue : baseHue;
        return result;
    }
    result.hue = baseHue;
    const uint32_t serial = mobile.serial;
    const bool underMouse = (IsTargetingActive() || IsPlayerInWarMode()) && GetHoverMobile() == &mobile;
    if (underMouse ||
        (serial != 0 && (serial == GetCurrentCombatantSerial() || serial == GetCurrentTargetSerial()))) {
        result.hue = static_cast<uint16_t>(GetNotorietyHue(&mobile));
        result.applied = true;
    }
    if (greyed) {
        result.hue = kGreyHue;
        result.applied = true;
    }
    if (IsMarkedSerial(serial)) {
        result.hue = kMarkedHue;
        result.applied = result.kept = true;
    }
    if (serial != 0 && serial == GetHelpQueueSelectedSerial()) {
        result.hue = result.hue == kMarkedHue ? kMarkedHelpSelectedHue : kHelpSelectedHue;
        result.applied = result.kept = true;
    }
    if (ghosts && !result.kept) result.hue = kGreyHue;
    return result;
}

/// The animation state the frames are chosen for.
struct AnimState {
    uint32_t frameCounter = 0;
    int32_t frame = -1;
    int32_t action = 0;
    bool moving = false;
};

AnimState MobileAnimState(const CMobile& mobile) {
    AnimState state;
    state.frame = mobile.GetServerActionFrame();
    state.action = mobile.animationGroup;
    if (mobile.IsPlayer()) {
        state.frameCounter = static_cast<uint32_t>(GetPlayerWalkAnimFrame());
        state.moving = IsPlayerStepRunning();
    } else {
        state.frameCounter = mobile.animationFrame;
        state.moving = mobile.running != 0;
    }
    return state;
}

/// The item a worn layer shows, by the tile animation through the body alias (its hue when the item
/// has none), the special body action remap and the equipment conversion.
int32_t WornAnimation(const CMobile& mobile, const CItem& item, int32_t layer, int32_t body, uint16_t& hue) {
    if (GetMobileTypeTable().HasFlag10000(body)) return item.graphic;
    int32_t animation = TileAnimation(item);
    uint16_t aliasHue = 0;
    if (LookupDrawBodyAlias(animation, &animation, &aliasHue) && hue == 0) hue = aliasHue;
    RemapSpecialBodyAction(&animation, &hue, layer, mobile);
    return GetEquipConvGraphic(body, animation);
}

/// The mount frame of a rider, and the rider's vertical offset.
void PlanMount(FigurePlan& plan, const CMobile& mobile, const AnimState& state, int32_t bodyAction,
               int32_t bodyFrame, const FigureHue& figureHue, int32_t& riderOffset) {
    const CItem* mount = mobile.GetEquipment(CMobile::kMountLayer);
    uint16_t mountHue = mount->drawHue;
    uint16_t lookup = mount->graphic;
    const int32_t mountItemBody = GetWorldBoundary().mountItemToBody(mount->graphic);
    int32_t alias = 0;
    uint16_t aliasHue = 0;
    if (LookupDrawBodyAlias(mountItemBody, &alias, &aliasHue)) {
        if (mountHue == 0) mountHue = aliasHue;
        lookup = GetWorldBoundary().mountBodyToItem(alias);
    }
    MountRow entry;
    int32_t mountBody = 0;
    int32_t action = bodyAction;
    if (GetMountAnimEntry(lookup, &entry)) {
        mountBody = entry.body;
        riderOffset = entry.riderOffset;
        action = RemapMountAction(entry.body, bodyAction);
    } else {
        mountBody = TileAnimation(*mount);
    }
    if (action == kNoMountFrame) return;
    const AnimationChoice choice = SelectAnimationGroup(mountBody, plan.direction, state.frameCounter,
                                                        bodyFrame, action, 0, state.moving, &mobile);
    PlannedFrame& frame = AddFrame(plan, FramePart::Mount);
    FrameSubject subject = MobileSubject(mobile, bodyAction, choice);
    if (!ReadFrame(mountBody, plan.direction, action, state.frameCounter, choice, subject, frame.view)) {
        --plan.frameCount;
        return;
    }
    frame.ax = plan.centreX - 1;
    frame.ay = plan.topRef - 1;
    if (figureHue.applied)
        frame.hue = figureHue.hue;
    else
        frame.hue = (mobile.statusFlags & kStatusGreyed) != 0 ? kGreyHue : mountHue;
}

/// The worn items of a human body in the layer order of its direction.
void PlanWorn(FigurePlan& plan, const CMobile& mobile, const AnimState& state, const FigureHue& figureHue,
              int32_t ax, int32_t ay) {
    const auto animationOn = [&](int32_t layer) {
        const CItem* item = mobile.GetEquipment(layer);
        return item != nullptr ? TileAnimation(*item) : 0;
    };
    const bool feature5 = IsFeature5Enabled();
    const LayerOrder order =
        ChooseLayerOrder(animationOn(5), animationOn(13), animationOn(20), feature5, feature5);
    const uint32_t* layers = GetLayerOrder(order, plan.direction);
    const bool ghost = mobile.IsGhost();
    const bool greyGhost = (ghost || (g_player != nullptr && g_player->IsGhost())) && !figureHue.kept;
    for (int position = 1; position < kLayerOrderPositions; ++position) {
        const int32_t layer = layers[position];
        if (layer == kBackpackLayer) continue;
        const CItem* item = mobile.GetEquipment(layer);
        if (item == nullptr || IsLayerHidden(layer, mobile)) continue;
        if (ghost && layer != kGhostShownLayer) continue;
        uint16_t hue = item->drawHue;
        const int32_t animation = WornAnimation(mobile, *item, layer, plan.frameBody, hue);
        if (greyGhost) hue = kGreyHue;
        if (hue != kGreyHue && (item->GetTileFlags() & kTileFlagPartialHue) != 0 && mobile.noPartialHue == 0)
            hue = static_cast<uint16_t>(hue | kPartialHueBit);
        int32_t action = state.action;
        const AnimationChoice choice = SelectAnimationGroup(animation, plan.direction, state.frameCounter,
                                                            state.frame, action, 0, state.moving, &mobile);
        PlannedFrame& frame = AddFrame(plan, FramePart::Worn);
        FrameSubject subject = MobileSubject(mobile, action, choice);
        const int32_t asked = state.frame == -1 ? -1 : action;
        if (!ReadFrame(animation, plan.direction, asked, state.frameCounter, choice, subject, frame.view)) {
            --plan.frameCount;
            continue;
        }
        frame.ax = ax;
        frame.ay = ay;
        frame.hue = hue;
        frame.layer = layer;
    }
}

/// A mobile's figure: geometry, body, mount and worn frames, and their hues.
void PlanMobile(CMobile& mobile, FigurePlan& plan) {
    const CMobTypeTable& types = GetMobileTypeTable();
    plan.body = mobile.graphic;
    plan.frameBody = FrameBodyOf(plan.body);
    plan.direction = mobile.direction & 7;
    int32_t offsetX = mobile.pixelOffsetX;
    int32_t offsetY = mobile.pixelOffsetY;
    if (mobile.IsPlayer()) {
        GetWalkScrollOffset(&offsetX, &offsetY);
        offsetX = -offsetX;
        offsetY = -offsetY;
    }
    // The drawing height of a step: the player's from its walk, another mobile's while it steps.
    const int32_t drawZ = mobile.IsPlayer() ? GetPlayerDrawZ() : (mobile.stepFramesLeft > 0 ? mobile.drawZ : mobile.z);
    plan.anchorLine = (mobile.x + mobile.y) * 22 - 4 * drawZ + 20;
    plan.centreX = (mobile.x + FacetExtent - mobile.y) * 22 - offsetX + 1;
    plan.topRef = plan.anchorLine - offsetY;
    plan.drawn = plan.body < kNoBody;
    if (!plan.drawn) return;

    if (CObj* override = FindCellAnimationOverride(mobile); override != nullptr) {
        // A body of the definitions sits by turning to the seat's nearest facing only.
        if (types.HasFlag10000(plan.body))
            plan.direction = GetWorldBoundary().seatFacing(plan.direction) & 7;
        else
            plan.override = override;
    }
    plan.mirror = IsMirroredDirection(plan.direction);

    uint16_t baseHue = mobile.drawHue;
    uint16_t aliasHue = 0;
    if (LookupDrawBodyAlias(plan.body, nullptr, &aliasHue) && baseHue == 0) baseHue = aliasHue;
    const FigureHue figureHue = MobileFigureHue(mobile, baseHue);
    plan.bodyHue = figureHue.hue;

    // The body frame, whose lift raises the whole figure.
    const AnimState state = MobileAnimState(mobile);
    int32_t action = state.action;
    const AnimationChoice choice = SelectAnimationGroup(plan.frameBody, plan.direction, state.frameCounter,
                                                        state.frame, action, 0, state.moving, &mobile);
    // A body drawn from its definitions shows its own running action, not the legacy default: with none
    // playing, the group its movement state takes in its situation's collection, refreshed as it is drawn.
    int32_t runningAction = action;
    if (state.frame == -1 && types.HasFlag10000(mobile.graphic)) {
        mobile.RefreshMovementAction();
        runningAction = mobile.animationGroup;
    }
    AnimFrameView bodyView;
    FrameSubject subject = MobileSubject(mobile, runningAction, choice);
    const int32_t asked = state.frame == -1 ? -1 : action;
    const bool hasBody =
        ReadFrame(plan.frameBody, plan.direction, asked, state.frameCounter, choice, subject, bodyView, &mobile);
    if (hasBody && bodyView.drawOffsetY > 0) {
        plan.anchorLine -= bodyView.drawOffsetY;
        plan.topRef -= bodyView.drawOffsetY;
    }
    const bool human = types.IsHuman(plan.frameBody);
    int32_t riderOffset = 0;
    if (mobile.mounted != 0 && mobile.HasMountItem() && human)
        PlanMount(plan, mobile, state, action, choice.frameIndex, figureHue, riderOffset);
    const int32_t ax = plan.centreX - 1;
    const int32_t ay = plan.topRef - 1 - riderOffset;
    if (hasBody) {
        plan.bodyIndex = plan.frameCount;
        PlannedFrame& frame = AddFrame(plan, FramePart::Body);
        frame.view = bodyView;
        frame.ax = ax;
        frame.ay = ay;
        frame.hue = figureHue.hue;
    }
    if (human) PlanWorn(plan, mobile, state, figureHue, ax, ay);
}

/// True while a death record names the corpse: its mobile's death animation still plays.
bool IsDeathPlaying(uint32_t corpseSerial) {
    for (const DeathRecord& record : GetDeathTable())
        if (corpseSerial != 0 && record.corpseSerial == corpseSerial) return true;
    return false;
}

/// The item worn on a layer of a corpse: the content whose serial the corpse's equipment table names.
const CItem* CorpseItemOn(const CCorpse& corpse, int32_t layer) {
    if (layer < 0 || layer >= CCorpse::kEquipmentSlots || corpse.equipment[layer] == 0) return nullptr;
    const CItem* item = FindObjBySerial(corpse.equipment[layer]);
    return item != nullptr && item->parent == &corpse ? item : nullptr;
}

void PlanCorpse(CCorpse& corpse, FigurePlan& plan) {
    const CMobTypeTable& types = GetMobileTypeTable();
    uint16_t aliasHue = 0;
    int32_t body = corpse.amount;
    const bool aliased = LookupCorpseAlias(body, &body, &aliasHue);
    plan.body = plan.frameBody = body;
    plan.direction = corpse.direction;
    plan.mirror = IsMirroredDirection(corpse.direction);
    plan.anchorLine = (corpse.x + corpse.y) * 22 - 4 * corpse.z + 20 - corpse.extraDrawOffsetY;
    plan.centreX = (corpse.x + FacetExtent - corpse.y) * 22 - corpse.extraDrawOffsetX + 1;
    plan.topRef = plan.anchorLine;
    // While the death animation of its mobile plays, the corpse is not shown yet.
    plan.drawn = body < kNoBody && !IsDeathPlaying(corpse.serial);
    if (body >= kNoBody) return;

    const bool greyed = (corpse.statusFlags & kStatusGreyed) != 0;
    const bool ghostPlayer = g_player != nullptr && g_player->IsGhost();
    uint16_t hue = corpse.drawHue;
    if (aliased && hue == 0) hue = aliasHue;
    plan.bodyHue = greyed || ghostPlayer ? kGreyHue : hue;

    const AnimationChoice choice = SelectCorpseAnimationGroup(body, corpse.direction);
    AnimFrameView bodyView;
    FrameSubject subject = CorpseSubject(corpse);
    const bool hasBody = ReadFrame(body, corpse.direction, 0, 0, choice, subject, bodyView);
    if (hasBody && bodyView.drawOffsetY > 0) {
        plan.anchorLine -= bodyView.drawOffsetY;
        plan.topRef -= bodyView.drawOffsetY;
    }
    const int32_t ax = plan.centreX - 1;
    const int32_t ay = plan.topRef - 1;
    if (hasBody) {
        plan.bodyIndex = plan.frameCount;
        PlannedFrame& frame = AddFrame(plan, FramePart::Body);
        frame.view = bodyView;
        frame.ax = ax;
        frame.ay = ay;
        frame.hue = plan.bodyHue;
    }
    if (!types.IsHuman(body)) return;
    const auto animationOn = [&](int32_t layer) {
        const CItem* item = CorpseItemOn(corpse, layer);
        return item != nullptr ? TileAnimation(*item) : 0;
    };
    const LayerOrder order = ChooseLayerOrder(animationOn(5), animationOn(13), animationOn(20),
                                              IsPropertyListSwitchOn(), IsFeature5Enabled());
    const uint32_t* layers = GetLayerOrder(order, corpse.direction);
    for (int position = 0; position < kLayerOrderPositions; ++position) {
        const int32_t layer = layers[position];
        if (layer == kBackpackLayer || layer == CMobile::kMountLayer) continue;
        const CItem* item = CorpseItemOn(corpse, layer);
        if (item == nullptr) continue;
        int32_t animation = TileAnimation(*item);
        LookupCorpseAlias(animation, &animation, nullptr);
        if (animation < kFirstWornAnimation || animation > kLastWornAnimation) continue;
        uint16_t itemHue = item->drawHue;
        if (ghostPlayer)
            itemHue = kGreyHue;
        else if ((item->GetTileFlags() & kTileFlagPartialHue) != 0)
            itemHue = static_cast<uint16_t>(itemHue | kPartialHueBit);
        const AnimationChoice wornChoice = SelectCorpseAnimationGroup(animation, corpse.direction);
        PlannedFrame& frame = AddFrame(plan, FramePart::Worn);
        if (!ReadFrame(animation, corpse.direction, 0, 0, wornChoice, subject, frame.view)) {
            --plan.frameCount;
            continue;
        }
        frame.ax = ax;
        frame.ay = ay;
        frame.hue = itemHue;
        frame.layer = layer;
    }
}

RleFrame RunsOf(const AnimFrameView& view) { return RleFrame{view.pixels, view.length}; }

/// The rectangle of a planned figure (empty at the reference point when it draws nothing) and its cell
/// offset, which only the body frame decides.
WorldRect PlanRect(const FigurePlan& plan, int32_t& cellOffset) {
    WorldRect rect{plan.centreX, plan.topRef, plan.centreX, plan.topRef};
    cellOffset = 0;
    if (!plan.drawn && plan.body >= kNoBody) return rect;
    if (plan.bodyIndex >= 0) {
        const PlannedFrame& body = plan.frames[plan.bodyIndex];
        rect = FrameRect(body.view, body.ax, body.ay, plan.mirror);
        cellOffset = ComputeCellOffset(rect.right, plan.centreX);
        if (BodyCastsShadow(plan.body)) {
            rect.right += (body.view.height + std::max(body.view.centreY, 0)) / 2;
            rect.left -= 20;
        }
    }
    for (int i = 0; i < plan.frameCount; ++i) {
        if (i == plan.bodyIndex) continue;
        const PlannedFrame& frame = plan.frames[i];
        Unite(rect, FrameRect(frame.view, frame.ax, frame.ay, plan.mirror));
    }
    return rect;
}

/// Draws the planned frames in order; the shadow first when asked.
void DrawPlan(const FigurePlan& plan, const ClipRect& clip, bool shadow) {
    if (shadow && plan.bodyIndex >= 0) {
        const PlannedFrame& body = plan.frames[plan.bodyIndex];
        DrawRleShadow(plan.mirror, body.ax, body.ay, clip, RunsOf(body.view));
    }
    for (int i = 0; i < plan.frameCount; ++i) {
        const PlannedFrame& frame = plan.frames[i];
        DrawRleArt(plan.mirror, frame.hue, frame.ax, frame.ay, clip, frame.view.palette, RunsOf(frame.view));
    }
}

bool HitPlan(const FigurePlan& plan, int32_t px, int32_t py) {
    for (int i = 0; i < plan.frameCount; ++i) {
        const PlannedFrame& frame = plan.frames[i];
        if (RleArtHitTest(px, py, plan.mirror, frame.ax, frame.ay, RunsOf(frame.view))) return true;
    }
    return false;
}

/// The clip of a figure drawn in pieces: its own cell draws it down to the anchor line.
ClipRect ClipAtAnchor(const ClipRect& clip, int32_t anchorLine) {
    ClipRect lowered = clip;
    if (!IsDrawingBigMobPiece()) lowered.bottom = std::min(lowered.bottom, anchorLine - ViewCorner.y);
    return lowered;
}

}  // namespace

// ---- Tables and rules ----

const uint32_t* GetLayerOrder(LayerOrder order, int32_t direction) {
    const int32_t d = direction & 7;
    switch (order) {
        case LayerOrder::R13:
            return LayerDrawOrder[2][d];
        case LayerOrder::R5:
            return LayerDrawOrder[3][d];
        case LayerOrder::R20:
            return LayerDrawOrder[4][d];
        case LayerOrder::Normal:
            break;
    }
    return LayerDrawOrder[1][d];
}

LayerOrder ChooseLayerOrder(int32_t layer5Animation, int32_t layer13Animation, int32_t layer20Animation,
                            bool r5Allowed, bool r13Allowed) {
    if (layer20Animation == 1523) return LayerOrder::R20;
    if (layer5Animation == 1413 && r5Allowed) return LayerOrder::R5;
    if (layer13Animation >= 921 && layer13Animation <= 925 && r13Allowed) return LayerOrder::R13;
    return LayerOrder::Normal;
}

int32_t GetNotorietyHue(const CMobile* mobile) {
    static constexpr int32_t kHues[8] = {0, 89, 63, 946, 946, 144, 34, 53};
    if (mobile == nullptr) return 0;
    const int32_t notoriety = mobile->GetNotoriety();
    return notoriety >= 0 && notoriety <= 7 ? kHues[notoriety] : kHues[0];
}

int32_t RemapMountAction(int32_t mountBody, int32_t action) {
    const CMobTypeTable& types = GetMobileTypeTable();
    if (types.IsAnimal(mountBody)) {
        if (types.HasFlag10000(mountBody)) {
            if (action == 23) return 22;
            return action == 24 ? 24 : 25;
        }
        switch (action) {
            case 5:
            case 6:
            case 25:
                return 2;
            case 23:
                return 0;
            case 24:
                return 1;
            case 26:
            case 27:
            case 28:
            case 29:
                return types.HasFlag4000(mountBody) ? 2 : 5;
            default:
                break;
        }
    }
    return action >= 0 && action <= 12 ? action : kNoMountFrame;
}

bool IsMountRuleBody(const CMobile& mobile) {
    const CItem* mount = mobile.GetEquipment(CMobile::kMountLayer);
    return mobile.mounted != 0 && mount != nullptr &&
           GetMobileTypeTable().CheckFlag2000Rule(GetWorldBoundary().mountItemToBody(mount->graphic));
}

bool IsHairOrBeard(const CObj& object) {
    const uint8_t layer = GetStaticTileRecord(object.TileGraphic()).layer;
    return layer == 11 || layer == 16;
}

int32_t FrameBodyOf(int32_t body) {
    switch (body) {
        case 402:
            return 400;
        case 403:
            return 401;
        case 607:
            return 605;
        case 608:
            return 606;
        case 694:
            return 666;
        case 695:
            return 667;
        default:
            return body;
    }
}

// ---- Mobiles and the player ----

void CMobile::GetFigureBounds(WorldRect& bounds) {
    FigurePlan plan;
    PlanMobile(*this, plan);
    if (plan.override != nullptr) {
        GetWorldBoundary().animationOverrideRect(*plan.override, *this, bounds);
        return;
    }
    bounds = PlanRect(plan, cellOffset);
    anchorLine = plan.anchorLine;
    // Attached arts wider or taller than the figure widen it around its middle.
    for (Attachment& attachment : attachments) {
        int width = 0;
        int height = 0;
        GetArtSize(attachment.graphic + kItemArtIdBase, &width, &height);
        attachment.centringX = attachment.centringY = 0;
        const int32_t excessX = width - (bounds.right - bounds.left);
        const int32_t excessY = height - (bounds.bottom - bounds.top);
        if (excessX > 0) {
            attachment.centringX = excessX / 2;
            bounds.left -= excessX / 2;
            bounds.right += excessX / 2;
        }
        if (excessY > 0) {
            attachment.centringY = excessY / 2;
            bounds.top -= excessY / 2;
            bounds.bottom += excessY / 2;
        }
    }
}

void CMobile::ComputeScreenRect() { GetFigureBounds(screenRect); }

void CMobile::Draw(const ClipRect& clip) {
    if (graphic >= kNoBody || !IsInWorld()) return;
    FigurePlan plan;
    PlanMobile(*this, plan);
    if (plan.override != nullptr) {
        GetWorldBoundary().drawAnimationOverride(*plan.override, *this, clip);
        return;
    }
    const bool pieces = GetMobileTypeTable().CheckFlag2000Rule(graphic) || IsMountRuleBody(*this);
    const ClipRect figureClip = pieces ? ClipAtAnchor(clip, anchorLine) : clip;
    if (figureClip.top >= figureClip.bottom) return;
    bool shadow = BodyCastsShadow(graphic);
    if (IsPlayer()) shadow = shadow && (statusFlags & kStatusGreyed) == 0 && !IsGhost();
    DrawPlan(plan, figureClip, shadow);
    // Attachments, centred on the figure.
    const ClipRect rect{screenRect.left - ViewCorner.x, screenRect.top - ViewCorner.y,
                        screenRect.right - ViewCorner.x, screenRect.bottom - ViewCorner.y};
    for (const Attachment& attachment : attachments)
        DrawItemArtCentered(attachment.graphic, attachment.angle, rect, figureClip, attachment.hue,
                            attachment.blendMode);
}

void CMobile::GetScreenAnchor(int32_t& ax, int32_t& ay) const {
    if (IsPlayer()) {
        int32_t walkX = 0;
        int32_t walkY = 0;
        GetWalkScrollOffset(&walkX, &walkY);
        ax = (x + FacetExtent - y) * 22 + walkX + 1;
        ay = anchorLine + walkY;
        return;
    }
    ax = (x + FacetExtent - y) * 22 - pixelOffsetX + 1;
    ay = (x + y) * 22 - 4 * z - pixelOffsetY + 20;
}

void CMobile::GetArtBounds(uint16_t mountGraphic, int32_t centreX, int32_t centreY, WorldRect& bounds) {
    MountRow entry;
    GetMountAnimEntry(mountGraphic, &entry);
    bounds.left = centreX - entry.width / 2;
    bounds.top = centreY - entry.height / 2;
    bounds.right = bounds.left + entry.width;
    bounds.bottom = bounds.top + entry.height;
}

void CMobile::Place() {
    if (placed != 0) Unplace();
    ReleaseFigurePieces(*this);
    if (!IsInWorld()) return;
    SetSortKeys(MobileSortZ(z, GetHeight()));
    int32_t tileX = 0;
    int32_t tileY = 0;
    MovementCell(tileX, tileY);
    int32_t cellX = tileX;
    int32_t cellY = tileY;
    InsertIntoCellShifted(this, cellX, cellY);
    PlaceMobilePieces(*this, tileX + cellOffset, tileY - cellOffset);
}

void CMobile::MovementCell(int32_t& cellX, int32_t& cellY) const {
    cellX = x;
    cellY = y;
    if (IsPlayer()) {
        if (IsPlayerStepInProgress()) ShiftCellForWalkingPlayer(direction & 7, cellX, cellY);
    } else if (stepFramesLeft > 0) {
        ShiftCellForMovingMobile(direction & 7, cellX, cellY);
    }
}

void CMobile::Unplace() {
    if (placed == 0) return;
    ReleaseFigurePieces(*this);
    if (!IsHidden()) Invalidate();
    int32_t cellX = 0;
    int32_t cellY = 0;
    ShiftedCell(cellX, cellY);
    RemoveFromCell(this, cellX, cellY);
}

bool HitTestMobileFigure(CMobile& mobile, int32_t px, int32_t py) {
    if (mobile.graphic >= kNoBody) return false;
    FigurePlan plan;
    PlanMobile(mobile, plan);
    if (plan.override != nullptr) {
        return GetWorldBoundary().hitTestAnimationOverride(*plan.override, mobile, px, py);
    }
    return HitPlan(plan, px, py);
}

// ---- Corpses ----

void CCorpse::ComputeScreenRect() {
    FigurePlan plan;
    PlanCorpse(*this, plan);
    screenRect = PlanRect(plan, cellOffset);
    anchorLine = plan.anchorLine;
}

void CCorpse::Draw(const ClipRect& clip) {
    FigurePlan plan;
    PlanCorpse(*this, plan);
    if (!plan.drawn) return;
    const ClipRect figureClip = ClipAtAnchor(clip, anchorLine);
    if (figureClip.top >= figureClip.bottom) return;
    DrawPlan(plan, figureClip, false);
}

void CCorpse::Place() {
    if (placed != 0) Unplace();
    ReleaseFigurePieces(*this);
    if (!IsInWorld()) return;
    SetSortKeys(CorpseSortZ(z));
    int32_t cellX = x;
    int32_t cellY = y;
    InsertIntoCellShifted(this, cellX, cellY);
    PlaceCorpsePieces(*this, x + cellOffset, y - cellOffset);
}

void CCorpse::Unplace() {
    if (placed == 0) return;
    ReleaseFigurePieces(*this);
    if (!IsHidden()) Invalidate();
    RemoveFromCell(this, x + cellOffset, y - cellOffset);
}

/// A corpse that is not drawn yet (its mobile's death animation still plays) is not hit either: a click on
/// the dying figure must not open or take from a corpse the player cannot see.
bool HitTestCorpseFigure(CCorpse& corpse, int32_t px, int32_t py) {
    FigurePlan plan;
    PlanCorpse(corpse, plan);
    return plan.drawn && HitPlan(plan, px, py);
}
