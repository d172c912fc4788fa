// The calls of the macros up into the window floors: the target system's wait and messages, the answer with
// the last target and the war mode; and the cast's start of the target wait.
#include "chat/mail_gump.h"
#include "frame/boundary_wiring.h"
#include "frame/key_routing.h"
#include "frontend/frontend_boundary.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/party_gump.h"
#include "game_windows/target_macro_actions.h"
#include "game_windows/target_markers.h"
#include "game_windows/target_system.h"
#include "net/handlers/play_commands.h"
#include "net/handlers/target_handlers.h"
#include "world/item.h"
#include "world/world_boundary.h"

namespace {

// Fills slots of the front end's boundary, and one of the world's, so that code there can reach
// these calls through the boundary alone. Each Claim passes a function with the path of the module
// it is credited to. Functions that already fit are passed directly; the small wrappers fix an
// argument, turn a plain number into an enum value or read a global. The wrappers hold no state of
// their own.
constexpr const char* kTargetSystem = "game_windows/target_system";
constexpr const char* kTargetAnswers = "net/handlers/target_handlers";

// The slot takes no argument, so the toggle value -1 is fixed here.
void ToggleWarMode() { SetWarMode(-1); }

uint32_t ChooseTarget(int32_t choice, int32_t category) {
    // 1 gives Previous and 2 gives Nearest; any other number, 0 and negatives included, falls
    // through to Next, so an unknown choice is not rejected.
    const TargetChoice how = choice == 1 ? TargetChoice::Previous
                             : choice == 2 ? TargetChoice::Nearest
                                           : TargetChoice::Next;
    return ChooseTargetOfCategory(how, category);
}

void OpenTargetWindow(CItem* object) { OpenTargetGump(object); }
void OpenPartyChatWindow() { OpenPartyChat(); }
// Reads the global at each call, so a window opened or closed after the wiring is seen.
CGump* PartyChatWindow() { return g_partyChatGump; }

// The target system switched by its option, announced.
void ToggleTargetSystem() {
    FrontEndBoundary& links = GetFrontEndBoundary();
    // True when the option was off before this call, which makes it the new state as well: an
    // option at false is stored as true, and SetTargetSystem then receives true.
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
    frontEnd.setLastTargetObject.Claim(SetLastTargetObject, kTargetAnswers);
    frontEnd.chooseTarget.Claim(ChooseTarget, kTargetSystem);
    frontEnd.attackCurrentTarget.Claim(AttackCurrentTarget, kTargetSystem);
    frontEnd.useCurrentTarget.Claim(UseCurrentTarget, kTargetSystem);
    frontEnd.targetCurrentTarget.Claim(TargetCurrentTargetWithWarning, kTargetSystem);
    frontEnd.openTargetGump.Claim(OpenTargetWindow, "game_windows/target_markers");
    frontEnd.pasteClipboard.Claim(PasteFromClipboard, "frame/key_routing");
    frontEnd.openMailGump.Claim(OpenMailGump, "chat/mail_gump");
    frontEnd.openPartyManifest.Claim(OpenPartyManifest, "game_windows/party_gump");
    frontEnd.openPartyChat.Claim(OpenPartyChatWindow, "game_windows/party_gump");
    frontEnd.partyChatWindow.Claim(PartyChatWindow, "game_windows/party_gump");
    frontEnd.sendGuildButton.Claim(SendGuildButton, "game_windows/paperdoll_gump");
    frontEnd.sendQuestButton.Claim(SendQuestButton, "game_windows/paperdoll_gump");
    // The one slot here that belongs to the world's boundary, since the cast and not a macro uses
    // it.
    GetWorldBoundary().setTargetAfterCastFlags.Claim(SetTargetAfterCastFlags, kTargetSystem);
}
