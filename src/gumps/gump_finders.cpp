// The bulk closers of the top-level list, the finders of open windows, the re-placing of gumps that follow
// world objects, and the pop-up help flag.
#include "base/threads/text_utils.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_manager_internal.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "gumps/gump_text.h"
#include "gumps/object_handles.h"
#include "assets/legacy/localisation.h"
#include "render/frame_drawing.h"

namespace {

/// What a bulk closer does with one gump.
enum class Verdict { Keep, Close, ReplyAndClose, Minimize };

/// Walks the top-level list with the closer cursor (a closing gump may take others with it) and applies
/// the verdict to each gump.
template <typename Decide>
void CloseTopLevel(Decide decide) {
    const GumpBoundary& boundary = GetGumpBoundary();
    CGump* const saved = GumpCloserCursor;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = GumpCloserCursor) {
        if (!IsValidObject(gump)) break;
        GumpCloserCursor = gump->next;
        switch (decide(*gump)) {
            case Verdict::Keep:
                break;
            case Verdict::Minimize:
                boundary.minimizeGump(gump);
                break;
            case Verdict::ReplyAndClose:
                boundary.sendServerGumpReply(gump, 0);
                if (IsValidObject(gump)) delete gump;
                break;
            case Verdict::Close:
                delete gump;
                break;
        }
    }
    GumpCloserCursor = saved;
}

uint32_t ServerGumpId(CGump* gump) {
    const GumpBoundary& boundary = GetGumpBoundary();
    return boundary.serverGumpId(gump);
}

/// The windows that leaving the world keeps: the world view, the speech line, the game-area edge and the
/// pointer arrow.
bool IsWorldWindow(const CGump& gump) {
    return gump.IsMapGump() || gump.IsInputGump() || gump.IsGameAreaEdgeGump() || gump.IsPointGump();
}

}  // namespace

void CloseClosableGumps() {
    const GumpBoundary& boundary = GetGumpBoundary();
    CloseTopLevel([&](CGump& gump) {
        // A server gump goes only when it is disposable and closable; others stay and send nothing.
        if (gump.IsGenericGump()) {
            const bool closable = boundary.serverGumpClosable(&gump);
            return closable && gump.CloseWithAll() ? Verdict::ReplyAndClose : Verdict::Keep;
        }
        return gump.CloseWithAll() ? Verdict::Close : Verdict::Keep;
    });
}

void CloseGumpsOnServerRequest() {
    CloseTopLevel([](CGump& gump) {
        if (gump.IsGenericGump()) return gump.CloseWithAll() ? Verdict::ReplyAndClose : Verdict::Keep;
        if (!gump.CloseWithAll()) return Verdict::Keep;
        if (gump.IsChatGump()) return Verdict::Minimize;
        const bool kept = gump.IsTextGump() || gump.IsSkillGump() || gump.IsShardChatGump() ||
                          gump.IsShardChatContactsGump() || gump.IsRadarGump() || gump.IsPaperdollGump() ||
                          gump.IsStatusGump() || gump.IsNewItemPropGump();
        return kept ? Verdict::Keep : Verdict::Close;
    });
}

void CloseGumpsForHouseDesign() {
    CloseTopLevel([](CGump& gump) {
        const bool kind = gump.IsContainerGump() || gump.IsBookGump() || gump.IsShopGump() || gump.IsBillGump() ||
                          gump.IsPaperdollGump() || gump.IsSkillGump() || gump.IsStatusGump() ||
                          gump.IsTradeGump() || gump.IsGenericGump();
        return gump.CloseWithAll() && kind ? Verdict::Close : Verdict::Keep;
    });
}

void CloseWorldSessionGumps() {
    CloseTopLevel([](CGump& gump) { return IsWorldWindow(gump) ? Verdict::Keep : Verdict::Close; });
    // The view loses any backdrop and is drawn afresh.
    ResetWorldView();
}

// The client never calls it: no step closes all but the world's and the server's gumps.
void CloseNonWorldGumps() {
    CloseTopLevel(
        [](CGump& gump) { return IsWorldWindow(gump) || gump.IsGenericGump() ? Verdict::Keep : Verdict::Close; });
    ResetWorldView();
}

void CloseGumpsOwnedBy(uint32_t serial) {
    if (serial == 0) return;
    const GumpSeams& world = GetGumpSeams();
    CloseTopLevel([&](CGump& gump) {
        // A window knows its object by pointer, or by serial alone (a status bar of a mobile far away).
        const bool owned = (gump.owner != nullptr && world.objectSerial(gump.owner) == serial) ||
                           gump.ownerSerial == serial;
        return owned && !gump.IsStatusGump() ? Verdict::Close : Verdict::Keep;
    });
}

void DeleteModalMessageBox() {
    // A dying gump clears the modal pointer when it names it; a pointer to a box already gone is forgotten.
    CGump* const box = ModalGump;
    if (box == nullptr) return;
    if (!IsValidObject(box)) {
        ModalGump = nullptr;
        return;
    }
    delete box;
}

void CloseGenericGumps(uint32_t gumpId, int32_t /*unused*/) {
    CloseTopLevel([&](CGump& gump) {
        return gump.IsGenericGump() && ServerGumpId(&gump) == gumpId ? Verdict::Close : Verdict::Keep;
    });
}

CGump* FindGenericGumpById(uint32_t gumpId) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) return nullptr;
        if (gump->IsGenericGump() && ServerGumpId(gump) == gumpId) return gump;
    }
    return nullptr;
}

// The client never calls it: every window is found by its type test instead.
CGump* FindGumpByKindName(const char* name) {
    if (name == nullptr) return nullptr;
    for (CGump* gump = TopGumpTail; gump != nullptr; gump = gump->prev) {
        if (!IsValidObject(gump)) return nullptr;
        if (TextEqualsNoCase(gump->kindName, name)) return gump;
    }
    return nullptr;
}

CGump* CGump::FindForObject(const CObj* object, bool paperdoll, bool shop, CGump* listHead, bool status) {
    if (object == nullptr) return nullptr;
    const GumpSeams& world = GetGumpSeams();
    const bool mobile = world.objectIsMobile(object);
    const bool noFlag = !paperdoll && !shop && !status;
    for (CGump* gump = listHead; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) return nullptr;
        if (gump->owner == object) {
            // 1. A gump of the object, by kind and the flags.
            if (gump->IsCourseGump() || gump->IsStackGump()) return gump;
            if (gump->IsContainerGump() && world.objectIsContainer(object) && noFlag) return gump;
            if (gump->IsPaperdollGump() && mobile && paperdoll) return gump;
            if (gump->IsShopGump() && mobile && shop) return gump;
            if (gump->IsStatusGump() && status && (mobile || world.objectHasStatusFlag(object))) return gump;
            const bool special = gump->IsPaperdollGump() || gump->IsShopGump() || gump->IsStatusGump();
            if (!special && mobile && noFlag) return gump;
        } else if (gump->owner == nullptr && gump->ownerSerial == world.objectSerial(object)) {
            // 2. A status bar that knows the object by serial only.
            if (gump->IsStatusGump() && mobile) return gump;
        }
        // 3. Its children, without the status flag.
        if (CGump* found = FindForObject(object, paperdoll, shop, gump->firstChild, false)) return found;
    }
    return nullptr;
}

CGump* FindPaperdollForDragged(const CObj* item) {
    const GumpSeams& world = GetGumpSeams();
    if (item == nullptr) return nullptr;
    const CObj* holder = world.objectParent(item);
    if (holder == nullptr) return nullptr;
    const bool mobile = world.objectIsMobile(holder);
    const bool container = !mobile && world.objectIsContainer(holder);
    if (!mobile && !container) return nullptr;
    // A container names the window that shows it; that window may sit inside another (the two views of a
    // secure trade), where the walk of the top-level list below would not find it.
    if (container) {
        CGump* shown = world.containerWindow(holder);
        if (shown != nullptr && IsValidObject(shown)) return shown;
    }
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) return nullptr;
        if (gump->owner != holder) continue;
        if (mobile && gump->IsPaperdollGump()) return gump;
        if (container && gump->IsContainerGump()) return gump;
    }
    return nullptr;
}

void RefreshTextGumps() {
    const GumpBoundary& boundary = GetGumpBoundary();
    // Every plate moves: one walk finds the texts attached to windows for all of them.
    const AttachedTextBatch batch;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump)) break;
        if (gump->IsDamageNumbersGump()) {
            boundary.placeDamageNumber(gump);
        } else if (gump->IsBarkGump()) {
            boundary.placeOverObject(gump);
        } else if (gump->IsObjectHandleGump()) {
            // The view moved under every plate, a mobile's too: the placement is forced. A plate whose
            // object left the view ends at the end of this walk.
            boundary.placeObjectHandle(gump, true);
        }
    }
    DestroyPendingObjectHandles();
}

void UpdatePopupHelpFlag() {
    using GumpManagerInternal::g_pass;
    if (g_pass.popupHelpChecked) return;
    g_pass.popupHelpChecked = true;
    InitLocalisation();
    if (PopupHelpChosenByUser) return;
    PopupHelpEnabled = !TextEqualsNoCase(GumpText::CurrentLanguageName(), "english");
}
