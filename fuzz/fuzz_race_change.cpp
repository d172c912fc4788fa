// Fuzz target: the server's race change request (0xBF 0x2A) of any sex, race and length, with presses on
// the window's panels, picks in its hue pickers and style lists, OK and the right-click cancel.
//
// Input: records of {u8 action, u8 a, u8 b} to the end. Action (modulo 6): 0 the request with sex a and
// race b, its body cut to (a xor b) modulo 4 bytes when that is below 2; 1 a press on panel a modulo 5;
// 2 a click in the open hue picker at (a, b); 3 the hair (a even) or facial list opened and row b
// chosen; 4 OK; 5 a right click. After each record a window, if any, has a sex of 0-1 and a race of 1-3,
// and its styles are entries of its tables. A fault aborts.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "frontend/race_change_gump.h"
#include "fuzz_folder.h"
#include "gumps/choice_gumps.h"
#include "gumps/gump_manager.h"
#include "gumps/hue_control.h"
#include "gumps/input_control.h"
#include "gumps/list_box_control.h"
#include "net/game_connection.h"
#include "net/packet_dispatch.h"
#include "support/packet_bytes.h"

namespace {

struct Discard : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t*, uint32_t) override { return true; }
};

void Fault(const char* what) {
    std::fprintf(stderr, "race change: %s\n", what);
    std::abort();
}

bool InTable(const HairStyleEntry* table, int count, int32_t graphic) {
    for (int i = 0; i < count; ++i)
        if (table[i].itemGraphic == graphic) return true;
    return false;
}

void Check() {
    RaceChangeGump* window = GetRaceChangeGump();
    if (window == nullptr) return;
    if (window->race < 1 || window->race > 3) Fault("a window for a race outside 1-3");
    if (window->sex < 0 || window->sex > 1) Fault("a window for a sex outside 0-1");
    if (!InTable(window->tables.HairTable(window->race), kHairStyleCount, window->hairGraphic))
        Fault("a hair graphic outside the race's table");
    if (!InTable(window->tables.FacialTable(window->race), kFacialStyleCount, window->facialGraphic))
        Fault("a facial graphic outside the race's table");
}

void Request(uint8_t sex, uint8_t race) {
    TestSupport::Bytes packet = {0xBF, 0, 0, 0x00, 0x2A, sex, race};
    const int cut = (sex ^ race) % 4;
    if (cut < 2) packet.resize(packet.size() - 2 + static_cast<size_t>(cut));
    TestSupport::Close(packet);
    GetPacketDispatchEntry(0xBF).handler(TestSupport::View(packet));
}

CHueControl* OpenPicker(RaceChangeGump* window) {
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (child->IsHueGump() && child->visible != 0) return static_cast<CHueControl*>(child);
    return nullptr;
}

void Act(uint8_t action, uint8_t a, uint8_t b) {
    if (action % 6 == 0) return Request(a, b);
    RaceChangeGump* window = GetRaceChangeGump();
    if (window == nullptr) return;
    switch (action % 6) {
        case 1: {
            CGump* panels[5] = {window->skinPanel, window->hairColourPanel, window->hornColourPanel,
                                window->facialHairColourPanel, window->facialHornColourPanel};
            window->OnChildKey(panels[a % 5]);
            break;
        }
        case 2:
            if (CHueControl* picker = OpenPicker(window)) picker->OnLeftDown(a, b);
            break;
        case 3: {
            window->OnChoiceClicked(a % 2 == 0 ? static_cast<CGump*>(window->hairField) : window->facialField);
            for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
                if (!gump->IsListBoxControl()) continue;
                auto* list = static_cast<CListBoxControl*>(gump);
                list->highlighted = b % 20;
                list->OnLeftDown(0, 0);
                break;
            }
            break;
        }
        case 4:
            OnRaceChangeOk(window);
            break;
        default:
            window->OnRightUp(0, 0);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-race-change");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Discard discard;
    SetMainPacketTarget(&discard);
    for (size_t at = 0; at + 3 <= size; at += 3) {
        Act(data[at], data[at + 1], data[at + 2]);
        Check();
    }
    CloseRaceChangeGump();
    while (TopGumpList != nullptr) delete TopGumpList;
    SetMainPacketTarget(nullptr);
    return 0;
}
