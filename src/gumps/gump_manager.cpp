// The gump manager's state, start-up and shut-down, the drawing context, focus, the search under a point,
// the tick, the saved pieces of the world image and the single-click action on an object.
#include "gumps/gump_manager.h"

#include <algorithm>
#include <cstring>

#include "gumps/effect_queue.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_options.h"
#include "gumps/gump_positions.h"
#include "gumps/gump_seams.h"
#include "gumps/input_control.h"
#include "gumps/gump_manager_internal.h"
#include "gumps/object_handles.h"
#include "gumps/rect_union.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/world_requests.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "world/property_cache.h"
#include "world/property_requests.h"
#include "world/world_object.h"

CGump* TopGumpList = nullptr;
CGump* TopGumpTail = nullptr;
CGump* GumpCloserCursor = nullptr;
CGump* GumpTickCursor = nullptr;
CGump* FocusGump = nullptr;
CGump* HoverGump = nullptr;
CGump* PopupGump = nullptr;
bool PopupGumpHeld = false;
CGump* ModalGump = nullptr;
CGump* MenuBarGump = nullptr;
CGump* FrameToolTipGump = nullptr;
bool GumpDestroyingFlag = false;

namespace {

// The save buffer covers at least a 640 x 480 screen from start-up; the renderer grows it with the screen.
constexpr size_t kInitialSavePixels = 640 * 480;

// Program lifetime.
bool g_dcReady = false;
std::vector<SaveUnderPiece> g_saveList;
/// The pieces the running save walk recorded, and their union as the save list takes it.
std::vector<GumpRect> g_pendingSaves;
std::vector<GumpRect> g_pieceUnion;
RectUnion g_rectUnion;

bool InsideBackBuffer(ptrdiff_t index, const GumpRect& piece) {
    const ptrdiff_t count = static_cast<ptrdiff_t>(GetBackBufferPixelCount());
    const ptrdiff_t pitch = GetScreenWidth();
    const ptrdiff_t last = index + (piece.bottom - piece.top - 1) * pitch + (piece.right - piece.left);
    return index >= 0 && last <= count && static_cast<size_t>(last) <= ScreenSaveBuffer.size();
}

void RedrawSpeechLine() {
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.redrawSpeechLine();
}

}  // namespace

namespace GumpManagerInternal {

PassState g_pass;
uint64_t g_listChanges = 0;

}  // namespace GumpManagerInternal

using GumpManagerInternal::g_pass;

// ---- The save list ----

// Serves tests: lets a test read the saved pieces.
const std::vector<SaveUnderPiece>& GetSaveList() { return g_saveList; }

uint16_t* GetGumpDrawBits() { return g_pass.active ? g_pass.bits : GetBackBufferBits(); }

namespace {

/// Copies one piece's rows between the back buffer and the save buffer (`toSave` tells which way) and
/// answers whether it lay inside both.
bool CopyPiece(const GumpRect& piece, ptrdiff_t index, bool toSave) {
    uint16_t* const bits = GetBackBufferBits();
    if (bits == nullptr || !InsideBackBuffer(index, piece)) return false;
    const ptrdiff_t pitch = GetScreenWidth();
    const size_t bytes = sizeof(uint16_t) * static_cast<size_t>(piece.right - piece.left);
    uint16_t* const saved = ScreenSaveBuffer.data();
    for (ptrdiff_t at = index, end = index + (piece.bottom - piece.top) * pitch; at < end; at += pitch) {
        if (toSave) {
            std::memcpy(saved + at, bits + at, bytes);
        } else {
            std::memcpy(bits + at, saved + at, bytes);
        }
    }
    return true;
}

ptrdiff_t PieceIndex(const GumpRect& piece) {
    return (g_pass.active ? g_pass.offset : 0) + static_cast<ptrdiff_t>(piece.top) * GetScreenWidth() + piece.left;
}

}  // namespace

void SaveUnderRect(const GumpRect& screenRect) {
    if (GetBackBufferBits() == nullptr || screenRect.IsEmpty()) return;
    const ptrdiff_t index = PieceIndex(screenRect);
    if (!InsideBackBuffer(index, screenRect)) return;
    // In the pass the pieces are copied together once the save walk has recorded them all: windows overlap,
    // and the union of their rectangles is far smaller than their sum.
    if (g_pass.active) {
        g_pendingSaves.push_back(screenRect);
        return;
    }
    // Every piece is recorded, however many a frame has: an unrecorded one would never be put back.
    CopyPiece(screenRect, index, true);
    g_saveList.push_back(SaveUnderPiece{screenRect, static_cast<size_t>(index)});
}

void SaveRecordedPieces() {
    // Every piece holds the world as it was before any gump of this piece of the frame was drawn, so the
    // union of the pieces, saved once, puts back the same pixels.
    g_pieceUnion.clear();
    g_rectUnion.Cover(g_pendingSaves, g_pieceUnion);
    g_pendingSaves.clear();
    for (const GumpRect& piece : g_pieceUnion) {
        const ptrdiff_t index = PieceIndex(piece);
        if (CopyPiece(piece, index, true)) g_saveList.push_back(SaveUnderPiece{piece, static_cast<size_t>(index)});
    }
}

void RestoreSaveUnder() {
    // Pieces recorded but never saved hold nothing to put back.
    g_pendingSaves.clear();
    for (auto it = g_saveList.rbegin(); it != g_saveList.rend(); ++it)
        CopyPiece(it->piece, static_cast<ptrdiff_t>(it->index), false);
    g_saveList.clear();
}

// ---- Start-up, shut-down and the drawing context ----

void InitGumpSystem() {
    MenuBarGump = nullptr;
    if (ScreenSaveBuffer.size() < kInitialSavePixels) ScreenSaveBuffer.resize(kInitialSavePixels, 0);
    g_saveList.clear();
    g_saveList.reserve(kSaveListReserve);
    g_pendingSaves.clear();
    g_dcReady = false;
    GumpCloserCursor = GumpTickCursor = nullptr;
    FocusGump = HoverGump = PopupGump = ModalGump = FrameToolTipGump = nullptr;
    PopupGumpHeld = false;
    GumpDestroyingFlag = false;
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.clearWindowGlobals();
    boundary.loadSkillGroups();
}

void ShutdownGumpSystem() {
    // Every way out (the quit, an error box, a fatal line) forgets the effect sequences first: a closing effect
    // window would otherwise start its sequence's next record while the list is torn down.
    ResetEffectQueue();
    while (TopGumpList != nullptr) delete TopGumpList;
    if (FrameToolTipGump != nullptr) delete FrameToolTipGump;
    PopupGump = nullptr;
    g_dcReady = false;
    FreeBackBufferDib();
    ScreenSaveBuffer.clear();
    ScreenSaveBuffer.shrink_to_fit();
    g_saveList.clear();
    g_pendingSaves.clear();
    ClearObjectHandleRegistry();
    ClearGumpPositions();
}

void ResetGumpDC() {
    // 1. The old context goes with its back buffer.
    if (g_dcReady) {
        FreeBackBufferDib();
        g_dcReady = false;
    }
    // 2. The back buffer for the screen size, and the save buffer grown to it.
    CreateBackBuffer();
    // 3. The context is the back buffer itself here: ready once the buffer exists.
    g_dcReady = GetBackBufferBits() != nullptr;
    // 4. The game view kept inside the screen.
    const GameViewPoint before = GameViewPos;
    GameViewPos.x = std::max(GameViewPos.x, 0);
    GameViewPos.y = std::max(GameViewPos.y, 0);
    if (GameViewPos.x + GetGameViewWidth() > GetScreenWidth()) GameViewPos.x = GetScreenWidth() - GetGameViewWidth();
    if (GameViewPos.y + GetGameViewHeight() > GetScreenHeight())
        GameViewPos.y = GetScreenHeight() - GetGameViewHeight();
    if (GameViewPos.x != before.x || GameViewPos.y != before.y) InvalidateWorldView();
}

// Serves tests.
bool IsGumpDCReady() { return g_dcReady; }

void ForgetGumpInManager(const CGump* gump) {
    if (HoverGump == gump) HoverGump = nullptr;
    if (ModalGump == gump) ModalGump = nullptr;
    if (PopupGump == gump) PopupGump = nullptr;
    if (MenuBarGump == gump) MenuBarGump = nullptr;
    if (FrameToolTipGump == gump) FrameToolTipGump = nullptr;
    if (g_pass.lastTipGump == gump) g_pass.lastTipGump = nullptr;
}

void UnlinkGoneTopLevelGump(const CGump* gone, CGump* older) {
    // The newer neighbour: the last live gump before it from the head. When the walk meets another broken
    // gump first, the forward links are left as they are and only the backward walk is cut.
    CGump* newer = nullptr;
    bool reached = false;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (gump == gone) {
            reached = true;
            break;
        }
        if (!IsValidObject(gump)) break;
        newer = gump;
    }
    if (!reached) newer = nullptr;
    ++GumpManagerInternal::g_listChanges;
    if (reached) {
        if (newer != nullptr) {
            newer->next = older;
        } else {
            TopGumpList = older;
        }
    }
    if (older != nullptr) {
        older->prev = newer;
    } else {
        TopGumpTail = newer;
    }
}

// ---- Focus ----

void SetFocusGump(CGump* gump) {
    if (FocusGump == gump) return;
    CommitFocusGump();
    FocusGump = gump;
    RedrawSpeechLine();
}

void CommitFocusGump() {
    // 1. The focus pointer is cleared first; nothing is committed while gumps are being destroyed.
    CGump* const gump = FocusGump;
    if (gump == nullptr) return;
    FocusGump = nullptr;
    if (GumpDestroyingFlag) return;
    // 2. The commit of the first class that applies.
    if (IsValidObject(gump)) {
        bool found = true;
        FocusCommit what = FocusCommit::ServerGump;
        if (gump->IsGenericGump()) {
            what = FocusCommit::ServerGump;
        } else if (gump->IsChatControl() || gump->IsGMChatControl()) {
            what = FocusCommit::ChatControl;
        } else if (gump->IsProfGump()) {
            what = FocusCommit::ProfGump;
        } else if (gump->IsEscalateGump()) {
            what = FocusCommit::EscalateGump;
        } else if (gump->IsStackGump()) {
            what = FocusCommit::StackGump;
        } else if (gump->IsInputControl() || gump->IsUnicodeInputControl()) {
            if (gump->artId == kFocusedFieldArt) gump->artId = kUnfocusedFieldArt;
            what = FocusCommit::InputControl;
        } else if (gump->IsBookGump()) {
            what = FocusCommit::BookGump;
        } else if (gump->IsBBMsgGump()) {
            what = FocusCommit::BulletinMessage;
        } else if (gump->IsSkillGump()) {
            what = FocusCommit::SkillGroups;
        } else if (gump->IsEditListGump()) {
            what = FocusCommit::EditList;
        } else if (gump->IsUnicodeEditListGump()) {
            what = FocusCommit::UnicodeEditList;
        } else {
            found = false;
        }
        const GumpBoundary& boundary = GetGumpBoundary();
        if (found) boundary.commitFocus(what, gump);
        // A text field shows its unfocused form (no caret) from now on.
        if (what == FocusCommit::InputControl && IsValidObject(gump)) RedrawIfInputControl(gump);
    }
    // 3. The speech line shows its caret again.
    RedrawSpeechLine();
}

bool HasFocusGump() { return FocusGump != nullptr && IsValidObject(FocusGump); }

bool FocusGumpIsKeyCaptureField() {
    if (!HasFocusGump()) return false;
    CGump* const window = FocusGump->parent;
    if (window == nullptr || !IsValidObject(window) || !window->IsOptionsGump())
        return false;
    const GumpBoundary& boundary = GetGumpBoundary();
    return boundary.isKeyCaptureField(window, FocusGump);
}

void RunKeyCaptureOnFocusGump() {
    if (!FocusGumpIsKeyCaptureField()) return;
    const GumpBoundary& boundary = GetGumpBoundary();
    boundary.runKeyCapture(FocusGump->parent, FocusGump);
}

bool FocusGumpIsSingleLineInput() {
    return HasFocusGump() && (FocusGump->IsInputControl() || FocusGump->IsUnicodeInputControl());
}

void SendKeyToFocusGump(uint32_t code) {
    if (HasFocusGump()) FocusGump->OnKey(code);
}

// ---- The gump under a point ----

CGump* GumpAtPoint(int x, int y, const CGump* excluded, bool forHover) {
    // 1. The modal gump alone.
    if (ModalGump != nullptr) {
        if (!IsValidObject(ModalGump)) return nullptr;
        int lx = x;
        int ly = y;
        CGump::ScreenToLocal(ModalGump, lx, ly);
        return ModalGump->HitTest(lx, ly) ? ModalGump->ChildAt(lx, ly, excluded) : nullptr;
    }
    // 2. The topmost gump that takes the point; overhead texts only when clickable (for the hover rule).
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) return nullptr;
        if (gump == excluded || gump->visible == 0) continue;
        int lx = x;
        int ly = y;
        CGump::ScreenToLocal(gump, lx, ly);
        if (!gump->HitTest(lx, ly)) continue;
        if (gump->IsBarkGump() && forHover && !IsBarkGumpClickable(gump)) continue;
        return gump->ChildAt(lx, ly, excluded);
    }
    // 3. None.
    return nullptr;
}

bool IsBarkGumpClickable(CGump* gump) {
    if (gump == nullptr) return false;
    if (gump->IsItemPropGump()) return true;
    const CObj* object = gump->owner;
    if (object == nullptr) return false;
    const GumpSeams& world = GetGumpSeams();
    return world.objectIsMobile(object) || world.objectIsCorpse(object);
}

// ---- The tick ----

void ExpireTimedGumps() {
    const GumpBoundary& boundary = GetGumpBoundary();
    const uint32_t now = Platform::TickMs();
    CGump* const saved = GumpCloserCursor;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = GumpCloserCursor) {
        if (!IsValidObject(gump)) break;
        GumpCloserCursor = gump->next;
        if ((gump->IsBarkGump() || gump->IsItemPropGump()) && boundary.timedGumpExpired(gump, now))
            delete gump;
    }
    GumpCloserCursor = saved;
}

void GumpTick() {
    const GumpBoundary& boundary = GetGumpBoundary();
    // 1. Timed gumps.
    ExpireTimedGumps();
    // 2. The radar.
    boundary.radarTick();
    // 3. Every top-level gump ticks; a tick may destroy gumps.
    CGump* const saved = GumpTickCursor;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = GumpTickCursor) {
        if (!IsValidObject(gump)) break;
        GumpTickCursor = gump->next;
        gump->Tick();
    }
    GumpTickCursor = saved;
    // 4. From the oldest: a broken gump leaves the list and ends the walk; damage numbers follow their mobiles.
    for (CGump *gump = TopGumpTail, *older = nullptr; gump != nullptr; older = gump, gump = gump->prev) {
        if (!IsValidObject(gump)) {
            UnlinkGoneTopLevelGump(gump, older);
            break;
        }
        if (gump->IsDamageNumbersGump()) boundary.updateDamageNumber(gump);
    }
    // 5. The item property gump's timing.
    boundary.itemPropTick();
    // 6. The object handles, shown while the option is on, in the game, with Ctrl and Shift held (the draw
    // step's pass has usually done it already).
    UpdateObjectHandles(ObjectHandlesWanted(), false);
}

void FinishGumpFrame(const GumpRect& rect) {
    if (!g_dcReady) return;
    g_pass.lastFrameRect = GumpRect{std::max(rect.left, 0), std::max(rect.top, 0),
                                    std::min(rect.right, GetScreenWidth()), std::min(rect.bottom, GetScreenHeight())};
    const GumpBoundary& boundary = GetGumpBoundary();
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsStatusGump()) boundary.updateStatusFields(gump);
    }
    boundary.updateTargetStatus();
    PresentFrame();
}

void SingleClickObject(CObj* object) {
    const uint32_t serial = object != nullptr ? GetDrawItemSerial(*object) : 0;
    if (serial == 0) return;
    // In the Single Click property mode an object with a list shows it instead of being looked at.
    if (g_itemPropsMode == kItemPropsModeSingleClick && IsFeature5Enabled() && HasPropertyList(serial)) {
        GetGumpBoundary().showItemProps(serial, true);
        return;
    }
    SendSingleClickRequest(serial);
}

// Serves tests.
void ResetGumpManagerForTests() {
    g_pass.lastTipGump = nullptr;
    g_pass.lastTipText = CWideString();
    g_pass.lastTipTime = 0;
    g_pass.popupHelpChecked = false;
    g_saveList.clear();
    g_pendingSaves.clear();
}
