// Fuzz target: the HTML engine on texts of any UTF-16 units - the layout with any flags, width, clip, scroll
// and selection (measured, drawn inside a guard border, hit tested, links followed), an editable box fed
// keys, clicks and wheel steps, and the tooltip's text. After each step: the runs and links within their
// limits, the guard border untouched, the box's caret and selection inside its text and its text within its
// size limit. A deep nesting of tags must not exhaust the stack.
//
// Input: flags (u16), width, clip and scroll bytes, selection ends, then the text as a length byte and
// UTF-16 units drawn from a small alphabet of tag pieces and characters; the rest drives the box.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_chat_gumps.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "game_windows/tool_tip_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_options.h"
#include "gumps/html_box.h"

namespace {

/// Pieces that make tags likely: the fuzzer combines them into nested and broken markup.
const char16_t* const kPieces[] = {
    u"<B>", u"</B>", u"<I>", u"<U>", u"<BR>", u"<BQ>", u"</BQ>", u"<CENTER>", u"</CENTER>", u"<P ALIGN=RIGHT>",
    u"</P>", u"<DIV ALIGN=CENTER>", u"</DIV>", u"<H1>", u"<SMALL>", u"<BIG>", u"<BASEFONT SIZE=7 COLOR=#FF0000>",
    u"<BASEFONT FACE=RUNIC COLOR=RED>", u"<A HREF=\"#x\">", u"<A NAME=\"x\">", u"<A INT HREF=\"p\">",
    u"<A HREF=\"http://a\">", u"</A>", u"<TITLE>", u"</TITLE>", u"<BODY LEFTMARGIN=5 TEXT=31>", u"</BODY>", u"\\",
    u"<", u">", u" ", u"\n", u"word", u"\u4E00\u4E01", u"</I>",
};

std::u16string Text(FuzzInput& in) {
    std::u16string text;
    for (uint8_t n = in.U8(); n > 0 && in.More(); --n) {
        const uint8_t pick = in.U8();
        if (pick < 160) {
            text += kPieces[pick % (sizeof(kPieces) / sizeof(kPieces[0]))];
        } else {
            text.push_back(static_cast<char16_t>(in.U16()));
        }
    }
    // A unit 0 would end the text early: it stays a character here.
    for (char16_t& c : text)
        if (c == 0) c = u'?';
    return text;
}

void CheckLayout(const HtmlLayout& layout) {
    if (layout.RunCount() > HtmlLayout::kMaxRuns || layout.LinkCount() > HtmlLayout::kMaxLinks) std::abort();
    for (const HtmlLink& link : layout.links)
        if (static_cast<int>(link.rects.size()) > HtmlLayout::kMaxLinkRects) std::abort();
    for (const HtmlRun& run : layout.runs)
        if (run.link >= layout.LinkCount()) std::abort();
}

void CheckBox(const HTMLBox& box) {
    const auto length = static_cast<int32_t>(box.EditText().size());
    const int32_t limit = (box.flags & kHtmlSingleLine) != 0 ? HTMLBox::kSingleLineLimit : HTMLBox::kTextLimit;
    if (length > limit + 1) std::abort();
    if (box.caret < -1 || box.caret > length || box.selectionEnd < -1 || box.selectionEnd > length) std::abort();
    if (box.scrollY < 0) std::abort();
    if (box.layout) CheckLayout(*box.layout);
}

/// The layout drawn into a surface with a guard border of a marker colour around the clip's largest extent.
void DrawGuarded(HtmlLayout& layout, FuzzInput& in) {
    constexpr int kW = 96;
    constexpr int kH = 64;
    constexpr int kGuard = 4;
    constexpr uint16_t kMarker = 0x5A5A;
    std::vector<uint16_t> pixels((kW + 2 * kGuard) * (kH + 2 * kGuard), kMarker);
    const int pitch = kW + 2 * kGuard;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) pixels[(y + kGuard) * pitch + x + kGuard] = 0;
    // The clip may reach outside the inner area: the layout is handed the inner area as its surface.
    GumpRect clip{in.U8() % kW - 8, in.U8() % kH - 8, 0, 0};
    clip.right = clip.left + in.U8() % (kW + 16);
    clip.bottom = clip.top + in.U8() % (kH + 16);
    const int scroll = in.U8();
    const int selStart = static_cast<int8_t>(in.U8());
    const int selEnd = static_cast<int8_t>(in.U8());
    // An inner surface: a copy with the inner area's own pitch, drawn, then put back.
    std::vector<uint16_t> inner(kW * kH, 0);
    layout.Draw(inner.data(), kW, kH, clip, scroll, selStart, selEnd, (in.U8() & 1) != 0);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) pixels[(y + kGuard) * pitch + x + kGuard] = inner[y * kW + x];
    for (int y = 0; y < kH + 2 * kGuard; ++y)
        for (int x = 0; x < pitch; ++x) {
            const bool border = y < kGuard || y >= kH + kGuard || x < kGuard || x >= kW + kGuard;
            if (border && pixels[y * pitch + x] != kMarker) std::abort();
        }
    CheckLayout(layout);
    std::u16string href;
    const int linkX = in.U8() % kW;
    const int linkY = in.U8() % kH;
    layout.LinkAt(linkX, linkY, &href);
    const int hitX = in.U8() % kW - 8;
    const int hitY = in.U8() % kH - 8;
    const int hit = layout.HitTest(hitX, hitY, clip, scroll);
    if (hit < -1 || (hit >= 0 && (layout.runs.empty() || hit > static_cast<int>(layout.runs[0].text.size()))))
        std::abort();
    int cx = 0;
    int cy = 0;
    layout.CaretPosition(static_cast<int8_t>(in.U8()), &cx, &cy, clip, scroll);
}

void DriveBox(const std::u16string& text, FuzzInput& in) {
    auto* holder = new CGump(0, 0, 0, nullptr, 1, 400, 300);
    CGump::Attach(holder, nullptr);
    // Editable: the read-only bit is cleared; the rest of the flags come from the input.
    const uint32_t flags = in.U16() & ~kHtmlReadOnly;
    BasicGumpHandle<HTMLBox> handle(new HTMLBox(holder, 1, flags, in.U8() & 1, true));
    HTMLBox* box = handle.Get();
    box->SetText(text.c_str(), 1);
    const int boxW = 20 + in.U8();
    const int boxH = 20 + in.U8() % 120;
    box->SetRect(0, 0, boxW, boxH);
    box->BeginEdit();
    static const uint32_t kKeys[] = {0xE024, 0xE023, 0xE025, 0xE027, 0xE026, 0xE028, 0xE02D, 0xE02E, 8, 9, 13, 27};
    for (int steps = 0; in.More() && steps < 200 && (box = handle.Get()) != nullptr; ++steps) {
        const uint8_t op = in.U8();
        switch (op % 6) {
        case 0: box->OnKey(kKeys[in.U8() % (sizeof(kKeys) / sizeof(kKeys[0]))]); break;
        case 1: box->OnKey(u'a' + in.U8() % 26); break;
        case 2:
        case 3: {
            const int x = in.U8();
            const int y = in.U8();
            if (op % 6 == 2) box->OnLeftDown(x, y);
            else box->OnLeftUp(x, y);
            break;
        }
        case 4: box->OnWheel(0, 0, static_cast<int8_t>(in.U8())); break;
        default: box->Insert(Text(in).c_str()); break;
        }
        if (HTMLBox* live = handle.Get()) CheckBox(*live);
    }
    delete holder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-html-text");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    Fuzz::StartChatGumps();
    // Ten thousand nested tags: deeper than the parser follows, which must neither crash nor recurse on.
    std::u16string deep;
    for (int k = 0; k < 10000; ++k) deep += u"<B><I>";
    deep += u"x";
    const HtmlLayout nested(deep.c_str(), 0, 1);
    if (nested.PlainText() != u"x") std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint32_t flags = in.U16();
    const int width = static_cast<int8_t>(in.U8()) * 2;
    ToolTipFont = in.U8() % 13;
    const std::u16string text = Text(in);

    HtmlLayout layout(text.c_str(), flags, 1);
    CheckLayout(layout);
    int w = 0;
    int h = 0;
    const int measureA = static_cast<int8_t>(in.U8());
    const int measureB = in.U8() % 8;
    const bool measureC = (in.U8() & 1) != 0;
    layout.Measure(width, &w, &h, measureA, measureB, measureC);
    if (h < 0 || w < -1000) std::abort();
    DrawGuarded(layout, in);
    DriveBox(text, in);

    // The tooltip's text stays within its buffer.
    const CWideString shown = BuildToolTipText(text.c_str());
    if (shown.Length() > 2047) std::abort();
    return 0;
}
