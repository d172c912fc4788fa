// Fuzz target: the options window's table. Bytes make an "options" table (grammar words, tab headers, type
// lines with keys, choices and ranges, and free text) that the window reads; then presses, drags, the
// wheel, the scroll bar's steps and thumb, and commands 2-7 and 20-23. After each step: tabs 0-9, at most
// 12 choices on a radio row, no option row without a key, 0 <= scroll <= maximum, and the drawn rows end
// by y 400.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "frame/boundary_wiring.h"
#include "frontend/frontend_boundary.h"
#include "frontend/option_items.h"
#include "frontend/options_gump.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_options.h"
#include "options_data.h"
#include "render/back_buffer.h"
#include "support/install_writer.h"
#include "support/kzp_writer.h"

namespace {

// Besides well-formed lines the list holds edge cases: a tab header whose last character is not a
// digit, a slider whose two bounds are equal, a checkbox with no key, and a radio row with 14
// choices, two more than Check allows a row to keep.
const char16_t* const kWords[] = {
    u"##",         u"#TAB0",       u"#TAB9",      u"#TAB4",         u"#TABA",           u"#END",
    u"#CHECKBOX%Sound", u"#COLOR%Colour", u"#HUE%%SpeechHue", u"#RADIO[a|b|c]%Mode", u"#UNIFONT%Font",
    u"#SLIDER[0-255]%Vol", u"#SLIDER[5-5]%Vol", u"#DUMMY", u"#CHECKBOX", u"#1000", u"Label",
    u"#RADIO[a|b|c|d|e|f|g|h|i|j|k|l|m|n]%Mode"};

// A first byte below 200 picks a word by remainder, so 199 % 18 = 1 gives "#TAB0", and most
// entries follow the grammar. Bytes from 200 up make free text of 0 to 39 characters, each with a
// code from 0 to 255, so control characters and NUL can occur inside it.
std::u16string Entry(FuzzInput& in) {
    const uint8_t pick = in.U8();
    if (pick < 200) return kWords[pick % (sizeof(kWords) / sizeof(kWords[0]))];
    std::u16string text;
    const size_t length = in.U8() % 40;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char16_t>(in.U8()));
    return text;
}

// Runs only while the window still exists, since it reads the window's fields directly. The radio
// limit is tested on both choiceCount and the choices vector because they are separate members
// that could disagree. A row may end exactly at kRowsBottom, but not below it.
void Check(const OptionsGump* window) {
    if (window->currentTab < 0 || window->currentTab > 9) std::abort();
    if (window->scroll < 0 || window->scroll > window->maxScroll) std::abort();
    for (const auto& item : window->items) {
        if (item->tab < 0 || item->tab > 9) std::abort();
        if (dynamic_cast<const DummyOptionItem*>(item.get()) == nullptr && item->key.empty()) std::abort();
        if (const auto* radio = dynamic_cast<const OptionItemRadio*>(item.get()))
            if (radio->choiceCount > 12 || radio->choices.size() > 12) std::abort();
    }
    for (const OptionsGump::ShownRow& row : window->ShownRows())
        if (row.top + row.item->GetHeight() > OptionsGump::kRowsBottom) std::abort();
}

// Fixed answers replace the option store, so a run depends on its input alone. The slider value
// 300 lies above both ranges in kWords, the text "b" matches a choice of the radio rows there, and
// the colour answer follows the key's length: "Colour" (6) is accepted, "SpeechHue" (9) is not.
void StandInStore() {
    FrontEndBoundary& b = GetFrontEndBoundary();
    b.isBoolOption.StandIn([](std::u16string_view) { return true; });
    b.isColorOption.StandIn([](std::u16string_view key) { return key.size() % 2 == 0; });
    b.getOptionSlider.StandIn([](std::u16string_view) { return int32_t{300}; });
    b.getOptionText.StandIn([](std::u16string_view) { return std::string("b"); });
    b.filterLockOn.StandIn([] { return true; });
    GetGumpBoundary().createOptionsGump.StandIn(CreateOptionsGump);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    const auto& folder = Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-options-table");
    std::vector<TestSupport::KzpEntry> gumps;
    SampleData::AddOptionsGumpArt(gumps);
    // The art must be on disk before OpenDataFiles below opens the install.
    TestSupport::WriteMinimalInstall(folder, {TestSupport::PackageFile(kGumpArtRow, gumps)});
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    InitDataFileTable();
    OpenDataFiles();
    DisableMenubar = true;
    UseToolTips = false;
    SetScreenSize(800, 600);
    InitGumpSystem();
    WireGumpPass();
    StandInStore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    std::vector<std::u16string> entries;
    const size_t count = in.U8();
    for (size_t i = 0; i < count; ++i) entries.push_back(Entry(in));
    auto* window = new OptionsGump();
    CGump::Attach(window, nullptr);
    // The entries go straight to the window, so each input brings its own table while the install
    // on disk stays the same.
    window->BuildOptionsFromEntries(entries);
    window->SelectTab(1);
    window->SelectTab(0);
    // An event may destroy the window, after which the raw pointer must not be used. The handle
    // then gives null, which skips Check and ends the loop.
    const GumpHandle handle(window);
    while (in.More() && handle.Get() != nullptr) {
        const uint8_t op = in.U8();
        // Both coordinates are drawn for every op, even those that ignore them, so a step takes
        // five bytes plus at most one more for its own argument. y reaches 499, so pointer events
        // also land below the rows.
        const int px = in.U16() % 700;
        const int py = in.U16() % 500;
        switch (op % 8) {
            case 0:
                window->OnLeftDown(px, py);
                break;
            case 1:
                window->OnMouseMove(px, py);
                break;
            case 2:
                window->OnLeftUp(px, py);
                break;
            case 3:
                // The cast makes the wheel amount signed: 0xFF becomes -1 and 0x80 becomes -128.
                window->OnWheel(px, py, static_cast<int8_t>(in.U8()));
                break;
            case 4:
                // The low three bits chose this case, so bit 4 is free to pick the argument: op
                // 0x04 passes zero, 0x14 a nonzero value.
                window->ScrollStep(op & 0x10);
                break;
            case 5:
                window->ScrollTo(px, py);
                break;
            case 6:
                window->SelectTab(in.U8() % 10);
                break;
            default: {
                static const int kCommands[] = {2, 3, 4, 5, 6, 7, 20, 21, 22, 23};
                const int command = kCommands[in.U8() % 10];
                if (command == 20 || command == 21) break;  // closing ends the run below
                window->OnCommand(command);
                break;
            }
        }
        if (handle.Get() != nullptr) Check(window);
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    return 0;
}
