// The gump framework's readings of the world model, where tests stand their own in.
#include "gumps/gump_seams.h"

#include "render/frame_drawing.h"
#include "world/container.h"
#include "world/draw_item.h"
#include "world/object_lists.h"
#include "world/player.h"
#include "world/world_object.h"

namespace {

// World objects: every reading first asks whether the object still lives (a gump may outlast the object
// it shows; pooled objects fail the test while they wait in their pool).
bool IsLiveObject(const CObj* object) { return object != nullptr && IsValidObject(object); }

/// The item part of an object: every object with a serial (plain objects are statics and ghosts).
const CItem* AsItem(const CObj* object) {
    return IsLiveObject(object) && object->IsDynamic() ? static_cast<const CItem*>(object) : nullptr;
}

bool ObjectIsPlayer(const CObj* object) { return IsLiveObject(object) && object->IsPlayer(); }
bool ObjectIsMobile(const CObj* object) { return IsLiveObject(object) && object->IsMobile(); }
bool ObjectIsContainer(const CObj* object) { return IsLiveObject(object) && object->IsContainer(); }
bool ObjectIsCorpse(const CObj* object) { return IsLiveObject(object) && object->IsCorpse(); }

uint32_t ObjectSerial(const CObj* object) {
    const CItem* item = AsItem(object);
    return item != nullptr ? item->serial : 0;
}

bool ObjectHasStatusFlag(const CObj* object) {
    const CItem* item = AsItem(object);
    return item != nullptr && item->statusFlags != 0;
}

CObj* ObjectParent(const CObj* object) {
    const CItem* item = AsItem(object);
    return item != nullptr ? item->parent : nullptr;
}

void ForgetObjectGump(CObj* object, CGump* gump) {
    const CItem* shown = AsItem(object);
    if (shown == nullptr) return;
    auto* item = const_cast<CItem*>(shown);
    for (CGump** slot :
         {&item->attachedGump1, &item->attachedGump2, &item->namePlate, &item->attachedGump3}) {
        if (*slot == gump) *slot = nullptr;
    }
    if (item->IsContainer()) {
        auto* container = static_cast<CContainer*>(item);
        if (container->openWindow == gump) container->openWindow = nullptr;
    }
}

CGump* ContainerWindow(const CObj* object) {
    if (!IsLiveObject(object) || !object->IsContainer()) return nullptr;
    return static_cast<const CContainer*>(object)->openWindow;
}

bool ObjectExists(uint32_t serial) { return FindObjBySerial(serial) != nullptr; }

constexpr GumpSeams kWorldModel{
    ObjectIsPlayer,         ObjectIsMobile,   ObjectIsContainer,
    ObjectIsCorpse,         ObjectSerial,     ObjectHasStatusFlag,
    ObjectParent,           ForgetObjectGump, ContainerWindow,
    PickWorldItemAtViewPoint,
    GetDrawItemSerial,      ObjectExists,     GetPlayerHoverGump,
    ClearPlayerHoverTarget,
};

// Program lifetime: the world model's answers, unless a test stood its own in.
GumpSeams g_seams = kWorldModel;

}  // namespace

GumpSeams& GetGumpSeams() { return g_seams; }

// Serves tests.
void ResetGumpSeams() { g_seams = kWorldModel; }
