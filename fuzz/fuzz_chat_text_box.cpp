// Fuzz target: a wrapping chat text box with a small line limit and a drop-down list, driven by adds,
// updates, removals, keys, typed and replacing texts, resizes, scrolls, mouse presses and right clicks.
// After every step: the lines stay within the limit, each at least one line high and at most 1023 units,
// the range is the lines' heights less the box's height, the caret is -1 or inside the newest line, and
// the list shows at most eleven rows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_chat_gumps.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/chat_control.h"
#include "gumps/chat_pulldown.h"
#include "gumps/chat_text_box.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "render/back_buffer.h"
#include "render/text/unicode_font.h"
#include "support/localisation_writers.h"

namespace {

/// The window that holds the controls; it accepts or refuses entered lines as told.
class Holder : public ChatControl {
public:
    Holder() : ChatControl(0, 0, 0, nullptr, 1, 400, 400) {}
    // The answer is the `accept` flag: true for a fresh holder, then whatever the last mouse step
    // of the input left in it.
    bool OnLineEntered(const CWideString&, ChatTextBox*) override { return accept; }
    bool accept = true;
};

// Runs on the main box and on the box inside the drop-down list alike, so it asks only for what
// holds in both.
void CheckBox(const ChatTextBox* box) {
    if (box->LineCount() > box->limit) std::abort();
    int64_t heights = 0;
    for (const ChatLine& line : box->Lines()) {
        if (line.height < ChatTextBox::kLineHeight) std::abort();
        if (line.text.size() > static_cast<size_t>(ChatTextBox::kMostInputUnits)) std::abort();
        heights += line.height;
    }
    if (box->scrollRange != heights - box->height) std::abort();
    if (box->caret != -1) {
        // The empty test comes before `back()`, which needs at least one line. A caret equal to
        // the text's size is allowed, since it then stands behind the last unit.
        if (box->Lines().empty() || box->caret < 0) std::abort();
        if (static_cast<size_t>(box->caret) > box->Lines().back().text.size()) std::abort();
    }
}

// The first byte gives a length of 0 to 39, and each further byte gives one unit, so empty texts
// come up too.
std::u16string Text(FuzzInput& in) {
    const uint8_t length = in.U8() % 40;
    std::u16string text;
    for (uint8_t i = 0; i < length; ++i) {
        const uint8_t unit = in.U8();
        // Bytes 0-7 give a dollar sign and 8-15 a space, which makes both more frequent than the
        // rest. The others map onto '!' to '~', the characters the test font has boxes for: 16
        // gives '1', 93 gives '~' and 94 starts again at '!'.
        text.push_back(unit < 8 ? u'$' : unit < 16 ? u' ' : static_cast<char16_t>(u'!' + unit % 94));
    }
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The folder has to be entered first, because `StartChatGumps` writes its font file into the
    // working folder.
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-chat-text-box");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    Fuzz::StartChatGumps();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    auto* holder = new Holder();
    CGump::Attach(holder, nullptr);
    // A limit of 1 to 8 lines is soon reached, so that a few adds are enough to go past it.
    const int32_t limit = 1 + in.U8() % 8;
    auto* box = new ChatTextBox(holder, true, (in.U8() & 1) != 0, limit, 3, 0);
    const int width = 20 + in.U8();
    const int height = 1 + in.U8() % 120;
    box->SetBounds(0, 0, width, height);
    std::vector<std::u16string> texts;
    for (uint8_t n = in.U8() % 30; n > 0; --n) texts.push_back(u"row " + Text(in));
    // The items hold pointers into the strings of `texts`, so that vector is filled completely
    // first. Growing it later could move the strings and leave the pointers dangling. It may hold
    // 0 to 29 rows, from an empty list to far more than can be shown at once.
    std::vector<ChatPulldownItem> items;
    for (const std::u16string& text : texts) items.push_back({text.c_str(), nullptr});
    // The list is held through a handle, and each use asks `Get()` again and tests for null. Once
    // the list is gone, the steps and checks meant for it are skipped.
    BasicGumpHandle<ChatPulldown> list(
        new ChatPulldown(holder, items.data(), static_cast<int32_t>(items.size()), 0));
    while (in.More()) {
        const uint8_t op = in.U8();
        switch (op % 16) {
            case 0:
            case 1: {
                const std::u16string text = Text(in);
                // The two numbers are drawn independently, `first` from -1 to 2 and `last` from -1
                // to 6, so `last` may be smaller than `first`.
                const int32_t first = in.U8() % 4 - 1;
                const int32_t last = in.U8() % 8 - 1;
                box->AddLine(text.c_str(), 0x7FFF, 0x001F, first, last, u"enu");
                break;
            }
            case 2: {
                const std::u16string text = Text(in);
                box->UpdateOrAddLine(text.c_str(), 0x03E0, 0x7C00, -1, -1, nullptr);
                break;
            }
            case 3:
                if (!box->Lines().empty()) {
                    // The text is copied, so the argument does not point into the very line being
                    // removed. The empty test above also keeps the modulo from dividing by zero.
                    const std::u16string text = box->Lines()[in.U8() % box->Lines().size()].text;
                    box->RemoveLine(text.c_str());
                }
                break;
            case 4:
                box->Clear();
                break;
            case 5: {
                // A key: printable, an editing key, or a special key.
                static constexpr uint32_t kKeys[] = {8, 9, 13, 27, 0xE023, 0xE024, 0xE025, 0xE026, 0xE027, 0xE028, 0xE02E, 0xE021};
                const uint8_t pick = in.U8();
                // The lower half of the byte range picks from the table, the upper half gives a
                // character from ' ' to '~'. For example 128 % 95 is 33, which gives 'A'.
                box->OnKey(pick < 128 ? kKeys[pick % std::size(kKeys)] : static_cast<uint32_t>(u' ' + pick % 95));
                break;
            }
            case 6:
                box->StartEditing();
                break;
            case 7:
                box->OnEditEnd();
                break;
            case 8: {
                const std::u16string text = Text(in);
                if ((in.U8() & 1) != 0) {
                    box->ReplaceInputText(text.c_str());
                } else {
                    box->AppendInputText(text.c_str());
                }
                break;
            }
            case 9: {
                // Unlike the first bounds, these may be 0 wide or 0 high. At height 0 the expected
                // range is the full height of the lines.
                const int32_t w = in.U8();
                const int32_t h = in.U8() % 160;
                box->SetBounds(0, 0, w, h);
                break;
            }
            case 10:
                box->ScrollByLine(in.U8() & 1);
                break;
            case 11: {
                // Both bytes are taken as signed, so the value may lie outside the range, and the
                // range itself may be zero or negative: 0xFF becomes -1.
                const int32_t value = static_cast<int8_t>(in.U8());
                const int32_t range = static_cast<int8_t>(in.U8());
                box->ScrollToThumb(value, range);
                break;
            }
            case 12:
                box->SetScrollOffset(static_cast<int16_t>(in.U16()));
                break;
            case 13: {
                // The coordinates are read in statements of their own, because C++ leaves the
                // order in which arguments are evaluated open and the same input must always give
                // the same point.
                const int px = in.U8();
                const int py = in.U8();
                box->OnMouseOver(px, py);
                box->OnLeftDown(px, py);
                box->OnLeftUp(px, py);
                // Set after the click, so the new answer counts from the next step on.
                holder->accept = (in.U8() & 1) != 0;
                break;
            }
            case 14:
                if (ChatPulldown* pulldown = list.Get()) {
                    const uint8_t what = in.U8();
                    // One byte chooses the action and its detail: below 32 a right click, below
                    // 128 a new parent size, and from there on a bar arrow whose direction is the
                    // lowest bit.
                    if (what < 32) {
                        pulldown->OnRightUp(0, 0);
                    } else if (what < 128) {
                        const int32_t w = 1 + in.U8();
                        const int32_t h = 1 + in.U8();
                        // The holder's size fields are written directly, and the list is then told
                        // to fit itself to them. Sizes run from 1 to 256.
                        holder->width = w;
                        holder->height = h;
                        pulldown->FitToParent();
                    } else {
                        pulldown->OnBarArrow(what & 1, nullptr);
                    }
                }
                break;
            default: {
                const int px = in.U8();
                const int py = in.U8() % 220;
                // The release goes straight to the list's inner box, with no press before it.
                if (ChatPulldown* pulldown = list.Get()) pulldown->box->OnLeftUp(px, py);
                break;
            }
        }
        CheckBox(box);
        // Fetched again and not kept from the step, which may have ended the list.
        if (ChatPulldown* pulldown = list.Get()) {
            CheckBox(pulldown->box);
            if (pulldown->box->height > ChatPulldown::kMostRows * ChatTextBox::kLineHeight) std::abort();
        }
    }
    // The focus is global and may still point at a control below the holder, so it is cleared
    // before the holder is deleted. The next input then also starts without a focus.
    SetFocusGump(nullptr);
    delete holder;
    return 0;
}
