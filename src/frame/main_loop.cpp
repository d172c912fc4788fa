// The main loop: drain messages, poll the network, service sound, and pace the game frames.
#include "frame/main_loop.h"

#include "audio/movie_player.h"
#include "audio/sound_effects.h"
#include "audio/music_control.h"
#include "base/time_source.h"
#include "chat/translation_client.h"
#include "frame/main_window.h"
#include "frame/server_settings_sync.h"
#include "frame/window_commands.h"
#include "frontend/macro_runner.h"
#include "game_windows/target_system.h"
#include "game_windows/timer_manager.h"
#include "gumps/gump_manager.h"
#include "gumps/object_handles.h"
#include "gumps/standard_gumps.h"
#include "gumps/mouse_input.h"
#include "gumps/object_use_queue.h"
#include "gumps/desktop_layout.h"
#include "gumps/weather.h"
#include "net/client_state.h"
#include "net/game_connection.h"
#include "net/login_flow.h"
#include "render/render_boundary.h"
#include "render/text/spam_limiter.h"
#include "platform/clock.h"
#include "platform/messages.h"
#include "render/back_buffer.h"
#include "render/effects.h"
#include "render/frame_drawing.h"
#include "world/path_search.h"
#include "world/multi_move.h"
#include "world/object_names.h"
#include "world/weapon_abilities.h"
#include "world/player.h"
#include "world/property_requests.h"
#include "world/update_range.h"
#include "world/world_objects.h"
#include "world/walking.h"

bool FrameSkipping = false;
bool ReduceFramerate = false;
uint32_t g_frameInterval = 50;
uint32_t g_lastFrameTime = 0;
GameClock g_gameClock;

namespace {

constexpr int32_t kPassCounterReset = 100;
constexpr uint32_t kTimerCheckMs = 500;
constexpr uint32_t kWorldTickMs = 76;
constexpr uint32_t kEffectStepMs = 62;
constexpr uint32_t kDrawStepMs = 33;
constexpr uint32_t kGameClockSecondMs = 1000;

// The first serial check comes after this many passes, later ones every 100.
int32_t g_passCounter = kPassCounterReset;

// Frame clocks, refreshed at the start of each GameTick.
uint32_t g_frameTimeMs = 0;
uint32_t g_frameTimeSeconds = 0;

// Step stamps in frame milliseconds; all 0 at start, so the first frame runs every step.
uint32_t g_stampTimerCheck = 0;
uint32_t g_stampWorldTick = 0;
uint32_t g_stampEffect = 0;
uint32_t g_stampDraw = 0;
uint32_t g_stampGameClock = 0;

// The loop's message buffer; kept at a user message number between passes so that no stale
// value reads as a quit message.
Platform::Message g_loopMessage;

FrameObserver g_frameObserver = nullptr;

void Report(FrameEvent event) {
    if (g_frameObserver != nullptr) g_frameObserver(event);
}

/// A drawn frame: the gumps tick once, then the frame is drawn.
void DrawGameFrame() {
    GumpTick();
    DrawFrame();
}

void RefreshFrameClocks() {
    g_frameTimeMs = static_cast<uint32_t>(Platform::SystemTimeFileTime() / 10000u);
    g_frameTimeSeconds = static_cast<uint32_t>(Platform::UnixTime());
}

void WorldTick(bool catchUp, uint32_t elapsedMs) {
    Report(FrameEvent::WorldTick);
    const bool connected = IsGameConnectionUp();
    // 1. Speech queue and path following.
    if (connected) {
        SpeechQueueTick();
        IssuePathStep();
    }
    // 2. Music fade and sounds.
    UpdateMusicFade();
    UpdateSounds();
    // 3. The world's own steps.
    if (connected) {
        Report(FrameEvent::WorldTickConnected);
        MultiMoveUpdateAll(elapsedMs);
        PlayerWalkTick(elapsedMs);
        WorldObjectsTick();
        WeatherTick();
        ReopenQueuedContainers();
        MacroTick();
        // The wait for a target cursor counts here, after the macro it may hold, macro or not.
        CountTargetWait();
        UpdateRangeTick();
    }
    // 4. The automatic answer of a target cursor, while a spell cast asks for it.
    if (GetTargetSystemState().autoTargetPending != 0) TargetTick();
    // 5. Weapon abilities and property-list requests.
    UpdateWeaponAbilities();
    BuildPropertyListRequests();
    // 6. The action delay runs down one count per world tick.
    if (ActionDelayCounter > 0) --ActionDelayCounter;
    // 7. Keep-alive, by the frame's seconds clock.
    SendKeepAliveAt(GetFrameTimeSeconds());
    // 8. Queued object use.
    if (!ObjectUseQueuePaused) ObjectUseQueueTick(GetFrameTimeSeconds());
    // 9. With a reduced frame rate the frame is drawn here.
    if (ReduceFramerate && !catchUp) {
        Report(FrameEvent::WorldTickDraw);
        DrawGameFrame();
    }
}

bool AdvanceGameClock(uint32_t t) {
    if (t - g_stampGameClock < kGameClockSecondMs) return false;
    g_stampGameClock = t;
    Report(FrameEvent::GameClockSecond);
    if (++g_gameClock.counts >= 20) {
        g_gameClock.counts = 0;
        if (++g_gameClock.minutes >= 60) {
            g_gameClock.minutes = 0;
            if (++g_gameClock.hours >= 24) g_gameClock.hours = 0;
        }
    }
    return true;
}

void DrawStep(bool catchUp, uint32_t t) {
    Report(FrameEvent::DrawStep);
    const bool secondPassed = AdvanceGameClock(t);
    UpdateMouseHover();
    if (BuffBarOpenRequested) {
        BuffBarOpenRequested = false;
        ReopenBuffIconsGump();
    }
    ObjectHandleTick();
    if (secondPassed) AgeShortLivedObjects();
    if (!ReduceFramerate && !catchUp) {
        Report(FrameEvent::Draw);
        DrawGameFrame();
    }
}

}  // namespace

void GameTick(bool catchUp) {
    Report(catchUp ? FrameEvent::CatchUpTick : FrameEvent::Tick);
    RefreshFrameClocks();
    // Every step of this frame reads the one clock, as the keep-alive and the others do.
    const uint32_t t = GetFrameTimeMs();

    if (t - g_stampTimerCheck >= kTimerCheckMs) {
        Report(FrameEvent::TimerCheck);
        GetTimerManager().CheckTimers(Platform::UnixTime());
        g_stampTimerCheck = t;
    }

    if (t - g_stampWorldTick >= kWorldTickMs) {
        const uint32_t elapsed = t - g_stampWorldTick;
        g_stampWorldTick = t;
        WorldTick(catchUp, elapsed);
    }

    // While a movie plays only the gump layer is drawn, over the whole game area (the screen, which may
    // be larger than the game view); the rest of the frame waits.
    if (IsMoviePlaying()) {
        Report(FrameEvent::MovieGumpLayer);
        GetRenderBoundary().drawGumpLayer(GumpRect{0, 0, GetScreenWidth(), GetScreenHeight()}, true);
        return;
    }

    if (t - g_stampEffect >= kEffectStepMs) {
        g_stampEffect = t;
        Report(FrameEvent::EffectStep);
        UpdateAnimatedObjects();
    }

    if (t - g_stampDraw >= kDrawStepMs) {
        g_stampDraw = t;
        DrawStep(catchUp, t);
    }
}

void PaceFrames(uint32_t now) {
    const uint32_t interval = g_frameInterval;
    const uint32_t late = now - g_lastFrameTime;  // unsigned: a wrapped clock still gives the distance
    if (late < interval) return;
    if (static_cast<uint64_t>(late) < 2ull * interval) {
        // Late by less than one interval: made up on later passes, so the long-run rate is exact.
        GameTick(false);
        g_lastFrameTime += interval;
        return;
    }
    // Two or more intervals behind: the missed frames are dropped, not made up.
    if (FrameSkipping) GameTick(true);
    GameTick(false);
    g_lastFrameTime = now;
}

bool MainLoopPass(int& exitCode) {
    // 1. Every 100 passes the player object takes the saved serial when they differ.
    if (--g_passCounter == 0) {
        g_passCounter = kPassCounterReset;
        if (g_player != nullptr && SavedPlayerSerial != 0 && SavedPlayerSerial != GetPlayerSerial(g_player)) {
            SetPlayerSerial(g_player, SavedPlayerSerial);
        }
    }
    // 2. Settings kept on the server.
    if (CServerSettingsSync::UsesServerFiles() && IsGameConnectionUp()) CServerSettingsSync::Update(false);
    // 3. Drain the message queue; a quit message ends the loop before any later message.
    while (Platform::PeekMessage(g_loopMessage)) {
        if (g_loopMessage.kind == Platform::MessageKind::Quit) {
            exitCode = static_cast<int>(static_cast<int32_t>(g_loopMessage.wParam));
            return false;
        }
        TranslateAcceleratorMessage(g_loopMessage);
        MainWindowProc(g_loopMessage);
        UpdateSounds();
        TranslationPump();
    }
    // 4.-6. Network, sound, frames. The translation client too: an answer that comes while no message does
    // would otherwise wait for the next mouse move.
    PumpNetwork();
    TranslationPump();
    UpdateSounds();
    PaceFrames(g_timeSource());
    // 7. What the cursor timer drew on the screen since the last pass.
    if (g_mainWindow != nullptr) g_mainWindow->ShowScreenUpdates();
    return true;
}

int RunMainLoop() {
    int exitCode = 0;
    while (MainLoopPass(exitCode)) {
    }
    return exitCode;
}

void ResetMainLoop() {
    g_lastFrameTime = g_timeSource();
    g_loopMessage = Platform::Message{};
    g_loopMessage.kind = Platform::MessageKind::User;
}

uint32_t GetFrameTimeMs() { return g_frameTimeMs; }
uint32_t GetFrameTimeSeconds() { return g_frameTimeSeconds; }

void BeginTimeMeasure(TimeMeasure& measure) { measure.start = g_timeSource(); }

void EndTimeMeasure(TimeMeasure& measure) {
    measure.end = g_timeSource();
    measure.elapsed = ElapsedTicks(measure.end, measure.start);
}

void SetFrameObserver(FrameObserver observer) { g_frameObserver = observer; }

void ResetFrameState() {
    g_passCounter = kPassCounterReset;
    g_frameTimeMs = 0;
    g_frameTimeSeconds = 0;
    g_stampTimerCheck = g_stampWorldTick = g_stampEffect = g_stampDraw = g_stampGameClock = 0;
    g_gameClock = GameClock{};
}
