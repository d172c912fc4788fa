// The weather: particles, thunder, lightning, gusts and the fade.
#include "gumps/weather.h"

#include <algorithm>

#include "base/std_random.h"
#include "gumps/dumb_gump.h"
#include "gumps/effect_gumps.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "render/game_view.h"
#include "render/text/gump_art.h"
#include "world/world_options.h"

namespace {

// The one weather state, shared by every function here. A filled slot must be counted in
// liveParticles, so code that fills or empties a slot changes both together.
WeatherState g_weather;
WeatherRandomFn g_random = nullptr;
bool g_assumeSnowArt = false;

constexpr int32_t kMaxParticles = 100;
constexpr int32_t kRainStartParticles = 33;
constexpr int32_t kFadeInterval = 360;
constexpr int32_t kFadeStep = 2;
constexpr int32_t kThunderInterval = 90;
// A gust begins when Random(25000) draws the trigger value, and the draw is made once per particle
// moved. With 100 particles that is 100 draws a tick, so about one gust in 250 ticks of snow.
constexpr int32_t kGustChance = 25000;
constexpr int32_t kGustTrigger = 10;
constexpr int32_t kParticleSize = 3;
constexpr int32_t kSnowArt = 6000;
constexpr int32_t kSnowArtCheck = 6001;
constexpr int32_t kSnowSound = 22;
constexpr int32_t kWindSounds[] = {20, 21, 22};
constexpr int32_t kThunderSound = 40;
constexpr int32_t kLightningSound = 41;
constexpr uint16_t kLightningGraphic = 0x3967;
constexpr uint16_t kSystemFont = 3;

// The built-in 3 x 3 pictures: a slanted streak of rain and a round flake of snow.
constexpr uint16_t kRainPixels[kParticleSize * kParticleSize] = {0, 0, 0x5EF7, 0, 0x5EF7, 0, 0x5EF7, 0, 0};
constexpr uint16_t kSnowPixels[kParticleSize * kParticleSize] = {0, 0x7FFF, 0, 0x7FFF, 0x7FFF, 0x7FFF, 0, 0x7FFF, 0};

// Gives 0 to n - 1, even when the source returns a negative number: for -7 and n = 5, the
// remainder is -2, adding 5 gives 3, and the last remainder keeps 3. With n of 0 or less the
// result is 0, though a number is still drawn from the source.
int32_t Random(int32_t n) {
    const int32_t value = g_random != nullptr ? g_random() : DrawStdRandom();
    return n > 0 ? ((value % n) + n) % n : 0;
}

bool IsSnow() { return g_weather.mode == kSnowWeather; }

void ShowMessage(const char* text) { GetGumpBoundary().showSystemMessage(0, kSystemFont, text); }

/// A world position near the player for thunder, lightning and wind: 22 + random(30), 103, 4.
void SoundAt(int32_t sound) { GetGumpBoundary().playSoundAtPlace(sound, 22 + Random(30), 103, 4); }

void ThunderClap() { SoundAt(kThunderSound); }

void LightningStrike() {
    // Drawn once and used for both the bolt and its sound, so that they share a place; SoundAt
    // would draw a second position.
    const int16_t x = static_cast<int16_t>(22 + Random(30));
    const EffectEnd place{0, x, 103, 4};
    AttachMissile(MissileKind::Lightning, kLightningGraphic, place, place, 0, 0, 0, 0, 0, 0);
    GetGumpBoundary().playSoundAtPlace(kLightningSound, x, 103, 4);
}

// Used for new particles and for those that have run out, so a gump is recycled instead of being
// deleted and made again. Rain lives 10 to 19 ticks at a fixed slant; snow lives 40 to 79 ticks at
// 2 to 5 pixels a tick on each axis.
void PlaceParticle(WeatherParticle& particle, bool snow) {
    particle.gump->x = Random(GetGameViewWidth());
    particle.gump->y = Random(GetGameViewHeight());
    if (snow) {
        particle.vx = 2 + Random(4);
        particle.vy = 2 + Random(4);
        particle.life = 40 + Random(40);
    } else {
        particle.vx = 16;
        particle.vy = 16;
        particle.life = 10 + Random(10);
    }
}

/// Adds one particle in the first empty slot; nothing above the intensity limit, without a free slot, or
/// for snow without its art.
void AddParticle(bool snow) {
    if (g_weather.intensity > kMaxParticles) return;
    if (snow && !g_assumeSnowArt && !GumpArtSizeOf(kSnowArtCheck).Exists()) return;
    for (WeatherParticle& particle : g_weather.slots) {
        if (particle.gump != nullptr) continue;
        auto* gump = new CMapAlignedDumbGump(0, 0, 0, kParticleSize, kParticleSize, 0,
                                             snow ? kSnowPixels : kRainPixels, -1);
        gump->kindName = "weather particle";
        particle.gump = gump;
        // The id is kept beside the pointer because a later gump could be given the same address;
        // the pair tells the two apart.
        particle.gumpId = gump->gumpId;
        PlaceParticle(particle, snow);
        CGump::Attach(gump, nullptr);
        ++g_weather.liveParticles;
        return;
    }
}

// A gump that is no longer in the list is only forgotten, not deleted. The early return keeps an
// empty slot from lowering the count.
void EmptySlot(WeatherParticle& particle) {
    if (particle.gump == nullptr) return;
    if (IsWeatherParticleLive(particle)) delete particle.gump;
    particle = WeatherParticle();
    --g_weather.liveParticles;
}

/// Removes a particle: the first filled slot.
void RemoveParticle() {
    for (WeatherParticle& particle : g_weather.slots) {
        if (particle.gump == nullptr) continue;
        EmptySlot(particle);
        return;
    }
}

void StartRain(int32_t n) {
    g_weather.mode = kRainWeather;
    g_weather.intensity = n;
    for (int32_t i = 0; i < n; ++i)
        AddParticle(false);
}

// Without the snow art no particle is made, but the mode and intensity are still set, so the snow
// runs and fades unseen.
void StartSnow(int32_t n) {
    g_weather.mode = kSnowWeather;
    g_weather.intensity = n;
    for (int32_t i = 0; i < n; ++i)
        AddParticle(true);
}

/// The gust of snow, once per particle.
void StepGust() {
    WeatherState& w = g_weather;
    if (!IsSnow()) {
        w.gustActive = 0;
        return;
    }
    if (Random(kGustChance) == kGustTrigger) {
        w.gustActive = 1;
        w.gustMax = Random(10);
        w.gustStrength = 0;
        w.gustStep = 2;
        w.gustDuration = 15000 + Random(500);
        w.gustTime = 0;
        SoundAt(kWindSounds[Random(3)]);
    }
    if (w.gustActive == 0) {
        w.gustStep = 0;
        w.gustStrength = 0;
        return;
    }
    ++w.gustTime;
    // Strength changes by 2 every 100 calls and stays within 0 and gustMax: with a maximum of 7 it
    // climbs 2, 4, 6, 7.
    if (w.gustTime % 100 == 0) w.gustStrength = std::clamp(w.gustStrength + w.gustStep, 0, w.gustMax);
    // Past the halfway point the step turns negative and the gust dies down. The test for a
    // positive step lets this happen once; without it the sign would flip on every call.
    if (w.gustTime > w.gustDuration / 2 && w.gustStep > 0) w.gustStep = -w.gustStep;
    if (w.gustTime > w.gustDuration) w.gustActive = w.gustTime = w.gustDuration = 0;
}

void MoveParticle(WeatherParticle& particle) {
    const bool snow = IsSnow();
    StepGust();
    CGump* gump = particle.gump;
    --particle.life;
    gump->x -= particle.vx;
    gump->y += particle.vy;
    gump->x -= g_weather.gustStrength;
    if (snow && Random(10) == 2) particle.vx += Random(2) - 1;
    // A particle that has lived out its ticks or left the view starts again at a random place in
    // the same slot, so liveParticles does not change.
    if (particle.life < 1 || gump->x < 0 || gump->y < 0 || gump->x >= GetGameViewWidth() ||
        gump->y >= GetGameViewHeight()) {
        PlaceParticle(particle, snow);
        if (snow) {
            GumpSurface* surface = gump->CurrentSurface();
            if (surface != nullptr)
                DrawGumpArt(CopySpanTransparent, kSnowArt, 0, 0, surface->Pixels(), surface->width, surface->height);
        }
    }
}

}  // namespace

const WeatherState& GetWeatherState() { return g_weather; }

void SetWeatherRandom(WeatherRandomFn source) { g_random = source; }

bool IsWeatherParticleLive(const WeatherParticle& particle) {
    const CGump* gump = particle.gump;
    // The order matters: the pointer may be stale, so IsValidObject must pass before gumpId is
    // read through it.
    if (gump == nullptr || !IsValidObject(gump) || gump->gumpId != particle.gumpId) return false;
    // A top-level gump is linked into the list: it has a predecessor or heads it.
    return gump->parent == nullptr && (gump->prev != nullptr || TopGumpList == gump);
}

// Only forgets the slots and deletes no gump, unlike ClearWeatherEffects.
void InitWeather() {
    for (WeatherParticle& particle : g_weather.slots)
        particle = WeatherParticle();
    g_weather = WeatherState();
}

void FreeWeather() { ClearWeatherEffects(); }

void SetWeather(uint8_t type, uint8_t count, int8_t /*temperature*/) {
    if (FilterWeather) return;
    WeatherState& w = g_weather;
    // 1. The counters start again; 254 changes nothing else.
    w.thunderTicks = 0;
    // Restarting the fade count means that a repeated message, even type 254, puts off the end of
    // the weather.
    w.fadeTicks = 0;
    if (type == 254) return;
    // 2. The count asked for, at most 100.
    w.targetParticles = std::min<int32_t>(count, kMaxParticles);
    // 3. Weather begins.
    if (w.mode == kNoWeather) {
        switch (type) {
            case 0:
                ShowMessage("It begins to rain.");
                // Rain starts with 33 particles whatever the count; UpdateWeather then moves one a
                // tick toward the target. For a count of 70 that takes 37 more ticks.
                StartRain(kRainStartParticles);
                break;
            case 1:
                ShowMessage("A fierce storm approaches.");
                ThunderClap();
                StartRain(count);
                break;
            case 2:
                ShowMessage("It begins to snow.");
                GetGumpBoundary().playSoundEffect(kSnowSound);
                StartSnow(count);
                break;
            case 3:
                ShowMessage("A storm is brewing.");
                // The mode stays kNoWeather here, so a brewing storm is one thunderclap with
                // nothing falling.
                ThunderClap();
                break;
            default:
                break;
        }
        return;
    }
    // 4. Weather already falls: a storm strikes lightning; any other type moves the count.
    if (type == 3) {
        LightningStrike();
        return;
    }
    // Types other than rain and snow keep to what falls.
    const bool snow = type == 2 || (type != 0 && IsSnow());
    const int32_t n = count;
    for (int32_t i = w.intensity; i < n; ++i)
        AddParticle(snow);
    for (int32_t i = n; i < w.intensity; ++i)
        RemoveParticle();
    // Set after both loops, which measure the change from the old value: going from 30 to 50 adds
    // 20 particles.
    w.intensity = n;
}

void UpdateWeather() {
    WeatherState& w = g_weather;
    // 1. No weather: what remains goes.
    if (w.mode == kNoWeather) {
        if (w.liveParticles > 0) ClearWeatherEffects();
        return;
    }
    // 2. One particle more or less toward the count.
    if (w.liveParticles < w.targetParticles) {
        AddParticle(IsSnow());
    } else if (w.liveParticles > w.targetParticles) {
        RemoveParticle();
    }
    // 3. The fade.
    if (++w.fadeTicks > kFadeInterval) {
        w.intensity -= kFadeStep;
        if (w.intensity <= 0) {
            w.intensity = 0;
            w.mode = kNoWeather;
        }
        w.fadeTicks = 0;
    }
    // 4. Thunder and lightning during rain.
    if (++w.thunderTicks > kThunderInterval) {
        if (w.mode == kRainWeather) {
            // Of the 100 values, 0 to 19 give lightning and 91 to 99 thunder; the other 71 pass
            // quietly.
            const int32_t r = Random(100);
            if (r < 20) {
                LightningStrike();
            } else if (r > 90) {
                ThunderClap();
            }
        }
        w.thunderTicks = 0;
    }
    // 5. Each particle in turn.
    for (WeatherParticle& particle : w.slots) {
        if (particle.gump == nullptr) continue;
        // The gump was destroyed elsewhere, so the slot is emptied without a delete. The lower
        // count lets step 2 add a replacement on a later tick.
        if (!IsWeatherParticleLive(particle)) {
            particle = WeatherParticle();
            --w.liveParticles;
            continue;
        }
        MoveParticle(particle);
    }
}

void WeatherTick() { UpdateWeather(); }

// Intensity and target keep their values, which do nothing while the mode is kNoWeather; the next
// weather to begin sets them anew.
void ClearWeatherEffects() {
    g_weather.mode = kNoWeather;
    for (WeatherParticle& particle : g_weather.slots) {
        if (IsWeatherParticleLive(particle)) delete particle.gump;
        particle = WeatherParticle();
    }
    g_weather.liveParticles = 0;
}

// There is no bounds check here: a particle pushed out of the view is placed again by its next
// MoveParticle.
void ShiftWeatherParticles(int32_t dx, int32_t dy) {
    for (WeatherParticle& particle : g_weather.slots) {
        if (!IsWeatherParticleLive(particle)) continue;
        particle.gump->x += dx;
        particle.gump->y += dy;
    }
}

namespace WeatherTesting {
void AssumeSnowArt(bool on) { g_assumeSnowArt = on; }
}  // namespace WeatherTesting
