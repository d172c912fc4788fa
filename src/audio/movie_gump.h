// The movie gumps: `CGumpBinkMovie` shows a movie over every other gump, and `CGumpBinkIntroMovie` adds the
// intro's subtitles.
#pragma once

#include <cstdint>
#include <string>

#include "gumps/gump.h"

class CStringTable;

// A movie gump sits at the head of the top-level list with the keyboard focus and draws one movie frame
// into the back buffer at every gump pass. It ends at the first draw after `done` is set: by a failed
// open, a movie that does not fit the back buffer, the last frame, or a press or key when skippable. Its
// destructor closes the movie, puts the music switch back and runs the next step. Main thread only.
class CGumpBinkMovie : public CGump {
public:
    /// What follows the gump's end.
    enum NextStep : int32_t {
        kNextNothing = 0,
        kNextLogoThenIntro = 1,       ///< "zeplogo.bik" (then step 2), not skippable
        kNextIntroWithSubtitles = 2,  ///< the intro with subtitles (then step 3), skippable
        kNextClearBackBuffer = 3,
        kNextLogoThenClear = 4,  ///< "zeplogo.bik" (then step 3), not skippable
    };

    CGumpBinkMovie(const char* name, int32_t nextStep, bool skippable);
    ~CGumpBinkMovie() override;

    void Draw(const GumpRect& clip) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnRightDown(int px, int py) override;
    void OnKey(uint32_t code) override;

    uint8_t movieOpen = 0;
    uint8_t done = 0;
    uint8_t musicWasOn = 0;
    uint8_t skippable = 0;
    int32_t nextStep = 0;
    /// Where the movie's top left lands in the back buffer, and the size shown.
    int32_t movieX = 0;
    int32_t movieY = 0;
    int32_t movieWidth = 0;
    int32_t movieHeight = 0;
    std::string name;

protected:
    /// Drawn after the frame, before the end is checked; the intro draws its subtitle here.
    virtual void DrawOverFrame() {}
};

class CGumpBinkIntroMovie : public CGumpBinkMovie {
public:
    CGumpBinkIntroMovie(int32_t nextStep, bool skippable);

    /// The "intro" table of the current language; null when it could not be loaded.
    CStringTable* subtitles = nullptr;

protected:
    void DrawOverFrame() override;
};

/// The creators the front end calls: a movie gump for a file name, the intro with its subtitles.
void CreateMovieGump(const char* fileName, int nextStep, int skippable);
void CreateIntroMovieGump(int nextStep, int skippable);
