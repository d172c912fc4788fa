// The local test shard's server: the login and game listeners, the ping echo, every client link, and the
// poll that reads, cuts packets, hands them to the rules and sends the answers.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client_link.h"
#include "platform/socket.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/fake_translator.h"

namespace TestShard {

class ShardServer {
public:
    ShardServer(ShardState& shard, const RuleBook& rules);

    /// Opens the two listeners (false with the reason when either cannot), the second shard's game server
    /// and the ping echo (a shard whose second port or echo port is taken still serves logins; the log says
    /// what is missing).
    bool Open(std::string& error);
    uint16_t LoginPort() const { return loginListener_.LocalPort(); }
    uint16_t GamePort() const { return gameListener_.LocalPort(); }
    /// 0 when the second shard could not listen.
    uint16_t SecondShardPort() const {
        return secondShardListener_.IsOpen() ? secondShardListener_.LocalPort() : 0;
    }
    /// 0 when the echo could not bind.
    uint16_t PingPort() const { return pingEcho_.IsOpen() ? pingEcho_.LocalPort() : 0; }
    /// 0 when the stand-in translation program is left out or could not listen.
    uint16_t TranslatorPort() const { return translatorOpen_ ? translator_.Port() : 0; }
    /// 0 when the stand-in messenger service is left out or could not listen.
    uint16_t MessengerPort() const { return messengerOpen_ ? messenger_.Port() : 0; }

    /// One round: waits at most timeoutMs for traffic and serves what came.
    void Poll(uint32_t timeoutMs);

private:
    void AcceptFrom(Platform::Socket& listener, TestSupport::ServerLink::Role role, ShardWorld world);
    // The second shard's game server on its port.
    void OpenSecondShard();
    void EchoPings();
    // The stand-in translation program on its port, when the settings want one.
    void OpenTranslator();
    // The stand-in messenger service on its port, when the settings want one.
    void OpenMessenger();
    // Reads and serves one link; false when it is to be closed.
    bool Serve(ClientLink& link);
    // Runs the rule book's world ticks on every link whose client is in the world; what they send goes with the next poll.
    void RunTicks();

    ShardState& shard_;
    const RuleBook& rules_;
    Platform::Socket loginListener_;
    Platform::Socket gameListener_;
    Platform::Socket secondShardListener_;
    Platform::Socket pingEcho_;
    TestSupport::FakeTranslator translator_;
    bool translatorOpen_ = false;
    TestSupport::FakeMessenger messenger_;
    bool messengerOpen_ = false;
    std::vector<std::unique_ptr<ClientLink>> links_;
    int nextLinkNumber_ = 1;
};

}  // namespace TestShard
