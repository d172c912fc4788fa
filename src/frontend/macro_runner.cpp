// The macro runner: key lookup, the step-by-step run on the world tick, and the actions of the steps.
#include "frontend/macro_runner.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/text_functions.h"
#include "frontend/frontend_boundary.h"
#include "frontend/macro_model.h"
#include "frontend/message_boxes.h"
#include "frontend/quit_logout.h"
#include "gumps/backpack_finders.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/standard_gumps.h"
#include "net/feature_flags.h"
#include "net/game_connection.h"
#include "net/general_info_requests.h"
#include "net/target_cursor.h"
#include "net/packet_codec.h"
#include "net/play_requests.h"
#include "net/world_requests.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/text/unicode_speech.h"
#include "world/bandages_figurines.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/object_actions.h"
#include "world/object_lists.h"
#include "world/object_names.h"
#include "world/player.h"
#include "world/skill_names.h"
#include "world/spell_tables.h"
#include "render/mount_tables.h"
#include "world/update_range.h"
#include "world/weapon_abilities.h"
#include "world/walking.h"
#include "world/world_boundary.h"
#include "world/world_object.h"

// Runs the macros of the macro list against the world. A key press is looked up with
// FindMacroForKey, StartMacro marks the found position as running, and each MacroTick then runs at
// most one step through RunMacroAction and RunStep, which check what the step needs and dispatch
// on its action. Delays and target waits hold the run between ticks, and only a step that reports
// failure is tried again. The running position indexes the list in macro_model, so
// ReplaceMacroList calls StopMacro before it swaps the list. ActionDelayCounter blocks arm and
// disarm steps while it is above 0.
int ActionDelayCounter = 0;

namespace {

// Failed attempts before a macro stops, and the ticks an arm or disarm blocks the next one.
constexpr int32_t kFailLimit = 10;
constexpr int32_t kArmCooldownTicks = 22;

// The runner; program lifetime. The running macro is a position in the list, and replacing the list stops
// the runner, so a position never outlives its list.
struct RunnerState {
    // True from StartMacro until the last step is done, the failures exceed kFailLimit or
    // StopMacro is called; position and stepIndex mean something only while it is set.
    bool running = false;
    int32_t position = -1;
    // The step to run next. It advances only after a step reports success, so a failed step is run
    // again on a later tick.
    int32_t stepIndex = 0;
    // Set by a Delay step. MacroTick tests it before anything else, so no step runs while it is
    // set.
    bool delaying = false;
    int32_t delayTicks = 0;
    int32_t delayCounter = 0;
    // Failed attempts counted towards kFailLimit; the attempt that takes it above 10, the eleventh
    // counted, stops the macro and clears it.
    int32_t failCount = 0;
};
// Shared by RunStep, which arms a delay, and MacroTick, which counts it down.
RunnerState g_runner;

// The memories of the actions; program lifetime (the sets are also saved in the macro file).
std::array<DressSet, kMacroSetCount> g_dressSets{};
// Index 0 holds the serial worn on layer 1 and index 1 the one on layer 2, the reverse of the
// layer order in g_armMemory below. A serial of 0 means the layer was empty when recorded.
std::array<ArmSet, kMacroSetCount> g_armSets{};
std::array<uint32_t, 2> g_armMemory{};  // index 0: hand 1 (layer 2), index 1: hand 2 (layer 1)
// Kept as a serial and not as a pointer, so a mobile that has left the world is simply not found
// in the list any more. 0 means none was chosen yet.
uint32_t g_targetNextSerial = 0;        // the mobile "TargetNext" chose last

// The macro texts of the system.
constexpr const char* kArmWait = "You must wait to perform another action.";
constexpr const char* kArmNoHand = "You must select the right or left arm in the macro options.";
constexpr const char* kArmNothing = "You must first disarm a weapon in order to arm one.";
constexpr const char* kDressSaved = "The Dress Macro has saved.";
constexpr const char* kArmSaved = "The Arm Macro has saved.";
constexpr const char* kNoLastTarget = "You have no last target set.";
constexpr const char* kQuestion = "Quit         Veloria Online?";
constexpr const char* kAlwaysRunOn = "Always Run is now on.";
constexpr const char* kAlwaysRunOff = "Always Run is now off.";
constexpr const char* kDesktopSaved = "Done saving desktop.";
constexpr const char* kOpeningCancelled = "Cancelled opening containers.";
constexpr const char* kNoMobilesToSelect = "There are no mobiles on screen to select.";
// Localised refusals: an action of the target system while dragging (one per action, select next first),
// no current target, no bandage.
constexpr int32_t kClilocDraggingSelectNext = 1075980;
// Stands one below the dragging messages, which take the six numbers 1075980 to 1075985, one per
// target system action.
constexpr int32_t kClilocNoCurrentTarget = 1075979;
constexpr int32_t kClilocNoBandage = 1076216;
// The encoded command that equips the last weapon again.
constexpr uint16_t kEquipLastWeaponCommand = 0x1E;

// Text commands (0x12) the actions send.
constexpr uint8_t kUseSkillCommand = 0x24;
constexpr uint8_t kOpenDoorCommand = 0x58;
constexpr uint8_t kGestureCommand = 0xC7;
constexpr uint8_t kVirtueCommand = 0xF4;

void SystemText(const char* text) { GetGumpBoundary().showSystemMessage(0, 3, text); }
void Cliloc(int32_t number) { GetFrontEndBoundary().showClilocMessage(number); }

// Gives 0 without a player, which the callers that send requests test for before sending.
uint32_t PlayerSerial() { return g_player != nullptr ? g_player->serial : 0; }

// ---- The window table of Open, Close, Minimize and Maximize ----

bool IsPlayersWindow(const CGump* gump, bool (CGump::*test)() const) {
    // The test is passed as a member pointer so that the paperdoll and status checks share the
    // owner comparison; another character's paperdoll is not taken for the player's own.
    return (gump->*test)() && gump->ownerSerial == PlayerSerial();
}

/// The mailbox is the window that holds a mail list (the list itself is one of its children).
bool HoldsMailList(const CGump* gump) {
    if (gump->IsHTMLMailList()) return true;
    // Looks at direct children only, not at their children in turn.
    for (const CGump* child = gump->firstChild; child != nullptr; child = child->next) {
        if (child->IsHTMLMailList()) return true;
    }
    return false;
}

// Matches a gump against a window number of the macro vocabulary. Numbers without a case, such as
// 11, 17 and 19, match nothing, so a Close step for them does nothing.
bool FoundAs(CGump* gump, int32_t window) {
    switch (window) {
    case 0: return gump->IsOptionsGump();
    case 1: return IsPlayersWindow(gump, &CGump::IsPaperdollGump);
    case 2: return IsPlayersWindow(gump, &CGump::IsStatusGump);
    case 3: return gump->IsTextGump();  // the journal is the one text window
    case 4: return gump->IsSkillGump();
    // All eight spellbook windows share one test that does not tell the books apart: a Close step
    // for window 12 closes whichever spellbook comes first in the list, even one opened as window
    // 5.
    case 5: case 12: case 13: case 15: case 16: case 18: case 20: case 22: return gump->IsSpellBookGump();
    case 6: return gump->IsChatGump();
    // A container counts as this window only when its owner is the item the player wears on layer
    // 21, the same item OpenMacroWindow double-clicks for window 7. Other open containers are
    // passed over.
    case 7: return gump->IsContainerGump() && g_player != nullptr && g_player->GetEquipment(21) != nullptr &&
                   gump->ownerSerial == g_player->GetEquipment(21)->serial;
    case 8: return gump->IsRadarGump();
    case 9: return HoldsMailList(gump);
    case 10: return gump->IsPartyGump();
    case 14: return gump->IsAbilityBookGump();
    case 21: return gump->IsRacialBookGump();
    default: return false;
    }
}

// Returns the first match in the order of TopGumpList, or null. When several windows fit, a step
// acts on that one only.
CGump* FindMacroWindow(int32_t window) {
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (FoundAs(gump, window)) return gump;
    }
    return nullptr;
}

// Opens a window either locally or by a request to the server; in the second case nothing is on
// screen yet when the step ends, and the macro goes on regardless. The numbers must agree with
// those in FoundAs, or a window could be opened but not closed by the same macro word.
void OpenMacroWindow(int32_t window) {
    const uint32_t player = PlayerSerial();
    switch (window) {
    case 0: OpenGumpByArtId(5000); break;
    // Sent with the top bit set in the serial, unlike the plain double-click that window 7 uses.
    case 1: if (player != 0) SendDoubleClickRequest(player | 0x80000000u); break;
    case 2:
        if (g_player != nullptr) {
            OpenGumpByArtId(g_player, 8, 0, 0, 0);
            SendStatusRequest(kStatusRequestStatus, player);
        }
        break;
    case 3: OpenGumpByArtId(kJournalGumpArt); break;
    case 4:
        if (player == 0) break;
        // The skill list the server sends back opens the window.
        GetGumpBoundary().setSkillGumpWanted(true);
        SendStatusRequest(kStatusRequestSkills, player);
        break;
    // The book number passed here follows no formula from the window number: 5 gives 1, 12 gives
    // 2, 13 gives 3, 15 gives 5 and 22 gives 9. A new book needs its own pair here and its window
    // number in FoundAs.
    case 5: RequestOpenSpellbook(1); break;
    case 12: RequestOpenSpellbook(2); break;
    case 13: RequestOpenSpellbook(3); break;
    case 15: RequestOpenSpellbook(5); break;
    case 16: RequestOpenSpellbook(6); break;
    case 18: RequestOpenSpellbook(7); break;
    case 20: RequestOpenSpellbook(8); break;
    case 22: RequestOpenSpellbook(9); break;
    case 7:
        if (g_player != nullptr && g_player->GetEquipment(21) != nullptr)
            SendDoubleClickRequest(g_player->GetEquipment(21)->serial);
        break;
    case 8: OpenGumpByArtId(5010); break;
    case 14: OpenGumpByArtId(11010); break;
    case 21: OpenGumpByArtId(11049); break;
    case 9: GetFrontEndBoundary().openMailGump(); break;
    case 10: GetFrontEndBoundary().openPartyManifest(); break;
    case 11: GetFrontEndBoundary().openPartyChat(); break;
    case 17: GetFrontEndBoundary().sendGuildButton(); break;
    case 19: GetFrontEndBoundary().sendQuestButton(); break;
    default: break;  // the chat window opens from its own button only
    }
}

// Closes one window per step; a second window of the same kind needs a second Close step. A window
// that is not open is no error.
void CloseMacroWindow(int32_t window) {
    if (CGump* gump = FindMacroWindow(window)) delete gump;
}

// Serves both the Minimize and the Maximize step, told apart by the flag.
void MinimizeMacroWindow(int32_t window, bool minimize) {
    // The options window and the party manifest have no minimised form: they close and open instead.
    if (window == 0 || window == 10) {
        if (minimize) CloseMacroWindow(window);
        else OpenMacroWindow(window);
        return;
    }
    // The party chat is never found by the window table, but minimises and restores as the current one.
    CGump* gump = window == 11 ? GetFrontEndBoundary().partyChatWindow() : FindMacroWindow(window);
    // A window that is not open is left alone, so Maximize restores a window but does not open
    // one, except for the two handled above.
    if (gump == nullptr) return;
    if (minimize) gump->Minimize();
    else gump->Maximize();
}

// ---- Equipment ----

uint32_t WornSerial(int32_t layer) {
    // The result 0 covers both a missing player and an empty layer. The recordings store it as it
    // is, and Dress and Arm leave such entries out.
    if (g_player == nullptr) return 0;
    const CItem* item = g_player->GetEquipment(layer);
    return item != nullptr ? item->serial : 0;
}

// Takes the layers by value so that callers can hand over a temporary list, which is moved on into
// the packet builder.
void SendUnequip(std::vector<uint16_t> layers) {
    PacketBuffer<600> packet;
    BuildUnequipLayersPacket(packet, std::move(layers));
    SendPacket(packet);
}

void SendEquip(std::vector<uint32_t> serials) {
    PacketBuffer<1100> packet;
    BuildEquipItemsPacket(packet, std::move(serials));
    SendPacket(packet);
}

// Toggles one hand: what is worn there is remembered and taken off, and with an empty hand the
// remembered item is put on again. With hand 1, a sword on layer 2 goes into g_armMemory[0] and
// comes off; the next step finds layer 2 empty and equips that serial.
void ArmOrDisarm(int32_t hand) {
    if (ActionDelayCounter > 0) {
        SystemText(kArmWait);
        return;
    }
    // Set before the hand is checked, so a step without a valid hand, or one with nothing to arm,
    // starts the wait too.
    ActionDelayCounter = kArmCooldownTicks;
    if (hand != 1 && hand != 2) {
        SystemText(kArmNoHand);
        return;
    }
    // Hands and layers run in opposite order: hand 1 is layer 2 and hand 2 is layer 1. The memory
    // is indexed by hand, not by layer.
    const int32_t layer = hand == 2 ? 1 : 2;
    uint32_t& memory = g_armMemory[static_cast<size_t>(hand - 1)];
    const uint32_t worn = WornSerial(layer);
    if (memory == 0 && worn == 0) {
        SystemText(kArmNothing);
        return;
    }
    if (worn != 0) {
        // The memory is overwritten on each disarm and is not cleared by arming, so it holds the
        // item last taken from this hand.
        memory = worn;
        SendUnequip({static_cast<uint16_t>(layer)});
    } else if (FindObjBySerial(memory) != nullptr) {
        // Reached only when the client still knows the remembered object; otherwise the step ends
        // without a message, with the memory kept.
        SendEquip({memory});
    }
}

// Stores the serials worn now, in the order of kDressLayers, with 0 for an empty layer. The whole
// set is overwritten, so nothing of an earlier recording remains. An argument outside the set
// numbers changes nothing and saves nothing.
void RecordDress(int32_t set) {
    DressSet* serials = FindDressSet(set);
    if (serials == nullptr) return;
    for (size_t i = 0; i < kDressLayers.size(); ++i) (*serials)[i] = WornSerial(kDressLayers[i]);
    // The sets are written with the macro steps, so the macro file is saved at once. SaveMacros
    // formats the list but does not replace it, so the running macro goes on.
    SaveMacros();
    SystemText(kDressSaved);
}

void Undress() {
    std::vector<uint16_t> layers;
    for (size_t i = 0; i < kDressLayers.size(); ++i) {
        const int32_t layer = kDressLayers[i];
        // Layers 24 and 25 are never taken off here, even when something is worn on them.
        if (layer != 24 && layer != 25 && WornSerial(layer) != 0) layers.push_back(static_cast<uint16_t>(layer));
    }
    SendUnequip(std::move(layers));
}

void Dress(int32_t set) {
    const DressSet* serials = FindDressSet(set);
    if (serials == nullptr) return;
    std::vector<uint32_t> wanted;
    // The zeros of layers that were empty at recording are dropped. Dress therefore only adds
    // items; it does not ask to clear a layer that was empty then.
    for (uint32_t serial : *serials) if (serial != 0) wanted.push_back(serial);
    SendEquip(std::move(wanted));
}

// Works as RecordDress does, for the two hand layers only.
void RecordArm(int32_t set) {
    ArmSet* serials = FindArmSet(set);
    if (serials == nullptr) return;
    (*serials)[0] = WornSerial(1);
    (*serials)[1] = WornSerial(2);
    SaveMacros();
    SystemText(kArmSaved);
}

// Takes off whatever the two hand layers hold. It neither fills g_armMemory nor looks at
// ActionDelayCounter, so it is independent of the ArmDisarm toggle.
void Disarm() {
    std::vector<uint16_t> layers;
    for (uint16_t layer : {uint16_t{1}, uint16_t{2}}) if (WornSerial(layer) != 0) layers.push_back(layer);
    SendUnequip(std::move(layers));
}

// Equips the recorded hand items without the cooldown of ArmOrDisarm; entries of 0 are left out as
// in Dress.
void Arm(int32_t set) {
    const ArmSet* serials = FindArmSet(set);
    if (serials == nullptr) return;
    std::vector<uint32_t> wanted;
    for (uint32_t serial : *serials) if (serial != 0) wanted.push_back(serial);
    SendEquip(std::move(wanted));
}

// ---- Small actions ----

void Speak(const MacroStep& step, int32_t mode) {
    // The length passed counts the terminating zero: the text "hi" is sent with length 3.
    SendSpeechW(step.text.c_str(), static_cast<int32_t>(step.text.size()) + 1, mode);
}

// Sends the skill row followed by a fixed 0, so row 21 gives "21 0". Two numbers of this form fit
// the 32 bytes whatever the row is.
void UseSkill(int32_t row) {
    char text[32];
    std::snprintf(text, sizeof text, "%d %d", row, 0);
    SendTextCommand(kUseSkillCommand, text);
}

// Reads leading digits in base 10 and stops at the first other character: "12x" gives 12, while an
// empty or wordy text gives 0. The delay and update range steps take their number from the step
// text this way.
int32_t TextNumber(const std::u16string& text) {
    return static_cast<int32_t>(std::strtol(NarrowWideString(text).c_str(), nullptr, 10));
}

// Does nothing while another modal gump is open, so repeated quit steps do not stack boxes. The
// desktop is saved before the question is put, and thus also when the player then declines.
void AskToQuit() {
    if (ModalGump != nullptr) return;
    SaveDesktopLayout();
    // The box is the quit's token: with the settings on the server, the logout answer quits with it.
    CGump::Attach(new CYesNoGump(kQuestion, [](CGump* box) { QuitGame(box); },
                                 [](CGump* box) { delete box; }, 0),
                  nullptr);
}

// The new state is worked out once and used for both the option and the message, so the two agree.
void ToggleAlwaysRun() {
    FrontEndBoundary& links = GetFrontEndBoundary();
    const bool on = !links.getOptionBool(u"AlwaysRun");
    links.setOptionBool(u"AlwaysRun", on);
    SystemText(on ? kAlwaysRunOn : kAlwaysRunOff);
}

void AttackLast() {
    const uint32_t serial = GetFrontEndBoundary().lastTargetSerial();
    if (serial == 0) {
        SystemText(kNoLastTarget);
        return;
    }
    SendAttackRequest(serial);
}

// Kinds start at 1; 0 is what a step holds whose argument was missing or unknown, and it is
// ignored.
void UseObjectOfKind(int32_t kind) {
    if (kind < 1) return;
    if (CObj* object = FindBackpackItemOfKind(kind)) UseObject(object);
}

// The weapon's primary or secondary ability: toggled here when the server lets the client choose, else
// the server is asked for its combat special.
void WeaponAbility(bool primary) {
    if (IsFeatureEnabled(kFeatureLevel6)) {
        SelectAbility(primary ? GetPrimaryAbility() : GetSecondaryAbility());
    } else if (primary) {
        SendFirstCombatSpecial();
    } else {
        SendSecondCombatSpecial();
    }
}

// The selected ability is cleared and the weapon's abilities are updated before the command goes
// out.
void EquipLastWeapon() {
    ClearAbility();
    UpdateWeaponAbilities();
    PacketBuffer<32> packet;
    BuildEncodedCommandPacket(packet, PlayerSerial(), kEquipLastWeaponCommand, {});
    SendPacket(packet);
}

// ---- Names and targets ----

bool OverlapsGameArea(const CDrawItem& object) {
    // The comparisons are strict, so a rectangle that merely touches the edge is outside. With the
    // view's left edge at 100 and a width of 800, a right side of 100 does not count but 101 does,
    // and a left side of 900 does not count but 899 does.
    const WorldRect& rect = object.screenRect;
    return rect.right > ViewCorner.x && rect.left < ViewCorner.x + GetGameViewWidth() &&
           rect.bottom > ViewCorner.y && rect.top < ViewCorner.y + GetGameViewHeight();
}

// A look request for every visible mobile but the player on the game area, then for every corpse there.
void RequestAllNames() {
    for (CMobile* mobile = MobileListHead; mobile != nullptr; mobile = mobile->mobileNext) {
        // A graphic of 0 and the hidden flag both rule a mobile out, before its rectangle is
        // looked at.
        if (mobile == g_player || mobile->graphic == 0 || (mobile->statusFlags & CItem::kStatusHidden) != 0 ||
            !OverlapsGameArea(*mobile))
            continue;
        SendSingleClickRequest(mobile->serial);
    }
    for (CItem* item = ObjectListHead; item != nullptr; item = item->objectNext) {
        if (item->IsCorpse() && OverlapsGameArea(*item)) SendSingleClickRequest(item->serial);
    }
}

// The mobile after the one chosen last, in the world's list order, wrapping to the first; when the last
// one left the world, the one after the first.
void TargetNextMobile() {
    // With nothing chosen before, the first mobile of the list is taken. For a list A, B, C the
    // later steps go from A to B, from B to C and from C back to A; if the last choice is gone, B
    // is next.
    CMobile* chosen = MobileListHead;
    if (g_targetNextSerial != 0 && chosen != nullptr) {
        CMobile* last = nullptr;
        for (CMobile* mobile = MobileListHead; mobile != nullptr; mobile = mobile->mobileNext) {
            if (mobile->serial == g_targetNextSerial) {
                last = mobile;
                break;
            }
        }
        // The list is known not to be empty here, so this pointer is never null. With a single
        // mobile in the list the same one is chosen again.
        const CMobile* from = last != nullptr ? last : MobileListHead;
        chosen = from->mobileNext != nullptr ? from->mobileNext : MobileListHead;
    }
    if (chosen == nullptr) {
        SystemText(kNoMobilesToSelect);
        return;
    }
    g_targetNextSerial = chosen->serial;
    GetFrontEndBoundary().openTargetGump(chosen);
}

// Select next, previous or nearest of a category (the argument 1-5 names categories 0-4).
void SelectTargetOfCategory(int32_t choice, int32_t argument) {
    FrontEndBoundary& links = GetFrontEndBoundary();
    // An argument outside 1 to 5, such as the 0 of a step without a category, falls back to
    // category 0.
    const int32_t category = argument >= 1 && argument <= 5 ? argument - 1 : 0;
    // A serial of 0 means nothing was chosen, and the last target then stays as it was.
    if (const uint32_t serial = links.chooseTarget(choice, category); serial != 0)
        links.setLastTargetObject(serial);
}

// For the current target, the check for a missing target comes before the one for a bandage, so
// only one message is shown when both are lacking.
void Bandage(bool self) {
    const uint32_t target = self ? PlayerSerial() : GetCurrentTargetSerial();
    if (!self && target == 0) {
        Cliloc(kClilocNoCurrentTarget);
        return;
    }
    const CObj* bandage = GetBandage();
    if (bandage == nullptr) {
        Cliloc(kClilocNoBandage);
        return;
    }
    // The target can still be 0 here only when bandaging oneself without a player; nothing is sent
    // then.
    if (target != 0) SendUseTargeted(GetDrawItemSerial(*bandage), target);
}

// A range test on the numbers 50 to 55. It holds only while these six actions stay consecutive in
// MacroAction.
bool IsTargetSystemAction(int32_t action) {
    return action >= static_cast<int32_t>(MacroAction::SelectNext) &&
           action <= static_cast<int32_t>(MacroAction::CurrentTarget);
}

// What a step needs before it runs.
enum Need : uint8_t { kOnline = 1, kFree = 2, kTargeting = 4 };

// Returns the needs as a set of bits that NeedsMet checks. An action not listed falls to the
// default and needs only the connection, so an action that must work offline or with free hands
// has to be added here.
uint8_t NeedsOf(int32_t action) {
    using M = MacroAction;
    switch (static_cast<M>(action)) {
    case M::Paste: case M::WaitForTarget: case M::TargetNext: case M::AttackLast: case M::Delay:
    case M::CircleTrans: case M::Nothing: case M::CloseGumps: case M::AlwaysRun: case M::SaveDesktop:
    case M::KillGumpOpen: case M::PrimaryAbility: case M::SecondaryAbility: case M::ToggleGargoyleFlying:
        return 0;
    case M::ArmDisarm: case M::RecordDress: case M::Undress: case M::Dress: case M::RecordArm: case M::Disarm:
    case M::Arm: case M::UseObject:
        return kOnline | kFree;
    case M::SelectNext: case M::SelectPrevious: case M::SelectNearest: case M::AttackSelectedTarget:
    case M::UseSelectedTarget: case M::CurrentTarget:
        // kFree is left out on purpose for these six: RunStep tests the dragging itself in order
        // to show a message, and with kFree set the step would be skipped in silence before that.
        return kOnline | kTargeting;
    case M::BandageSelf: case M::BandageTarget:
        return kOnline | kTargeting | kFree;
    default:
        return kOnline;
    }
}

// Checks each requested bit and passes when none is set. The targeting need fails while the option
// "CurrentStatusGump" is on.
bool NeedsMet(uint8_t needs) {
    if ((needs & kOnline) && !IsGameConnectionUp()) return false;
    if ((needs & kFree) && IsHoldingObject()) return false;
    if ((needs & kTargeting) && GetFrontEndBoundary().getOptionBool(u"CurrentStatusGump")) return false;
    return true;
}

// Runs an action; false only when it must be tried again.
bool RunStep(const MacroStep& step) {
    using M = MacroAction;
    // A step whose needs are not met counts as done, so the macro moves on to the next step
    // instead of retrying it.
    if (!NeedsMet(NeedsOf(step.action))) return true;
    // The target system's actions refuse while the player drags an object, each with its own message.
    if (IsTargetSystemAction(step.action) && IsHoldingObject()) {
        // The message follows from the distance to SelectNext: SelectNearest is 52, so 1075980 +
        // 52 - 50 gives 1075982.
        Cliloc(kClilocDraggingSelectNext + step.action - static_cast<int32_t>(MacroAction::SelectNext));
        return true;
    }
    const int32_t argument = step.argument;
    FrontEndBoundary& links = GetFrontEndBoundary();
    switch (static_cast<M>(step.action)) {
    case M::Say: Speak(step, 0); break;
    case M::Emote: Speak(step, 2); break;
    case M::Whisper: Speak(step, 8); break;
    case M::Yell: Speak(step, 9); break;
    case M::Walk:
        // Following is stopped before the walk request is made.
        StopClientFollow();
        RequestWalk(argument, 0, 1);
        break;
    case M::WarPeace: links.toggleWarMode(); break;
    case M::Open: OpenMacroWindow(argument); break;
    case M::Close: CloseMacroWindow(argument); break;
    case M::Minimize: MinimizeMacroWindow(argument, true); break;
    case M::Maximize: MinimizeMacroWindow(argument, false); break;
    case M::OpenDoor: SendTextCommand(kOpenDoorCommand, ""); break;
    case M::UseSkill: UseSkill(argument); break;
    // Skill rows start at 0, so 0 is a usable last skill and only a negative value means none; for
    // spells below, 0 means none.
    case M::LastSkill: if (LastUsedSkill >= 0) UseSkill(LastUsedSkill); break;
    case M::CastSpell: CastSpell(argument, 0, false); break;
    case M::LastSpell: if (lastCastSpell != 0) CastSpell(lastCastSpell, 0, false); break;
    case M::LastObject:
        if (CItem* object = FindObjBySerial(GetLastUsedObjects().serial)) UseObject(object);
        break;
    case M::Bow: SendTextCommand(kGestureCommand, "bow"); break;
    case M::Salute: SendTextCommand(kGestureCommand, "salute"); break;
    case M::QuitGame: AskToQuit(); break;
    case M::LastTarget:
        // The one case that returns false. The target cursor may come a few ticks after the spell
        // or skill that asks for it, so the step is repeated until it is there or the fail limit
        // ends the macro.
        if (!IsTargetCursorActive()) return false;
        links.answerTargetWithLastTarget();
        break;
    // Unlike LastTarget, this is not retried: without a cursor the step is passed over, so a macro
    // needs WaitForTarget before it.
    case M::TargetSelf: if (IsTargetCursorActive() && g_player != nullptr) AnswerTargetCursor(g_player); break;
    case M::ArmDisarm: ArmOrDisarm(argument); break;
    // Only starts the wait; MacroTick then holds the macro as long as getTargetWait gives
    // something other than 0.
    case M::WaitForTarget: links.setTargetWait(1); break;
    case M::AttackLast: AttackLast(); break;
    case M::Delay:
        // Only arms the delay; the step itself is done at once, and MacroTick counts the ticks
        // before it runs the next one.
        g_runner.delaying = true;
        g_runner.delayCounter = 0;
        g_runner.delayTicks = TextNumber(step.text);
        break;
    case M::CircleTrans: links.setOptionBool(u"UseCircleTrans", !links.getOptionBool(u"UseCircleTrans")); break;
    case M::Nothing: break;
    case M::CloseGumps: CloseClosableGumps(); break;
    case M::AlwaysRun: ToggleAlwaysRun(); break;
    case M::SaveDesktop: SaveDesktopLayout(); SystemText(kDesktopSaved); break;
    case M::KillGumpOpen: ClearReopenQueue(); SystemText(kOpeningCancelled); break;
    case M::PrimaryAbility: WeaponAbility(true); break;
    case M::SecondaryAbility: WeaponAbility(false); break;
    case M::EquipLastWeapon: EquipLastWeapon(); break;
    case M::SetUpdateRange: SetUpdateRangeTo(TextNumber(step.text)); break;
    case M::ModifyUpdateRange: ChangeUpdateRangeBy(TextNumber(step.text)); break;
    case M::IncreaseUpdateRange: IncreaseUpdateRange(); break;
    case M::DecreaseUpdateRange: DecreaseUpdateRange(); break;
    case M::MaxUpdateRange: MaximumUpdateRange(); break;
    case M::MinUpdateRange: MinimumUpdateRange(); break;
    case M::DefaultUpdateRange: SetUpdateRangeTo(DefaultRangeForView()); break;
    case M::UpdateRangeInfo: UpdateRangeCommand(); break;
    case M::EnableRangeColor: RangeDisplayOn(); break;
    case M::DisableRangeColor: RangeDisplayOff(); break;
    case M::ToggleRangeColor: ToggleRangeDisplay(); break;
    case M::InvokeVirtue: {
        // The virtue goes out as one digit: argument 2 gives "2", and anything outside 1 to 3
        // gives "1". The second byte ends the string.
        const char text[2] = {static_cast<char>('0' + (argument >= 1 && argument <= 3 ? argument : 1)), 0};
        SendTextCommand(kVirtueCommand, text);
        break;
    }
    case M::TargetSystemOnOff: links.toggleTargetSystem(); break;
    case M::ToggleBuffIconWindow: ToggleBuffIconsGump(); break;
    case M::ToggleGargoyleFlying:
        if (g_player != nullptr && g_player->race == 3) UseRacialActiveAbility(false);
        break;
    case M::RecordDress: RecordDress(argument); break;
    case M::Undress: Undress(); break;
    case M::Dress: Dress(argument); break;
    case M::RecordArm: RecordArm(argument); break;
    case M::Disarm: Disarm(); break;
    case M::Arm: Arm(argument); break;
    case M::UseObject: UseObjectOfKind(argument); break;
    case M::Paste: links.pasteClipboard(); break;
    case M::AllNames: RequestAllNames(); break;
    case M::TargetNext: TargetNextMobile(); break;
    case M::SelectNext: SelectTargetOfCategory(0, argument); break;
    case M::SelectPrevious: SelectTargetOfCategory(1, argument); break;
    case M::SelectNearest: SelectTargetOfCategory(2, argument); break;
    case M::AttackSelectedTarget: links.attackCurrentTarget(); break;
    case M::UseSelectedTarget: links.useCurrentTarget(); break;
    case M::CurrentTarget: links.targetCurrentTarget(); break;
    case M::BandageSelf: Bandage(true); break;
    case M::BandageTarget: Bandage(false); break;
    case M::None: break;
    }
    return true;
}

}  // namespace

// The three modifiers must match exactly: a macro on Ctrl and a key is not found while Shift is
// down as well. When two macros share a key and modifiers, the one earlier in the list is found.
// The result is a list position, or -1 for none, which StartMacro ignores when nothing runs.
int FindMacroForKey(uint32_t virtualKey, bool ctrl, bool alt, bool shift) {
    const std::vector<MacroRecord>& list = GetMacroList();
    for (size_t i = 0; i < list.size(); ++i) {
        const MacroRecord& macro = list[i];
        if (static_cast<uint32_t>(macro.virtualKey) == virtualKey && (macro.ctrl != 0) == ctrl &&
            (macro.alt != 0) == alt && (macro.shift != 0) == shift)
            return static_cast<int>(i);
    }
    return -1;
}

// Only marks the macro as running; its first step runs on a later MacroTick. While a macro runs,
// the position passed is not looked at and no second macro is queued or started.
void StartMacro(int position) {
    if (g_runner.running) {
        // A macro key pressed while a macro runs cuts its delay or target wait short.
        g_runner.delaying = false;
        GetFrontEndBoundary().setTargetWait(0);
        return;
    }
    // Refuses the -1 of a failed lookup as well as a position past the end of the list.
    if (position < 0 || static_cast<size_t>(position) >= GetMacroList().size()) return;
    g_runner.position = position;
    g_runner.stepIndex = 0;
    g_runner.running = true;
}

// One call per world tick: it counts a delay, holds for a target wait, or runs a single step, in
// that order.
void MacroTick() {
    FrontEndBoundary& links = GetFrontEndBoundary();
    if (g_runner.delaying) {
        // With a delay of 5, the first five ticks only count, the sixth ends the delay and the
        // seventh runs the next step. A delay of 0 or less ends on the first tick.
        if (++g_runner.delayCounter > g_runner.delayTicks) {
            g_runner.delayCounter = 0;
            g_runner.delaying = false;
        }
        return;
    }
    if (!g_runner.running) return;
    // While a target wait runs the macro holds; the world tick counts the wait and ends it.
    if (links.getTargetWait() != 0) return;
    if (RunMacroAction(g_runner.position, g_runner.stepIndex)) {
        // A step that was done, skipped or refused with a message all advance the macro; only a
        // false result leaves the index in place.
        ++g_runner.stepIndex;
    } else if (++g_runner.failCount > kFailLimit) {
        g_runner.running = false;
        g_runner.failCount = 0;
    }
    // The step may have replaced the list (a recording saves it, but never replaces it); look again.
    const std::vector<MacroRecord>& list = GetMacroList();
    // When the list was replaced, StopMacro has cleared running and set the position to -1, so the
    // first test ends the check before the position is used as an index. A macro of three steps
    // stops in the same tick as its third step, when the index reaches 3; one without steps stops
    // on its first tick.
    if (!g_runner.running || static_cast<size_t>(g_runner.position) >= list.size() ||
        g_runner.stepIndex >= list[static_cast<size_t>(g_runner.position)].stepCount)
        g_runner.running = false;
}

// A position or step outside the list returns true, so it counts as done and not as a failure to
// retry.
bool RunMacroAction(int position, int stepIndex) {
    const std::vector<MacroRecord>& list = GetMacroList();
    if (position < 0 || static_cast<size_t>(position) >= list.size()) return true;
    const MacroRecord& macro = list[static_cast<size_t>(position)];
    // The bound is also held to kMacroStepLimit, since steps has only that many entries whatever
    // stepCount says.
    if (stepIndex < 0 || stepIndex >= std::min(macro.stepCount, kMacroStepLimit)) return true;
    // A copy: an action may save or reload the list.
    const MacroStep step = macro.steps[static_cast<size_t>(stepIndex)];
    return RunStep(step);
}

// Ends the run together with any delay or target wait, so that nothing left over holds up the next
// macro. The recorded sets and the hand memory are kept.
void StopMacro() {
    g_runner.running = false;
    g_runner.position = -1;
    g_runner.stepIndex = 0;
    g_runner.delaying = false;
    GetFrontEndBoundary().setTargetWait(0);
}

bool IsMacroRunning() { return g_runner.running; }

// Set numbers start at 1, so set 1 is entry 0; 0 and numbers past kMacroSetCount give null, which
// callers must test. The pointer leads into the program-long array, so writing through it changes
// the recorded set itself.
DressSet* FindDressSet(int32_t set) {
    return set >= 1 && set <= kMacroSetCount ? &g_dressSets[static_cast<size_t>(set - 1)] : nullptr;
}

ArmSet* FindArmSet(int32_t set) {
    return set >= 1 && set <= kMacroSetCount ? &g_armSets[static_cast<size_t>(set - 1)] : nullptr;
}

// Goes further than StopMacro: the recorded dress and arm sets, the hand memory, the last
// TargetNext choice and the arm cooldown are forgotten too. The macro list itself is not touched.
void ResetMacroRunner() {
    g_runner = RunnerState();
    g_dressSets = {};
    g_armSets = {};
    g_armMemory = {};
    g_targetNextSerial = 0;
    ActionDelayCounter = 0;
}
