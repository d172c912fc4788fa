// One client's link to the local test shard.
#include "client_link.h"

#include <cstdio>

namespace TestShard {

namespace {

// What one Receive call reads at most, so that one busy client cannot hold the others up.
constexpr size_t kReceiveChunk = 16384;
// Together with the chunk size this caps one call at 4 x 16384 = 65536 bytes; what is left waits
// for the next call.
constexpr int kReceiveChunksPerPoll = 4;

}  // namespace

void LogLine(const std::string& text) {
    std::fprintf(stderr, "test_shard: %s\n", text.c_str());
    std::fflush(stderr);
}

std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, bytes from 0x80 up are negative and fail the first test; where it
        // is unsigned, the second catches them.
        if (c < 0x20 || c > 0x7E) c = '?';
    }
    return out;
}

ClientLink::ClientLink(int number, Platform::Socket socket, TestSupport::ServerLink::Role role)
    : number_(number), socket_(std::move(socket)), wire_(role) {}

void ClientLink::Send(const std::vector<uint8_t>& packet) {
    // Encoded here and not in Flush, so a later change in the wire's state leaves bytes already
    // queued as they are.
    const std::vector<uint8_t> wire = wire_.Encode(packet);
    outbox_.insert(outbox_.end(), wire.begin(), wire.end());
}

bool ClientLink::Flush() {
    while (!outbox_.empty()) {
        const Platform::IoResult result = socket_.Send(outbox_);
        // A full socket is no failure: the unsent rest stays in outbox_ for a later Flush.
        if (result.status == Platform::IoStatus::WouldBlock) return true;
        if (result.status != Platform::IoStatus::Done) return false;
        // A send may be partial: with 10 bytes queued and 4 taken, the last 6 stay, in order.
        outbox_.erase(outbox_.begin(), outbox_.begin() + static_cast<std::ptrdiff_t>(result.bytes));
    }
    return true;
}

bool ClientLink::Receive() {
    uint8_t chunk[kReceiveChunk];
    for (int i = 0; i < kReceiveChunksPerPoll; ++i) {
        const Platform::IoResult result = socket_.Recv(chunk);
        if (result.status == Platform::IoStatus::WouldBlock) return true;
        if (result.status != Platform::IoStatus::Done) return false;
        wire_.Feed({chunk, result.bytes});
        // A chunk not filled means the socket is drained for now, which saves a further Recv.
        if (result.bytes < sizeof chunk) return true;
    }
    return true;
}

void ClientLink::Log(const std::string& text) const { LogLine("link " + std::to_string(number_) + ": " + text); }

void ClientLink::NoteUnruledPacket(uint8_t id) {
    // insert reports true only for an id new to the set, so one step both tests and records it.
    if (unruled_.insert(id).second) {
        Log("no rule answers packet " + TestSupport::HexBytes({&id, 1}) + "(ignored from now on)");
    }
}

}  // namespace TestShard
