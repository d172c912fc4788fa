// The gump framework's table of calls into the floors above it, and its reading of world objects.
#include "gumps/gump_links.h"

#include "world/container.h"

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
    for (CGump** slot : {&item->attachedGump1, &item->attachedGump2, &item->namePlate, &item->attachedGump3}) {
        if (*slot == gump) *slot = nullptr;
    }
    if (item->IsContainer()) {
        auto* container = static_cast<CContainer*>(item);
        if (container->openWindow == gump) container->openWindow = nullptr;
    }
}

GumpLinks DefaultGumpLinks() {
    GumpLinks links;
    links.objectIsPlayer = ObjectIsPlayer;
    links.objectIsMobile = ObjectIsMobile;
    links.objectIsContainer = ObjectIsContainer;
    links.objectIsCorpse = ObjectIsCorpse;
    links.objectSerial = ObjectSerial;
    links.objectHasStatusFlag = ObjectHasStatusFlag;
    links.objectParent = ObjectParent;
    links.forgetObjectGump = ForgetObjectGump;
    return links;
}

// Program lifetime: filled at start-up.
GumpLinks g_gumpLinks = DefaultGumpLinks();

}  // namespace

GumpLinks& GetGumpLinks() { return g_gumpLinks; }

void ResetGumpLinks() { g_gumpLinks = DefaultGumpLinks(); }
