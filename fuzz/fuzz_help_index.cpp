// Fuzz target: "helpindx.dat" made of the input's first bytes, then searches, pushed pages, Back, the recent
// and current pages and the server's context help commands (which open, place, lock and pin the window).
// After every step: the history holds at most 31 pages, the recent topics at most 16 and each once, the
// index has no topic 0, and every search result is a topic of the index, found once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/boundary.h"
#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "chat/help_index.h"
#include "fuzz_chat_gumps.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/context_help_gump.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_manager.h"
#include "net/handlers/help_handlers.h"
#include "net/packet_reader.h"
#include "support/index_file_writer.h"

namespace {

std::u16string Words(FuzzInput& in) {
    const uint8_t length = in.U8() % 24;
    std::u16string text;
    for (uint8_t i = 0; i < length; ++i) {
        const uint8_t unit = in.U8();
        text.push_back(unit < 24 ? u' ' : unit < 32 ? u'\t' : static_cast<char16_t>(unit));
    }
    return text;
}

void Check() {
    if (HelpHistory().size() > kHelpHistoryLimit) std::abort();
    const auto& recent = RecentHelpTopics();
    if (recent.size() > kRecentHelpTopicsLimit) std::abort();
    for (auto it = recent.begin(); it != recent.end(); ++it)
        if (std::find(it + 1, recent.end(), *it) != recent.end()) std::abort();
    if (HelpTopics().count(0) != 0) std::abort();
    const auto& results = HelpSearchResults();
    for (auto it = results.begin(); it != results.end(); ++it) {
        if (HelpTopics().count(*it) == 0) std::abort();
        if (std::find(it + 1, results.end(), *it) != results.end()) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-help-index");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    Fuzz::StartChatGumps();
    GumpBoundary& help = GetGumpBoundary();
    help.pushHelpHistory.Claim(PushHelpHistory, kStandInOwner);
    help.helpCurrentPage.Claim(ShowHelpCurrentPage, kStandInOwner);
    help.helpGoBack.Claim(HelpGoBack, kStandInOwner);
    help.helpRecentPage.Claim(BuildRecentTopicsPage, kStandInOwner);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    const uint16_t indexLength = in.U16();
    TestSupport::WriteBytesToFile("helpindx.dat", in.TakeText(indexLength));
    InitHelp();
    Check();
    std::u16string page;
    while (in.More()) {
        switch (in.U8() % 8) {
            case 0:
                SearchHelp(Words(in).c_str());
                break;
            case 1: {
                const int32_t kind = in.U8() % 6;
                const int32_t value = in.U8() % 16;
                PushHelpHistory(kind, value, Words(in).c_str());
                break;
            }
            case 2:
                HelpGoBack(page);
                break;
            case 3:
                BuildRecentTopicsPage(page);
                break;
            case 4:
                ShowHelpCurrentPage(page);
                break;
            case 5: {
                // A whole 0xBF packet whose reader stands after the sub-command, as the handler gets it.
                std::string bytes = std::string("\xBF\0\0\0\x17", 5) + in.TakeText(in.U8() % 8);
                bytes[2] = static_cast<char>(bytes.size());
                PacketReader reader(PacketView{reinterpret_cast<const uint8_t*>(bytes.data()),
                                               static_cast<uint32_t>(bytes.size())});
                reader.U16();
                HandleContextHelpPacket(reader);
                break;
            }
            case 6:
                if (CContextHelpInterface* window = GetContextHelpInterface()) window->OnCommand(in.U8() % 5);
                break;
            default:
                if (CContextHelpInterface* window = GetContextHelpInterface()) delete window;
                break;
        }
        Check();
    }
    while (TopGumpList != nullptr) delete TopGumpList;
    FreeHelp();
    return 0;
}
