// The movie gumps: construction that opens the movie, the per-frame draw, skipping, and the next step that
// runs when a movie gump ends.
#include "audio/movie_gump.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "assets/legacy/localisation.h"
#include "assets/legacy/string_table.h"
#include "audio/movie_player.h"
#include "audio/music_control.h"
#include "audio/sound_effects.h"
#include "base/files/data_paths.h"
#include "base/files/path_resolver.h"
#include "base/log.h"
#include "gumps/gump_manager.h"
#include "render/back_buffer.h"
#include "render/back_buffer_clears.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

// Movies by the start of their name: how they are shown and the size they are opened at (doubled).
struct MovieGeometry {
    const char* prefix;
    int32_t y;
    int32_t width;
    int32_t height;
    int32_t openWidth;
    int32_t openHeight;
};
constexpr MovieGeometry kGeometries[] = {
    {"intro", 54, 640, 320, 320, 160},
    {"qxlogo", 0, 640, 480, 320, 240},
    {"zeplogo", 0, 640, 480, 320, 240},
};
constexpr const char* kMovieFolder = "music\\";
constexpr const char* kLogoMovie = "zeplogo.bik";
constexpr const char* kIntroMovie = "intro.bik";
constexpr const char* kIntroTable = "intro";

// Subtitles: from frame 127 on, looked up at frame + 554, in font 0, white, at (40, 400), wrapped to the
// back buffer's width less 80 and kept inside 640 x 480.
constexpr uint32_t kFirstSubtitleFrame = 127;
constexpr uint32_t kSubtitleTimeOffset = 554;
constexpr int kSubtitleFont = 0;
constexpr int kSubtitleX = 40;
constexpr int kSubtitleY = 400;
constexpr int kSubtitleMargin = 80;
constexpr uint16_t kSubtitleColour = 0xFFFF;
constexpr GumpRect kSubtitleClip{0, 0, 640, 480};

// Movies that were there but would not play, each named once per run (the intro may be asked for again).
std::set<std::string> g_reportedMovies;

/// A movie that is missing is simply not shown; one that is there and does not open is damaged.
void ReportUnplayableMovie(const std::string& path) {
    if (!PathResolver::Exists(path)) return;
    const std::string nativePath = PathResolver::Resolve(path);
    if (!g_reportedMovies.insert(nativePath).second) return;
    LogWarning("\"%s\" is damaged or not a movie this client plays; it is skipped.", nativePath.c_str());
}

const MovieGeometry* GeometryFor(const std::string& name) {
    for (const MovieGeometry& g : kGeometries)
        if (name.compare(0, std::strlen(g.prefix), g.prefix) == 0) return &g;
    return nullptr;
}

}  // namespace

CGumpBinkMovie::CGumpBinkMovie(const char* movieName, int32_t step, bool canSkip) {
    // 1.
    skippable = canSkip ? 1 : 0;
    nextStep = step;
    musicWasOn = IsMusicOn() ? 1 : 0;
    name = movieName != nullptr ? movieName : "";
    // 2.
    CGump::Attach(this, nullptr);
    // 3.
    const std::string path = MakeDataFilePath((std::string(kMovieFolder) + name).c_str());
    // 4. Only the intro and the two logos have a size; any other name opens nothing.
    const MovieGeometry* geometry = GeometryFor(name);
    if (geometry != nullptr) {
        movieY = geometry->y;
        movieWidth = geometry->width;
        movieHeight = geometry->height;
        // 5.
        SetMovieSoundSystem(GetAudioDevice());
        const int result = OpenMovie(path.c_str(), geometry->openWidth, geometry->openHeight, true, false);
        const bool opened = result == kMovieOpened;
        if (result == kMovieOpenFailed || result == kMovieOpenThrew) ReportUnplayableMovie(path);
        movieOpen = opened ? 1 : 0;
        done = opened ? 0 : 1;
    }
    // 6.
    CommitFocusGump();
    SetFocusGump(this);
    // 7.
    if (movieOpen) EnableMusic(false);
}

CGumpBinkMovie::~CGumpBinkMovie() {
    // While the gump system is torn down only the base destruction runs.
    if (GumpDestroyingFlag) return;
    // 1.
    if (movieOpen) {
        CloseMovie();
        movieOpen = 0;
    }
    // 2. Music comes back as it was, and starts afresh with the next request.
    EnableMusic(musicWasOn != 0);
    StopMusic();
    // 3.
    CommitFocusGump();
    // 4.
    switch (nextStep) {
        case kNextLogoThenIntro:
            new CGumpBinkMovie(kLogoMovie, kNextIntroWithSubtitles, false);
            break;
        case kNextIntroWithSubtitles:
            new CGumpBinkIntroMovie(kNextClearBackBuffer, true);
            break;
        case kNextClearBackBuffer:
            ClearBackBuffer();
            break;
        case kNextLogoThenClear:
            new CGumpBinkMovie(kLogoMovie, kNextClearBackBuffer, false);
            break;
        default:
            break;
    }
}

void CGumpBinkMovie::Draw(const GumpRect& /*clip*/) {
    // 1.
    BringToFront(true);
    if (FocusGump != this) SetFocusGump(this);
    // 2. A movie that does not fit the back buffer at its place is not shown.
    const int screenWidth = GetScreenWidth();
    const int screenHeight = GetScreenHeight();
    uint16_t* bits = GetBackBufferBits();
    if (movieX + movieWidth > screenWidth || movieY + movieHeight > screenHeight || bits == nullptr) done = 1;
    // 3.
    if (!movieOpen || done) {
        delete this;
        return;
    }
    // 4.
    ClearBackBuffer();
    const int result = DrawMovieFrame(bits, screenWidth * 2, screenHeight, movieX, movieY);
    // 5.
    DrawOverFrame();
    // 6.
    if (result == kMovieFrameFinished) done = 1;
}

bool CGumpBinkMovie::HitTest(int, int) { return true; }

void CGumpBinkMovie::OnLeftDown(int, int) {
    if (skippable) done = 1;
}

void CGumpBinkMovie::OnRightDown(int, int) {
    if (skippable) done = 1;
}

void CGumpBinkMovie::OnKey(uint32_t) {
    if (skippable) done = 1;
}

CGumpBinkIntroMovie::CGumpBinkIntroMovie(int32_t step, bool canSkip)
    : CGumpBinkMovie(kIntroMovie, step, canSkip) {
    subtitles = LoadStringTable(kIntroTable, GetLanguageCode(), kIntroTable, false, false, false);
}

void CGumpBinkIntroMovie::DrawOverFrame() {
    const uint32_t frame = GetMovieFrameNumber();
    if (frame < kFirstSubtitleFrame || subtitles == nullptr) return;
    int32_t index = -1;
    const CWideString* text = subtitles->FindByTime(frame + kSubtitleTimeOffset, index);
    if (text == nullptr) return;
    const int screenWidth = GetScreenWidth();
    // Kept inside the back buffer as well as inside 640 x 480.
    const GumpRect clip{0, 0, std::min(kSubtitleClip.right, screenWidth),
                        std::min(kSubtitleClip.bottom, GetScreenHeight())};
    const int savedFont = GetUnicodeFont();
    SetUnicodeFont(kSubtitleFont);
    DrawUnicodeTextWrapped(GetBackBufferBits(), screenWidth - kSubtitleMargin, screenWidth, text->c_str(),
                           kSubtitleX, kSubtitleY, kSubtitleColour, clip, true);
    SetUnicodeFont(savedFont);
}

void CreateMovieGump(const char* fileName, int nextStep, int skippable) {
    new CGumpBinkMovie(fileName, nextStep, skippable != 0);
}

void CreateIntroMovieGump(int nextStep, int skippable) { new CGumpBinkIntroMovie(nextStep, skippable != 0); }
