// Pending: empty bodies for the gump framework.
#include "gumps/pending_gumps.h"

#include "base/pending_calls.h"
#include "render/back_buffer.h"
#include "net/world_requests.h"
#include "world/mobile.h"

bool BuffBarOpenRequested = false;
bool ObjectUseQueuePaused = true;

void OpenBuffIconsGump() {}
void ObjectUseQueueTick() {}
bool IsContextMenuPending() { return false; }
void RequestContextMenu(uint32_t serial) { ReportPendingCall("RequestContextMenu", {serial}); }
void SingleClickObject(CObj* object) {
    const uint32_t serial = object != nullptr ? GetDrawItemSerial(*object) : 0;
    if (serial != 0) SendSingleClickRequest(serial);
}
bool ContextMenuHitTest(int, int) { return false; }
void CloseContextMenu() {}
bool RaiseContextHelpWindow() { return false; }
void OpenContextHelpWindow(const char*) {}
void SaveDesktopLayout() {}
void OpenGumpByArtId(int) {}

CGump* OpenOtherStandardGump(CItem* object, int32_t artId, int32_t optionA, int32_t optionB, int32_t optionC) {
    ReportPendingCall("OpenGumpByArtId", {object != nullptr ? static_cast<int64_t>(object->serial) : -1,
                                          artId, optionA, optionB, optionC});
    return nullptr;
}
bool IsContainerReopenQueueDone() { return true; }
void TakeReopenPlacement(CGump*, uint32_t serial) { ReportPendingCall("TakeReopenPlacement", {serial}); }
void CreateMissileMobileToMobile(CMobile* source, CMobile* target, uint16_t graphic, int32_t speed,
                                 int32_t flagA, int32_t flagB) {
    ReportPendingCall("CreateMissileMobileToMobile",
                      {source->serial, target->serial, graphic, speed, flagA, flagB});
}
void CreateMissileMobileToPos(CMobile* source, int32_t x, int32_t y, int32_t z, uint16_t graphic,
                              int32_t speed, int32_t flagA, int32_t flagB) {
    ReportPendingCall("CreateMissileMobileToPos", {source->serial, x, y, z, graphic, speed, flagA, flagB});
}
void CreateMissilePosToMobile(int32_t x, int32_t y, int32_t z, CMobile* target, uint16_t graphic,
                              int32_t speed, int32_t flagA, int32_t flagB) {
    ReportPendingCall("CreateMissilePosToMobile", {x, y, z, target->serial, graphic, speed, flagA, flagB});
}
void CreateMissilePosToPos(int32_t sourceX, int32_t sourceY, int32_t sourceZ, int32_t targetX,
                           int32_t targetY, int32_t targetZ, uint16_t graphic, int32_t speed, int32_t flagA,
                           int32_t flagB) {
    ReportPendingCall("CreateMissilePosToPos",
                      {sourceX, sourceY, sourceZ, targetX, targetY, targetZ, graphic, speed, flagA, flagB});
}
void ShiftMissileGumps(int32_t dx, int32_t dy) { ReportPendingCall("ShiftMissileGumps", {dx, dy}); }
void GiveNameToActivePickField(const char* name) { ReportPendingCall("GiveNameToActivePickField", {}, name); }

namespace {
bool g_effectSequencingForTests = false;
}
bool IsEffectSequencing() { return g_effectSequencingForTests; }
void AppendEffectSequenceRecord(int32_t kind, const uint8_t* bytes, uint32_t length) {
    ReportPendingCall("CSequence::Append", {kind, length},
                      std::string_view(reinterpret_cast<const char*>(bytes), length));
}
namespace PendingGumpsTesting {
void SetEffectSequencing(bool on) { g_effectSequencingForTests = on; }
}  // namespace PendingGumpsTesting

void CloseGumpsOwnedBy(uint32_t) {}

void OpenDesktopFile() { ReportPendingCall("OpenDesktopFile"); }

namespace {
// World session: whether the help window double is open.
bool g_helpGumpOpen = false;
}  // namespace
bool IsHelpGumpOpen() { return g_helpGumpOpen; }
void CloseHelpGump() {
    if (g_helpGumpOpen) ReportPendingCall("CloseHelpGump");
    g_helpGumpOpen = false;
}
void OpenHelpGump(int32_t x, int32_t y, int32_t width, int32_t height, const char16_t* text) {
    std::string narrow;
    for (const char16_t* p = text; p != nullptr && *p != 0; ++p) narrow.push_back(*p < 0x80 ? static_cast<char>(*p) : '?');
    g_helpGumpOpen = true;
    ReportPendingCall("HelpGump", {x, y, width, height}, narrow);
}
