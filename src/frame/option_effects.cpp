// The option store's calls into the display, audio, the world and the windows.
#include "frame/option_effects.h"

#include "audio/pending_audio.h"
#include "audio/sound_effects.h"
#include "frame/main_window.h"
#include "game_windows/game_area_edge_gump.h"
#include "game_windows/new_item_prop_gump.h"
#include "game_windows/paperdoll_gump.h"
#include "game_windows/target_system.h"
#include "gumps/gump.h"
#include "gumps/gump_manager.h"
#include "render/circle_trans.h"
#include "render/game_view.h"
#include "server_windows/container_gump.h"
#include "world/design_cache.h"
#include "world/item.h"
#include "world/player.h"
#include "world/world_view.h"

namespace {

// The layer a backpack is worn on.
constexpr uint8_t kBackpackLayer = 21;

// Holds no state: each override hands its arguments to the subsystem that owns the setting. Where
// a member shares its name with a global function, the leading :: picks the global one; without it
// the member would hide that function, and a call with matching arguments would recurse without
// end.
class RealOptionEffects final : public OptionEffects {
public:
    bool IsFullScreenNow() override { return IsMainWindowFullScreen(); }
    void SetFullScreenMode(bool fullScreen) override { ::SetFullScreenMode(fullScreen); }
    void SelectFullScreenSize(int width, int height) override { ::SelectFullScreenSize(width, height); }
    void ApplyGameViewSize(int width, int height) override {
        SetGameViewSize(width, height);
        // The centre comes from the view size read back after the set, so this must follow
        // SetGameViewSize. A view of 800 x 600 gives (400, 295).
        GetCircleTrans().SetCentre(GetGameViewWidth() / 2, GetGameViewHeight() / 2 - 5);
        LayoutGameAreaEdges();
        // With no player there is no position to centre on, so the view centre is left as it is.
        if (g_player != nullptr) SetViewCentre(g_player->x, g_player->y, g_player->z);
    }
    void EnableSound(bool on) override { ::EnableSound(on); }
    void EnableMusic(bool on) override { ::EnableMusic(on); }
    void SetSoundVolume(int32_t volume) override { ::SetSoundVolume(volume); }
    void SetMusicVolume(int32_t volume) override { ::SetMusicVolume(volume); }
    void SetTargetSystem(bool value) override { ::SetTargetSystem(value, false); }
    void SetCircleTransRadius(int32_t radius) override { GetCircleTrans().SetRadius(radius); }
    void ShrinkMultiCacheToLimit() override { ::ShrinkMultiCacheToLimit(); }
    void SetItemPropsMode(int32_t mode) override { ::SetItemPropsMode(mode, false); }
    void RefreshBackpackWindows(bool styleChanged) override {
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
            if (!gump->IsPaperdollGump()) continue;
            auto* paperdoll = static_cast<CPaperdollGump*>(gump);
            // The null test keeps a paperdoll whose Mobile() is null from matching when there is
            // no player.
            if (g_player != nullptr && paperdoll->Mobile() == g_player) paperdoll->Invalidate();
        }
        if (!styleChanged) return;
        for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
            if (!gump->IsContainerGump()) continue;
            const CItem* container = static_cast<CContainerGump*>(gump)->Container();
            if (container == nullptr || !container->IsEquipped() || container->layer != kBackpackLayer) continue;
            // The next window opened for the backpack takes the new style's art.
            delete gump;
            // The loop's step would read next from the deleted gump, so the walk ends here and one
            // call closes at most one window.
            return;
        }
    }
};

RealOptionEffects g_realEffects;
// Not owned and never null, as the setter below swaps null for the real effects; GetOptionEffects
// relies on this when it dereferences.
OptionEffects* g_effects = &g_realEffects;

}  // namespace

OptionEffects& GetOptionEffects() { return *g_effects; }

// The caller keeps ownership, so a recorder must stay alive until another call replaces it.
void SetOptionEffectsForTests(OptionEffects* effects) { g_effects = effects != nullptr ? effects : &g_realEffects; }
