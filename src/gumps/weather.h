// The weather: rain and snow particles drifting over the world view, thunder, lightning and gusts, and the
// fade that ends weather by itself.
#pragma once

#include <cstdint>

class CGump;

inline constexpr int kWeatherSlots = 100;
inline constexpr uint8_t kNoWeather = 255;
inline constexpr uint8_t kRainWeather = 0;
inline constexpr uint8_t kSnowWeather = 2;

/// One slot: the particle's gump (checked against the gump list before use), its life in ticks and its
/// velocity in pixels per tick. Its place is the gump's x, y within the world view.
struct WeatherParticle {
    CGump* gump = nullptr;
    uint64_t gumpId = 0;
    int32_t life = 0;
    int32_t vx = 0;
    int32_t vy = 0;
};

/// The weather's state (program lifetime, main thread only). The counts are plain ints: the server's count
/// is a byte of 0-255, and a signed byte would turn 200 into a negative count.
struct WeatherState {
    uint8_t mode = kNoWeather;
    int32_t targetParticles = 0;
    int32_t intensity = 0;
    WeatherParticle slots[kWeatherSlots];
    int32_t liveParticles = 0;
    int32_t fadeTicks = 0;
    int32_t thunderTicks = 0;
    int32_t gustActive = 0;
    int32_t gustStrength = 0;
    int32_t gustStep = 0;
    int32_t gustMax = 0;
    int32_t gustDuration = 0;
    int32_t gustTime = 0;
};
// Serves tests: lets a test read the weather.
const WeatherState& GetWeatherState();

/// The generator behind random(n) (the runtime library's, unless a test gives its own); null restores it.
using WeatherRandomFn = int32_t (*)();
// Serves tests.
void SetWeatherRandom(WeatherRandomFn source);

/// Start-up: no weather, every slot empty. `FreeWeather` deletes the particles still in the gump list.
void InitWeather();
void FreeWeather();
/// `SetWeather`: the 0x65 message (type, particle count, temperature, which is not used); ignored while
/// the weather filter is on.
void SetWeather(uint8_t type, uint8_t count, int8_t temperature);
/// `UpdateWeather`: one world tick of the weather.
void UpdateWeather();
/// The world tick's call.
void WeatherTick();
/// Ends the weather at once: no weather, every particle gone.
void ClearWeatherEffects();
/// Moves every particle by (dx, dy) when the view scrolls, so that it stays put over the world.
void ShiftWeatherParticles(int32_t dx, int32_t dy);
/// True when the slot's particle is still a gump of the top-level list.
bool IsWeatherParticleLive(const WeatherParticle& particle);

/// Benchmarks and tests without an install: snow particles are made as though gump art 6001 existed.
namespace WeatherTesting {
// Serves tests and benchmarks.
void AssumeSnowArt(bool on);
}
