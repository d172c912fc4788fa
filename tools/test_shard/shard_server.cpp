// The local test shard's server loop.
#include "shard_server.h"

#include <algorithm>

#include "platform/clock.h"

namespace TestShard {

namespace {

// More clients than a person or a test brings: the rest wait in the listener's queue.
constexpr size_t kMaxLinks = 32;
// A probe is 40 bytes; anything up to this size is echoed as it came.
constexpr size_t kMaxEchoSize = 512;
// A cap for one pass, so that a busy ping socket cannot keep Poll from its links; the remaining
// datagrams wait for the next pass.
constexpr int kMaxEchoesPerPoll = 64;

// Takes the address as a number whose highest byte is the first part of the dotted form.
std::string Endpoint(uint32_t address, uint16_t port) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF) + ":" + std::to_string(port);
}

}  // namespace

ShardServer::ShardServer(ShardState& shard, const RuleBook& rules) : shard_(shard), rules_(rules) {}

// Only the login and game listeners are required: if either fails, the error is filled in and the
// result is false. The ping echo, second shard, translator and messenger are optional, and a
// failure there is logged while the shard still opens.
bool ShardServer::Open(std::string& error) {
    const ShardSettings& settings = shard_.settings;
    const struct {
        Platform::Socket& socket;
        uint16_t port;
        const char* what;
    } listeners[] = {{loginListener_, settings.loginPort, "login"}, {gameListener_, settings.gamePort, "game"}};
    for (const auto& listener : listeners) {
        if (!listener.socket.OpenTcp() || !listener.socket.Listen(settings.address, listener.port) ||
            !listener.socket.SetBlocking(false)) {
            error = std::string("the ") + listener.what + " server cannot listen on " +
                    Endpoint(settings.address, listener.port) + " (is another shard running?)";
            return false;
        }
    }
    // The game server's port goes into every relay: known only now when it was ephemeral.
    shard_.settings.gamePort = GamePort();
    if (!pingEcho_.OpenUdp() || !pingEcho_.BindExclusive(settings.address, settings.pingPort) ||
        !pingEcho_.SetBlocking(false)) {
        // The closed socket still keeps its place in the list of handles that Poll builds.
        pingEcho_.Close();
        LogLine("the ping echo cannot bind " + Endpoint(settings.address, settings.pingPort) +
                " (udp); no shard answers pings");
    }
    OpenSecondShard();
    OpenTranslator();
    OpenMessenger();
    // The ports come from the accessors, not the settings, so the line names the ports in use. A
    // port of 0 prints as off.
    LogLine("ready: login " + Endpoint(settings.address, LoginPort()) + ", game " +
            Endpoint(settings.address, GamePort()) + ", pings " + Endpoint(settings.address, PingPort()) +
            " (udp), translator " +
            (TranslatorPort() != 0 ? Endpoint(settings.address, TranslatorPort()) : "off") + ", messenger " +
            (MessengerPort() != 0 ? Endpoint(Platform::kLoopbackAddress, MessengerPort()) : "off") +
            ", second shard " +
            (SecondShardPort() != 0 ? Endpoint(settings.address, SecondShardPort()) : "off") +
            "; account \"" + shard_.account + "\"");
    return true;
}

// A failure costs only the second shard; the sample world is served all the same.
void ShardServer::OpenSecondShard() {
    const ShardSettings& settings = shard_.settings;
    if (!secondShardListener_.OpenTcp() ||
        !secondShardListener_.Listen(settings.address, settings.secondShardPort) ||
        !secondShardListener_.SetBlocking(false)) {
        secondShardListener_.Close();
        LogLine("the second shard cannot listen on " + Endpoint(settings.address, settings.secondShardPort) +
                "; there is no second shard to connect to");
    }
}

void ShardServer::OpenTranslator() {
    const uint16_t port = shard_.settings.translatorPort;
    if (port == 0) return;
    translatorOpen_ = translator_.Start(port);
    if (!translatorOpen_) {
        LogLine("the translation stand-in cannot listen on " + Endpoint(Platform::kLoopbackAddress, port) +
                "; lines in other languages stay untranslated");
        return;
    }
    // Makes an answer that is easy to recognize: a prefix and the text in capitals. Letters a to z
    // and the Latin-1 ones from 0xE0 to 0xFE lie 0x20 above their capitals, so 0xE9 becomes 0xC9.
    // The division sign 0xF7 is no letter and stays, as do units outside these ranges.
    translator_.answer = [](const TestSupport::TranslatorRequest& request) -> std::optional<std::u16string> {
        std::u16string text = u"[enu] ";
        for (char16_t unit : request.text) {
            const bool lower = (unit >= u'a' && unit <= u'z') || (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7);
            text.push_back(lower ? static_cast<char16_t>(unit - 0x20) : unit);
        }
        LogLine("translator: request " + std::to_string(request.number) + " answered");
        return text;
    };
}

void ShardServer::OpenMessenger() {
    const uint16_t port = shard_.settings.messengerPort;
    if (port == 0) return;
    messengerOpen_ = messenger_.Start(port);
    if (!messengerOpen_) {
        LogLine("the messenger stand-in cannot listen on " + Endpoint(Platform::kLoopbackAddress, port) +
                "; mail and GM chat stay unavailable");
        return;
    }
    messenger_.logSink = [](const std::string& line) { LogLine(line); };
    // Set only after a successful start. It points at a member of this server, so it must not be
    // used once the server is gone.
    shard_.messenger = &messenger_;
}

void ShardServer::Poll(uint32_t timeoutMs) {
    // The first four places are fixed, because the code after Select finds each listener by its
    // index. Add further handles behind them.
    std::vector<Platform::SocketHandle> reads = {loginListener_.Handle(), gameListener_.Handle(),
                                                 pingEcho_.Handle(), secondShardListener_.Handle()};
    translator_.AddHandles(reads);
    messenger_.AddHandles(reads);
    std::vector<Platform::SocketHandle> writes;
    for (const auto& link : links_) {
        reads.push_back(link->Socket().Handle());
        // A socket with room to send counts as ready, so watching one with nothing to send would
        // end the wait at once on each pass.
        if (link->HasOutput()) writes.push_back(link->Socket().Handle());
    }
    Platform::SocketSets sets{reads, writes, {}};
    // Ticks run after a quiet wait too, so on an idle shard the timeout bounds how late a tick can
    // be.
    if (Platform::Select(sets, timeoutMs) <= 0) {
        RunTicks();
        return;
    }
    translator_.Poll();
    messenger_.Poll();

    using Role = TestSupport::ServerLink::Role;
    if (reads[0] != Platform::kInvalidSocket)
        AcceptFrom(loginListener_, Role::LoginServer, ShardWorld::Sample);
    if (reads[1] != Platform::kInvalidSocket) AcceptFrom(gameListener_, Role::GameServer, ShardWorld::Sample);
    if (reads[2] != Platform::kInvalidSocket) EchoPings();
    if (reads[3] != Platform::kInvalidSocket)
        AcceptFrom(secondShardListener_, Role::GameServer, ShardWorld::Second);
    // Serves every link, ready or not, including those accepted just above. The closing line is
    // logged before the erase, which destroys the link.
    for (auto it = links_.begin(); it != links_.end();) {
        ClientLink& link = **it;
        if (!Serve(link)) {
            link.Log("closed");
            it = links_.erase(it);
        } else {
            ++it;
        }
    }
    RunTicks();
}

void ShardServer::RunTicks() {
    // One reading of the clock serves all links in this pass.
    const uint32_t now = Platform::TickMs();
    for (const auto& link : links_) {
        // A game played on the login link ticks too; the topics' ticks move the sample world's things, which
        // the second shard's world does not hold.
        if (link->Closing() || link->State().world != ShardWorld::Sample) continue;
        RuleContext context{*link, shard_, rules_};
        rules_.RunWorldTicks(context, now);
    }
}

void ShardServer::AcceptFrom(Platform::Socket& listener, TestSupport::ServerLink::Role role,
                             ShardWorld world) {
    // At the limit nothing is accepted, and room comes back when Poll erases a closed link.
    if (links_.size() >= kMaxLinks) return;
    Platform::Socket socket;
    if (!listener.Accept(socket) || !socket.SetBlocking(false)) return;
    socket.SetNoDelay();
    // Numbers count up and are not given out again, so state kept by link number, such as shard
    // chat's, does not pass from one client to the next.
    links_.push_back(std::make_unique<ClientLink>(nextLinkNumber_++, std::move(socket), role));
    // Must be set before the link is served or ticked, since RunTicks and the teleport rule choose
    // by it.
    links_.back()->State().world = world;
    links_.back()->Log(role == TestSupport::ServerLink::Role::LoginServer
                           ? "a client connects to the login server"
                       : world == ShardWorld::Second ? "a client connects to the second shard"
                                                     : "a client connects to the game server");
}

void ShardServer::EchoPings() {
    uint8_t datagram[kMaxEchoSize];
    for (int i = 0; i < kMaxEchoesPerPoll; ++i) {
        uint32_t address = 0;
        uint16_t port = 0;
        const Platform::IoResult result = pingEcho_.RecvFrom(datagram, &address, &port);
        // The socket does not block, so this is the usual way out once no datagram is left.
        if (result.status != Platform::IoStatus::Done) return;
        // Only clients on this machine get an answer.
        if ((address >> 24) != 127) continue;
        pingEcho_.SendTo({datagram, result.bytes}, address, port);
    }
}

// Reads what has arrived, dispatches each complete packet and sends the answers. A false result
// makes Poll log and erase the link.
bool ShardServer::Serve(ClientLink& link) {
    // What came before the end of the stream is still served.
    const bool open = link.Receive();
    RuleContext context{link, shard_, rules_};
    TestSupport::ServerLink& wire = link.Wire();
    TestSupport::ServerLink::Read read = wire.ReadPreamble();
    std::vector<uint8_t> packet;
    // Nothing is dispatched until the preamble is complete. A rule that closes the link ends the
    // loop, so packets behind it are not answered.
    while (read == TestSupport::ServerLink::Read::Done && !link.Closing()) {
        read = wire.ReadPacket(packet);
        if (read != TestSupport::ServerLink::Read::Done) break;
        // A packet without a rule is noted and the link goes on.
        if (!rules_.Dispatch(context, {packet.data(), static_cast<uint32_t>(packet.size())})) {
            link.NoteUnruledPacket(packet[0]);
        }
    }
    if (read == TestSupport::ServerLink::Read::Bad) {
        link.Log("the client's stream cannot be read (" + wire.Error() + ")");
        return false;
    }
    // Flush comes first in the test, so answers to a client that has just ended its stream are
    // still tried once before the link is dropped.
    if (!link.Flush() || !open) return false;
    // A closing link stays until its output has gone. While some remains, Poll watches the socket
    // for writing and comes back here.
    return !(link.Closing() && !link.HasOutput());
}

}  // namespace TestShard
