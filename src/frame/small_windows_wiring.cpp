// The wiring of the small fixed windows: the agreement window between the front end and the server
// windows, the fighting-style window for the desktop layout, the escalation window's focus commit and help queue.
#include "frame/boundary_wiring.h"

#include "chat/chat_boundary.h"
#include "chat/gm_page_menu.h"
#include "chat/help_queue.h"
#include "frontend/agreement_flow.h"
#include "frontend/frontend_boundary.h"
#include "frontend/shard_selection.h"
#include "gumps/gump_boundary.h"
#include "server_windows/escalate_gump.h"
#include "server_windows/eula_gump.h"
#include "server_windows/fighting_gump.h"
#include "server_windows/server_window_boundary.h"
#include "world/world_boundary.h"

namespace {

// These labels are passed with each claim to name the module that owns the claimed function. They
// are plain text, so moving a function to another module means changing its label by hand; the
// compiler checks nothing here.
constexpr const char* kAgreementFlow = "frontend/agreement_flow";
constexpr const char* kShardSelection = "frontend/shard_selection";
constexpr const char* kEulaGump = "server_windows/eula_gump";
constexpr const char* kFightingGump = "server_windows/fighting_gump";
constexpr const char* kEscalateGump = "server_windows/escalate_gump";
constexpr const char* kHelpQueue = "chat/help_queue";
constexpr const char* kGmPageMenu = "chat/gm_page_menu";

}  // namespace

void WireSmallWindows() {
    // The agreement window is wired in both directions: the front end creates it through this
    // slot, and the window reports accept, back and closed through the three server window slots
    // below.
    GetFrontEndBoundary().createAgreementWindow.Claim(CreateEULAGump, kEulaGump);
    ServerWindowBoundary& windows = GetServerWindowBoundary();
    windows.agreementAccept.Claim(OnAgreementAccept, kAgreementFlow);
    // Going back is answered by the shard selection, not by the agreement flow that takes the
    // other two answers.
    windows.agreementBack.Claim(OnShardSelectBack, kShardSelection);
    windows.agreementClosed.Claim(ForgetAgreementWindow, kAgreementFlow);
    windows.helpPageBox.Claim(GetHelpPageBox, kHelpQueue);
    windows.clearHelpPageBox.Claim(ClearHelpPageBox, kHelpQueue);
    windows.helpPageNumber.Claim(GetCurrentHelpPageNumber, kHelpQueue);
    windows.helpPageIdText.Claim(GetCurrentHelpPageIdText, kHelpQueue);

    GumpBoundary& gumps = GetGumpBoundary();
    gumps.createFightingGump.Claim(CreateDesktopFightingGump, kFightingGump);
    // This slot takes a `FocusCommit` value before the function, so the claim covers only the
    // escalation window's kind of commit.
    gumps.commitFocus.Claim(FocusCommit::EscalateGump, CommitEscalateGump, kEscalateGump);
    gumps.openGmPageMenu.Claim(OpenGmPageMenu, kGmPageMenu);

    GetChatBoundary().openEscalateGump.Claim(OpenEscalateGump, kEscalateGump);
    GetWorldBoundary().helpQueueSelectedSerial.Claim(HelpQueueSelectedSerial, kHelpQueue);
}
