// The context help command.
#include "net/handlers/help_handlers.h"

#include <cstdint>

#include "gumps/context_help_gump.h"
#include "net/packet_reader.h"

namespace {

// Carries out one help-window command from the server: the fields are read in full first, then the
// command number picks the single call that acts on them, and an unknown number does nothing.
enum ContextHelpCommand : uint8_t {
    kShowTopic = 1,
    kClearHighlight = 2,
    kPlaceWindow = 3,
    kLockWindow = 4,
    kPinWindow = 5,
};

}  // namespace

void HandleContextHelpPacket(PacketReader& reader) {
    const uint8_t command = reader.U8();
    // Only command 1 has these four bytes; reading them for another command would swallow its
    // value byte.
    const uint32_t topic = command == kShowTopic ? reader.U32() : 0;
    const uint8_t value = reader.U8();
    // One check covers all the reads above, so it has to stand before the switch.
    if (!reader.Ok()) return;
    switch (command) {
        case kShowTopic:
            ShowHelpTopic(static_cast<int32_t>(topic), value != 0 ? 1 : 0);
            return;
        case kClearHighlight:
            ContextHelpHighlight = false;
            return;
        case kPlaceWindow:
            PlaceContextHelpWindow(value);
            return;
        case kLockWindow:
            LockContextHelpWindow(value != 0);
            return;
        case kPinWindow:
            PinContextHelpWindow(value != 0);
            return;
        default:
            return;
    }
}
