// The calls up to the desktop layout, the effect queue and the weather: the windows the layout makes, the
// main window it restores, the character's files saved and read around it; the sounds the effects play,
// the mobiles' recorded actions and the sequence hand-on.
#include <algorithm>

#include "chat/mail_gump.h"
#include "frame/boundary_wiring.h"
#include "frame/client_config.h"
#include "frame/main_window.h"
#include "frame/options_file.h"
#include "frame/server_settings_sync.h"
#include "frontend/macro_model.h"
#include "game_windows/game_window_options.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/status_gump.h"
#include "game_windows/skill_groups.h"
#include "game_windows/skill_gump.h"
#include "audio/sound_effects.h"
#include "gumps/effect_queue.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/standard_gumps.h"
#include "render/back_buffer.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "world/design_cache.h"
#include "world/world_boundary.h"
#include "world/object_lists.h"
#include "world/mobile.h"
#include "world/world_object.h"
#include "world/skill_names.h"

namespace {

constexpr const char* kDesktopOwner = "gumps/desktop_layout";
constexpr const char* kEffectsOwner = "gumps/effect_queue";
/// A saved screen size outside these bounds is not taken (the display's own limit is not known here).
constexpr int32_t kMinWidth = 640;
constexpr int32_t kMinHeight = 480;
constexpr int32_t kMaxSide = 4096;

CGump* NewStatusGump(CObj* object, bool small) { return new CStatusGump(object, small); }

CGump* NewPaperdoll(CObj* mobile, int32_t x, int32_t y) {
    CMobile* shown = mobile != nullptr ? FindMobileBySerial(GetDrawItemSerial(*mobile)) : nullptr;
    if (shown == nullptr) return nullptr;
    return new CPaperdollGump(x, y, shown, "", false);
}

MainWindowPlacement CurrentPlacement() {
    MainWindowPlacement place;
    place.viewX = GameViewPos.x;
    place.viewY = GameViewPos.y;
    GetMainWindowPosition(place.left, place.top);
    place.width = GetScreenWidth();
    place.height = GetScreenHeight();
    return place;
}

/// The saved screen size within the display; the view at its place (0, 0 in full screen); a window corner
/// off the screen comes back to 0.
void RestorePlacement(const MainWindowPlacement& saved) {
    const int32_t width = saved.width >= kMinWidth && saved.width <= kMaxSide ? saved.width : GetScreenWidth();
    const int32_t height = saved.height >= kMinHeight && saved.height <= kMaxSide ? saved.height : GetScreenHeight();
    SetScreenSize(width, height);
    ResetGumpDC();
    if (IsMainWindowFullScreen()) {
        GameViewPos = {0, 0};
        return;
    }
    GameViewPos = {saved.viewX, saved.viewY};
    const int32_t left = saved.left < 0 || saved.left > width ? 0 : saved.left;
    const int32_t top = saved.top < 0 || saved.top > height ? 0 : saved.top;
    SetMainWindowClientSize(left, top, width, height);
}

/// The desktop's save: the options' save writes the desktop between the global options and the
/// character's copy, as after a switch between full screen and window.
void SaveCharacterFilesAndDesktop() {
    SaveMacros();
    SaveSkillGroups();
    SaveOptions();
    WriteMultiCache();
}

void LoadCharacterFilesFirst() {
    // Macro steps name skills by the names loaded before the groups.
    LoadMacros();
    LoadSkillGroups();
    LoadSkillNames();
    ReadMultiCache();
}

void OpenBuffBarAtStartup() {
    if (ShowBuffIconsGumpAtStartup <= 0) return;
    ShowBuffIconsGumpAtStartup = 0;
    OpenBuffIconsGump();
}

void PlaySoundAtPlace(int32_t sound, int32_t x, int32_t y, int32_t /*z*/) {
    PlaySoundAtObject(sound, static_cast<int16_t>(x), static_cast<int16_t>(y), 1.0F, 0, 0, 0);
}

bool CharacterCreationFlag() { return CServerSettingsSync::GetCharacterFlag() != 0; }
/// A generic desktop is read: the client marks that it shows the newbie desktop, and a client configured
/// for a window that shows full screen switches to its window. One in its window already stays as it is:
/// the switch would size it where it stands, past the desktop's edges, and world entry fits it afterwards.
void GenericDesktopOpened() {
    NewbieDesktop = true;
    if (!FullScreen && IsMainWindowFullScreen()) SwitchToWindowed();
}

}  // namespace

void WireDesktopLayout() {
    GumpBoundary& gumps = GetGumpBoundary();
    gumps.createStatusGump.Claim(NewStatusGump, kDesktopOwner);
    gumps.createPaperdollGump.Claim(NewPaperdoll, kDesktopOwner);
    gumps.setSkillGumpWanted.Claim(SetSkillGumpWanted, kDesktopOwner);
    gumps.mainWindowPlacement.Claim(CurrentPlacement, kDesktopOwner);
    gumps.restoreMainWindow.Claim(RestorePlacement, kDesktopOwner);
    gumps.saveCharacterFilesAndDesktop.Claim(SaveCharacterFilesAndDesktop, kDesktopOwner);
    gumps.loadCharacterFiles.Claim(LoadCharacterFilesFirst, kDesktopOwner);
    gumps.characterCreationFlag.Claim(CharacterCreationFlag, kDesktopOwner);
    gumps.genericDesktopOpened.Claim(GenericDesktopOpened, kDesktopOwner);
    gumps.buffBarAtStartup.Claim(OpenBuffBarAtStartup, kDesktopOwner);
    gumps.reopenMessengerWindow.Claim(ReopenSavedMessengerWindow, "chat/mail_gump");
}

void WireEffectsAndWeather() {
    GetGumpBoundary().playSoundAtPlace.Claim(PlaySoundAtPlace, kEffectsOwner);
    RenderBoundary& render = GetRenderBoundary();
    render.isRecordingAnimations.Claim(IsRecordingEffectAnimations, kEffectsOwner);
    render.recordAnimation.Claim(RecordEffectAnimation, kEffectsOwner);
    GetWorldBoundary().advanceSequence.Claim(AdvanceEffectSequence, kEffectsOwner);
}
