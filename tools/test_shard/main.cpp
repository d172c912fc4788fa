// The local test shard: a login server, three listed shards and a game server with a small world, on
// loopback, for the sample install. It runs until it is killed (SIGTERM or SIGINT end it in order).
//
// Usage: test_shard [--login-port N] [--game-port N] [--ping-port N] [--translator-port N] [--messenger-port N]
//                   [--second-shard-port N] [--account NAME]
//                   [--password TEXT]
//                   [--accept-agreement] [--new-account] [--old-item-labels] [--server-settings]
//                   [--gm-account] [--exit-with-parent]
// The account and password default to the sample account's (see the README). Port 0 takes an ephemeral
// port; the "ready" line on standard error names the ports in use. With --accept-agreement the sample account's agreement is first marked as accepted in this user's folders
// (as the client's agreement window would), so that the client opens the shard list at once. With
// --new-account the sample account starts without characters, so that the client opens character creation. With
// --old-item-labels the shard offers no property lists (the character list's flag 0x20 stays clear) and
// answers a look at a thing of the scene with its old-style description (0xBF 0x10). With
// --server-settings the character list says that the client's settings live on the shard, which keeps each
// settings file the client sends and sends them back when that character enters the world. With
// --gm-account the player is a staff member (body 987, which opens the client's staff command line): the
// help queue's count comes after world entry and the spoken words "next call" bring the waiting calls one by
// one. The second shard listens on its own game port (--second-shard-port, 7782 by default): a staff
// member's client connects to it with the staff line's "con 127.0.0.1,7782" and switches with "sw". With
// --exit-with-parent the shard stops once the process that started it is gone (run.sh's launcher starts it
// beside the client and waits for both). Beside the shard a stand-in translation program listens on the
// translator port (28888, where the client looks by default; 0 leaves it out): it answers every request
// with "[enu] " and the text in capitals. A stand-in messenger service listens on the messenger port (7781,
// the sample "UserCentral"; 0 leaves it out): a mailbox of mail from Ash and Iris, an address book, pages,
// and a GM's chat request when the player says "gm".
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "net/client_state.h"
#include "net/user_folders.h"
#include "rule_book.h"
#include "shard_server.h"
#include "shard_state.h"
#include "topics.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void RequestStop(int) { g_stop = 1; }

void Usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--login-port N] [--game-port N] [--ping-port N] [--translator-port N] [--messenger-port N] "
                 "[--second-shard-port N] [--account NAME] "
                 "[--password TEXT] "
                 "[--accept-agreement] [--new-account] [--old-item-labels] [--server-settings] [--gm-account] "
                 "[--exit-with-parent]\n",
                 program);
}

bool ParsePort(const char* text, uint16_t& port) {
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || value > 65535) return false;
    port = static_cast<uint16_t>(value);
    return true;
}

bool ParseArguments(int argc, char** argv, TestShard::ShardSettings& settings, bool& exitWithParent) {
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        uint16_t* port = option == "--login-port" ? &settings.loginPort
                         : option == "--game-port" ? &settings.gamePort
                         : option == "--ping-port" ? &settings.pingPort
                         : option == "--translator-port" ? &settings.translatorPort
                         : option == "--messenger-port" ? &settings.messengerPort
                         : option == "--second-shard-port" ? &settings.secondShardPort
                                                   : nullptr;
        if (port != nullptr) {
            if (i + 1 >= argc || !ParsePort(argv[++i], *port)) return false;
        } else if (option == "--account" || option == "--password") {
            // The login packet carries 30 bytes for each.
            if (i + 1 >= argc || argv[i + 1][0] == '\0' || std::strlen(argv[i + 1]) > 30) return false;
            (option == "--account" ? settings.account : settings.password) = argv[++i];
        } else if (option == "--accept-agreement") {
            settings.acceptAgreement = true;
        } else if (option == "--new-account") {
            settings.newAccount = true;
        } else if (option == "--old-item-labels") {
            settings.oldItemLabels = true;
        } else if (option == "--server-settings") {
            settings.serverSettings = true;
        } else if (option == "--gm-account") {
            settings.gmAccount = true;
        } else if (option == "--exit-with-parent") {
            exitWithParent = true;
        } else {
            return false;
        }
    }
    return true;
}

/// Writes the accepted agreement version for the sample account where the client looks for it.
void AcceptAgreement(const std::string& account) {
    BuildUserFolders(GetDocumentsRoot(), GetSharedRoot());
    g_loginSettings.acctId = account;
    if (HasAcceptedAgreement()) return;
    if (WriteAgreementFile()) {
        TestShard::LogLine("the agreement of account \"" + account + "\" is marked as accepted in " +
                           GetUserFolder(kAccountsUserFolder));
    } else {
        TestShard::LogLine("the agreement of account \"" + account + "\" could not be marked as accepted");
    }
}

}  // namespace

int main(int argc, char** argv) {
    const pid_t parent = getppid();
    TestShard::ShardSettings settings;
    bool exitWithParent = false;
    if (!ParseArguments(argc, argv, settings, exitWithParent)) {
        Usage(argv[0]);
        return 2;
    }
    TestShard::ShardState shard(settings);
    if (settings.acceptAgreement) AcceptAgreement(shard.account);

    TestShard::RuleBook rules;
    TestShard::AddAllTopics(rules);
    TestShard::ShardServer server(shard, rules);
    std::string error;
    if (!server.Open(error)) {
        TestShard::LogLine(error);
        return 1;
    }
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = RequestStop;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    while (g_stop == 0 && (!exitWithParent || getppid() == parent)) server.Poll(200);
    TestShard::LogLine("stopped");
    return 0;
}
