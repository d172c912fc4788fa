// The fuzz harness of overhead text.
#include "overhead_text_harness.h"

#include <algorithm>
#include <string>
#include <vector>

#include "frame/boundary_wiring.h"
#include "game_windows/bark_gump.h"
#include "game_windows/bark_seams.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "gumps/gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "gumps/gump_seams.h"
#include "platform/clock.h"
#include "render/back_buffer.h"
#include "render/frame_drawing.h"
#include "render/game_view.h"
#include "render/render_boundary.h"
#include "render/text/bitmap_font.h"
#include "server_windows/server_window_boundary.h"
#include "server_windows/system_message.h"
#include "support/interface_writers.h"
#include "world/container.h"
#include "world/item.h"
#include "world/mobile.h"
#include "world/overhead_text.h"
#include "world/world_boundary.h"
#include "fuzz_input.h"

namespace Fuzz {

namespace {

// Plays a byte script against the labels over speakers and the system lines, and answers the first
// broken rule. SetUpScreen prepares the screen and fonts, kept between inputs, and wires the links
// afresh each time. RunOverheadText makes six speakers, then lets each step add labels, move a
// speaker or the view, pass time, click, trim or draw, with Check after every step. Time comes
// from g_now, which only the script advances. EndOverheadText takes the shared screen down and
// restores the saved switches.
constexpr int kScreenWidth = 800;
constexpr int kScreenHeight = 600;
// A stated length may reach 65535; the cap bounds the work of one label.
constexpr size_t kMostUnits = 3000;

uint32_t g_now = 0;
uint32_t Now() { return g_now; }
const Platform::ClockOverride kClock{Now, nullptr, nullptr};

/// Two fonts: 0 with small glyphs, 1 with tall ones (a few labels then outgrow the view).
std::string FontsFile() {
    std::vector<TestSupport::FontSpec> fonts(TestSupport::kFontFileFonts);
    // The widths 6 and 9 are also how ScreenInPlace knows these fonts from others, so a change
    // here must be made there too. At 40 pixels a line, twelve lines already fill the 480 of the
    // view.
    const int sizes[2][2] = {{6, 12}, {9, 40}};
    for (int f = 0; f < 2; ++f) {
        fonts[static_cast<size_t>(f)].present = true;
        for (int c = 32; c < 256; ++c) {
            TestSupport::GlyphSpec glyph;
            glyph.width = static_cast<uint8_t>(c == 32 ? 4 : sizes[f][0]);
            glyph.height = static_cast<uint8_t>(sizes[f][1]);
            glyph.pixels.assign(static_cast<size_t>(glyph.width) * glyph.height, c == 32 ? 0 : 0x7FFF);
            fonts[static_cast<size_t>(f)].glyphs.push_back(glyph);
        }
    }
    return TestSupport::BuildFontsFile(fonts);
}

/// The rules that must hold after every step.
std::string Check(const std::vector<CItem*>& speakers) {
    const int viewW = GetGameViewWidth();
    const int viewH = GetGameViewHeight();
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!gump->IsBarkGump()) continue;
        const auto* label = static_cast<const CBarkGump*>(gump);
        // The labels of a speaker form a chain linked both ways, so each neighbour must point
        // back. A one-sided link would leave a dangling pointer once a label is deleted.
        if (label->older != nullptr && label->older->newer != label) return "older link not mirrored";
        if (label->newer != nullptr && label->newer->older != label) return "newer link not mirrored";
        // A label relative to the game view is held to 640 x 480, any other to the whole screen.
        const int w = label->IsGameViewRelative() ? viewW : kScreenWidth;
        const int h = label->IsGameViewRelative() ? viewH : kScreenHeight;
        // Only a label that fits is held to the edges. In the 640 view one of 639 must lie at x 0
        // or 1, while one of 640 or more is let off.
        if (label->width <= w - 1 && (label->x < 0 || label->x + label->width > w)) return "label outside horizontally";
        if (label->height <= h - 1 && (label->y < 0 || label->y + label->height > h)) return "label outside vertically";
    }
    for (CItem* speaker : speakers) {
        // The speaker points at the newest end of its chain, so nothing may be newer there; no
        // label at all is fine.
        CGump* newest = speaker->overheadTexts;
        if (newest != nullptr && static_cast<CBarkGump*>(newest)->newer != nullptr) return "speaker's newest has a newer";
    }
    if (SystemBarkChain != nullptr && SystemBarkChain->newer != nullptr) return "system chain's newest has a newer";
    return {};
}

}  // namespace

namespace {

// The screen, the gump system and the fonts are made once per process (again when something else took
// them down, as other tests of a replaying process do); the links and the switches are set for each input.
bool g_savedMenubar = false;
bool g_savedTips = false;
// Also tells that the two saved switches hold the values from before the harness.
bool g_screenOurs = false;

bool ScreenInPlace() {
    // Tests the real state besides the flag, as other code may have resized the screen or loaded
    // other fonts meanwhile.
    return g_screenOurs && GetBackBufferBits() != nullptr && GetScreenWidth() == kScreenWidth &&
           GetScreenHeight() == kScreenHeight && GetGameViewWidth() == 640 && GetGameViewHeight() == 480 &&
           GetGlyphWidth(0, 'a') == 6 && GetGlyphWidth(1, 'a') == 9;
}

void SetUpScreen() {
    // Saved only on the first input; a later one would save the harness's own values and lose the
    // originals.
    if (!g_screenOurs) {
        g_savedMenubar = DisableMenubar;
        g_savedTips = UseToolTips;
    }
    DisableMenubar = true;
    UseToolTips = false;
    if (!ScreenInPlace()) {
        SetScreenSize(kScreenWidth, kScreenHeight);
        InitGumpSystem();
        SetGameViewSize(640, 480);
        const std::string fonts = FontsFile();
        LoadFontsFromBytes(reinterpret_cast<const uint8_t*>(fonts.data()), fonts.size());
        g_screenOurs = true;
    }
    // The same claims again change nothing; they restore what another harness of the process reset.
    WireGumpPass();
    WireOverheadTexts();
    WireSystemMessages();
    WireChat();
}

}  // namespace

std::string RunOverheadText(const uint8_t* data, size_t size) {
    SetUpScreen();
    g_now = 1000;
    // Set before any label exists, so labels are made and expired on the same clock and an input
    // replays alike.
    Platform::SetClockOverride(&kClock);
    // The script changes the view corner and the bark times; they are put back at the end, so one
    // input does not affect the next.
    const WorldPoint savedCorner = ViewCorner;
    ViewCorner = {0, 0};
    const int32_t savedModifier = BarkTimeModifier;
    const bool savedScale = ScaleBarkTimes;

    std::vector<CItem*> speakers;
    for (uint32_t i = 0; i < 3; ++i) {
        auto* mobile = new CMobile(0x100 + i, static_cast<uint16_t>(i == 0 ? 400 : i == 1 ? 47 : 666), 0);
        mobile->screenRect = {static_cast<int32_t>(100 + 200 * i), 200, static_cast<int32_t>(140 + 200 * i), 260};
        speakers.push_back(mobile);
    }
    for (uint32_t i = 0; i < 2; ++i) {
        auto* item = new CItem(0x40000100 + i, 0x0EED, 0);
        item->screenRect = {static_cast<int32_t>(300 + 300 * i), 400, static_cast<int32_t>(320 + 300 * i), 420};
        speakers.push_back(item);
    }
    auto* chest = new CContainer(0x40000200, 0x0E75, 0, true);
    auto* inside = new CItem(0x40000201, 0x0EED, 0);
    // Only the item's side of the link is set, by hand, so it is also cleared by hand before
    // either object is released.
    inside->parent = chest;
    speakers.push_back(inside);

    std::string broken;
    FuzzInput in(data, size);
    while (in.More() && broken.empty()) {
        const uint8_t op = in.U8();
        CItem* speaker = nullptr;
        const uint8_t who = in.U8();
        // Six speakers against eight values: 6 and 7 mean no speaker. The same byte carries flags
        // for the step, so 0x81 is speaker 1 with the call made through the object.
        if (who % 8 < speakers.size()) speaker = speakers[who % 8];
        switch (op % 9) {
            case 0:
            case 1: {
                // A label: 8-bit or UTF-16 text of any units, any hue, font, prefix kind and keep flag.
                const uint16_t hue = in.U16();
                // Any of 256 font numbers, though only fonts 0 and 1 are built, so labels in an
                // absent font are tried too.
                const uint16_t font = in.U8();
                SetJournalPrefix(in.U8(), "Speaker name that is longer than thirty characters");
                const int32_t keep = in.U8() & 1;
                const size_t units = std::min<size_t>(in.U16(), kMostUnits);
                if (op % 9 == 0) {
                    std::string text;
                    // Stops at the stated length or the end of the input. Zeros are allowed in,
                    // and since the text is passed as a bare pointer, the first one ends the
                    // label.
                    for (size_t i = 0; i < units && in.More(); ++i) text.push_back(static_cast<char>(in.U8()));
                    if (speaker != nullptr && (who & 0x80) != 0) {
                        speaker->ShowOverheadText(text.c_str(), hue, font, nullptr, keep);
                    } else {
                        // The way that also takes no speaker; the call through the object above
                        // needs one.
                        CreateBarkGump(speaker, text.c_str(), hue, font, nullptr, keep);
                    }
                } else {
                    std::u16string text;
                    for (size_t i = 0; i < units && in.More(); ++i) text.push_back(static_cast<char16_t>(in.U16()));
                    if (speaker != nullptr && (who & 0x80) != 0) {
                        speaker->ReplaceOverheadTextW(text.c_str(), hue, font, "xyz", nullptr);
                    } else {
                        CreateUnicodeBarkGump(speaker, text.c_str(), hue, font, nullptr, nullptr);
                    }
                }
                break;
            }
            case 2:
                // The speaker moves, a step or an action change.
                if (speaker != nullptr) {
                    // A signed byte moves the speaker by -128 to 127. Both edges shift alike, so
                    // its size stays, and it may leave the view while its labels may not.
                    const int dx = static_cast<int8_t>(in.U8());
                    const int dy = static_cast<int8_t>(in.U8());
                    speaker->screenRect.left += dx;
                    speaker->screenRect.right += dx;
                    speaker->screenRect.top += dy;
                    speaker->screenRect.bottom += dy;
                    if (speaker->IsMobile()) static_cast<CMobile*>(speaker)->animationGroup = in.U8() % 3;
                    // Called after the rectangle and the action have changed, so the labels are
                    // placed by the new values.
                    FollowObjectLabels(*speaker, (who & 0x40) != 0);
                }
                break;
            case 3:
                ViewCorner.x += static_cast<int8_t>(in.U8());
                ViewCorner.y += static_cast<int8_t>(in.U8());
                RefreshTextGumps();
                break;
            case 4:
                // The clock only moves forward, by up to 262140 in one step. The new time factors
                // are set before the expiry below, which runs under them.
                g_now += in.U16() * 4u;
                BarkTimeModifier = in.U8();
                ScaleBarkTimes = (who & 1) != 0;
                ExpireTimedGumps();
                break;
            case 5: {
                // A click on the n-th top-level gump.
                int n = in.U8() % 16;
                CGump* gump = TopGumpList;
                while (gump != nullptr && n-- > 0) gump = gump->next;
                // The index may run past the list or hit another kind of gump; the step then ends
                // without reading its action byte.
                if (gump == nullptr || !gump->IsBarkGump()) break;
                // A handler may remove the label it is called on, so the pointer is not used after
                // the call.
                switch (in.U8() % 6) {
                    case 0: gump->OnLeftDown(1, 1); break;
                    case 1: gump->OnLeftUp(1, 1); break;
                    case 2: gump->OnHover(); break;
                    case 3: gump->OnMouseOver(1, 1); break;
                    case 4: gump->OnMouseLeave(); break;
                    default: gump->OnRightUp(1, 1); break;
                }
                break;
            }
            case 6:
                if (speaker != nullptr) speaker->TrimOverheadText();
                break;
            case 7:
                DrawGumpLayer(GumpRect{0, 0, kScreenWidth, kScreenHeight}, false);
                RestoreSaveUnder();
                break;
            default: {
                const uint16_t hue = in.U16();
                // Font 2 is one that FontsFile leaves absent.
                const uint8_t font = in.U8() % 3;
                ShowSystemMessage(hue, font, "a system line");
                break;
            }
        }
        if (broken.empty()) broken = Check(speakers);
    }

    // What the input made goes; the screen, the gump system and the fonts stay for the next one.
    inside->parent = nullptr;
    // The speakers go first; the loop below then deletes whatever gumps are left, such as system
    // lines. It ends only because a deleted gump takes itself off TopGumpList.
    for (CItem* speaker : speakers) speaker->Release();
    chest->Release();
    while (TopGumpList != nullptr) delete TopGumpList;
    RestoreSaveUnder();
    ResetGumpManagerForTests();
    // Removed only after the gumps are gone, so they live wholly on the script's clock.
    Platform::SetClockOverride(nullptr);
    ViewCorner = savedCorner;
    BarkTimeModifier = savedModifier;
    ScaleBarkTimes = savedScale;
    // Undoes the prefix that the label steps set, which would otherwise reach the next input.
    SetJournalPrefix(1, nullptr);
    return broken;
}

// Does nothing when the screen was not made here, as the saved switches would then hold no real
// values. The gumps are deleted while their system still stands, and clearing the flag lets a
// later input save and build again.
void EndOverheadText() {
    if (!g_screenOurs) return;
    while (TopGumpList != nullptr) delete TopGumpList;
    ShutdownGumpSystem();
    GetRenderBoundary().drawGumpLayer.Reset();
    GetRenderBoundary().resetGumpDC.Reset();
    FreeBackBufferDib();
    FreeFonts();
    SetGameViewSize(640, 480);
    GetWorldBoundary().Reset();
    SetEffectiveUpdateRangeSource(nullptr);
    GetServerWindowBoundary().Reset();
    ResetBarkSeams();
    GetGameWindowBoundary().Reset();
    GetGumpBoundary().Reset();
    ResetGumpSeams();
    DisableMenubar = g_savedMenubar;
    UseToolTips = g_savedTips;
    g_screenOurs = false;
}

}  // namespace Fuzz
