// The splash screen: construction, its timed end, and showing it once per run.
#include "frontend/splash_screen.h"

#include "base/time_source.h"
#include "frontend/frontend_registry.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "render/back_buffer_clears.h"
#include "render/spans.h"
#include "render/text/gump_art.h"

CSplashScreenGump::CSplashScreenGump(int32_t art, uint32_t durationMs, SplashEndCallback endCallback)
    : CGump(0, 0, 0, nullptr, 1, kFrontEndWidth, kFrontEndHeight) {
    // 1.-2. The kind, the start time and the arguments.
    kindName = "Splash gump";
    startTime = g_timeSource();
    duration = durationMs;
    artId = art;
    onEnd = endCallback;
    // 3. The front-end mode.
    EnterFrontEndMode();
    // 4. The surface cleared, and the back buffer's game area with it.
    MakeSurface(0, kFrontEndWidth, kFrontEndHeight);
    ClearBackBufferRing();
    // 5. The art, every pixel of it (black included): a missing art leaves the surface black.
    GumpSurface& surface = *surfaces[0].surface;
    DrawGumpArt(CopySpan, artId, 0, 0, surface.Pixels(), surface.width, surface.height);
}

// The registry keeps naming the splash after it ended; that is the mark that it ran.
CSplashScreenGump::~CSplashScreenGump() = default;

void CSplashScreenGump::Tick() {
    if (ElapsedTicks(g_timeSource(), startTime) < duration) return;
    if (ModalGump == this) ModalGump = nullptr;
    // The callback may build windows (the main menu); the splash goes afterwards, and nothing of it is
    // touched once it is gone.
    const SplashEndCallback callback = onEnd;
    const int32_t art = artId;
    const GumpHandle self(this);
    if (callback != nullptr) callback(art);
    if (self.Get() != nullptr) delete this;
}

int ShowSplashScreen(int artId, int durationMs, SplashEndCallback onEnd) {
    if (CurrentSplash.IsSet()) return 0;
    auto* splash = new CSplashScreenGump(artId, static_cast<uint32_t>(durationMs), onEnd);
    CurrentSplash = splash;
    CGump::Attach(splash, nullptr);
    ModalGump = splash;
    return 1;
}
