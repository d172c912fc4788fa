// Fuzz target: the skills message (0x3A of every list type) with the skills window open, between presses,
// drags, folds, deletes, new groups, renames, scrolls and resizes. After each step the window's state must
// stay within its tables: a valid dragged skill, 1-12 groups, every skill in one of them, and a line count
// equal to a recount.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_folder.h"
#include "game_windows/skill_groups.h"
#include "game_windows/skill_gump.h"
#include "gumps/gump_manager.h"
#include "gumps/input_control.h"
#include "net/handlers/status_handlers.h"
#include "net/packet_codec.h"
#include "world/character_records.h"
#include "world/skill_names.h"

namespace {

void Check(const CSkillGump* window) {
    const SkillGroupRows& groups = SkillGroupTable;
    if (groups.groupCount < 1 || groups.groupCount > kMaxSkillGroups) std::abort();
    for (int32_t row = 0; row < kSkillRows; ++row)
        if (groups.skillGroup[row] < 0 || groups.skillGroup[row] >= groups.groupCount) std::abort();
    if (SkillNameTable.count < 0 || SkillNameTable.count > kSkillRows) std::abort();
    if (window == nullptr) return;
    if (window->draggedSkill >= SkillNameTable.count && window->draggedSkill != -1) std::abort();
    if (window->lineCount != window->CountLines()) std::abort();
    if (window->scrollLine < 0) std::abort();
}

/// A 0x3A packet framed with its length around the body.
void Dispatch(const uint8_t* body, size_t length) {
    std::vector<uint8_t> packet = {0x3A, 0, 0};
    packet.insert(packet.end(), body, body + length);
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    HandleSkillsPacket(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-skills-window");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SkillGroupTable.Reset();
    ClearSkillTable();
    SetSkillGumpWanted(true);
    // A full list first so that the window is open.
    const uint8_t opening[] = {2, 0, 1, 0, 10, 0, 10, 0, 0, 100, 0, 0};
    Dispatch(opening, sizeof(opening));
    size_t pos = 0;
    while (pos + 2 <= size) {
        const uint8_t op = data[pos];
        const uint8_t arg = data[pos + 1];
        pos += 2;
        CSkillGump* window = g_skillGump;
        switch (op % 12) {
            case 0: {  // a packet of the next arg bytes
                const size_t length = std::min<size_t>(arg, size - pos);
                Dispatch(data + pos, length);
                pos += length;
                break;
            }
            case 1:
                if (window) window->OnLeftDown(arg % 40, 60 + arg);
                break;
            case 2:
                if (window) window->OnLeftUp(arg % 40, 60 + arg);
                break;
            case 3:
                if (window) window->OnMouseMove(static_cast<int>(arg) * 3 - 300, static_cast<int>(arg) * 2 - 100);
                break;
            case 4:
                if (window) window->OnHover();
                break;
            case 5:
                if (window) window->AddGroup();
                break;
            case 6:
                if (window) {
                    window->selectedGroup = arg % 13 - 1;
                    window->OnKey(0xE02E);
                }
                break;
            case 7:
                if (window && window->renameField) window->renameField->SetText(arg % 2 ? "" : "Renamed group name");
                if (window) window->OnEnter();
                break;
            case 8:
                if (window) (arg & 1) ? window->LineDown() : window->LineUp();
                break;
            case 9:
                if (window) window->Resize(arg * 3, arg * 4, 0);
                break;
            case 10:
                if (window) window->OnThumbMoved(arg, (arg % 7) + 1, nullptr);
                break;
            case 11:
                if (window) window->Tick();
                break;
        }
        Check(g_skillGump);
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    SetSkillGumpWanted(false);
    return 0;
}
