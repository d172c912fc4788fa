// The splash screen: the first window of a run, shown once for a fixed time.
#pragma once

#include <cstdint>

#include "gumps/gump.h"

/// What runs when the splash ends; it receives the splash's art number.
using SplashEndCallback = void (*)(int artId);

// The splash is a 640 x 480 top-level gump made modal by `ShowSplashScreen`; clicks on it do nothing. It
// ends on the first tick at which the time since its construction (on the injectable millisecond clock,
// unsigned, so that a clock wrap does not matter) reaches its duration: it stops being modal, runs its end
// callback and destroys itself inside that tick. Main thread only.
class CSplashScreenGump : public CGump {
public:
    CSplashScreenGump(int32_t art, uint32_t durationMs, SplashEndCallback endCallback);
    ~CSplashScreenGump() override;

    /// A click on the splash has no effect.
    void OnLeftDown(int, int) override {}
    void Tick() override;

    uint32_t startTime = 0;
    uint32_t duration = 0;
    int32_t artId = 0;
    SplashEndCallback onEnd = nullptr;
};

/// `ShowSplashScreen`: once per run (0 when `CurrentSplash` is already set, also after the splash
/// ended). Otherwise constructs the splash, registers it, attaches it at the top and makes it modal;
/// returns 1.
int ShowSplashScreen(int artId, int durationMs, SplashEndCallback onEnd);
