// The calls of the macros up into the window floors: the target system's wait and messages, the answer with
// the last target and the war mode; and the cast's start of the target wait.
#include "frame/boundary_wiring.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/target_system.h"
#include "net/handlers/play_commands.h"
#include "net/handlers/target_handlers.h"
#include "world/world_boundary.h"

namespace {

constexpr const char* kTargetSystem = "game_windows/target_system";
constexpr const char* kTargetAnswers = "net/handlers/target_handlers";

void ToggleWarMode() { SetWarMode(-1); }

// The target system switched by its option, announced.
void ToggleTargetSystem() {
    FrontEndBoundary& links = GetFrontEndBoundary();
    const bool off = !links.getOptionBool(u"CurrentStatusGump");
    links.setOptionBool(u"CurrentStatusGump", off);
    SetTargetSystem(off, true);
}

}  // namespace

void WireMacros() {
    FrontEndBoundary& frontEnd = GetFrontEndBoundary();
    frontEnd.showClilocMessage.Claim(ShowClilocMessage, kTargetSystem);
    frontEnd.getTargetWait.Claim(GetTargetWait, kTargetSystem);
    frontEnd.setTargetWait.Claim(SetTargetWait, kTargetSystem);
    frontEnd.toggleTargetSystem.Claim(ToggleTargetSystem, kTargetSystem);
    frontEnd.answerTargetWithLastTarget.Claim(AnswerTargetWithLastTarget, kTargetAnswers);
    frontEnd.lastTargetSerial.Claim(LastTargetSerial, kTargetAnswers);
    frontEnd.toggleWarMode.Claim(ToggleWarMode, "net/handlers/play_commands");
    GetWorldBoundary().setTargetAfterCastFlags.Claim(SetTargetAfterCastFlags, kTargetSystem);
}
