// The speech input line's test screen: the overhead texts' headless screen with the sample fonts, the line
// wired to its display gump, a player in the world, and every packet the line sends caught and described.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chat/input_window.h"
#include "net/packet_codec.h"
#include "overhead_fixture.h"

namespace SpeechLineTest {

inline constexpr uint32_t kPlayer = 0x00001000;
inline constexpr uint16_t kPlainBody = 400;

/// Packets queued on the main connection, caught.
struct Catcher : PacketSendTarget {
    void CountOutgoingPacket(uint8_t, uint32_t) override {}
    bool AppendToSendBuffer(const uint8_t* bytes, uint32_t n) override {
        packets.emplace_back(bytes, bytes + n);
        return true;
    }
    std::vector<std::vector<uint8_t>> packets;
};

/// A packet or a call as a line of text: "AD 0 hello" (type, text), "12 218 foo", "BF6 3 0x2000 hi"
/// (action, serial, text), "9A 7 9 1 yes" (serial, id, type, text), "C2 ...", "F9 1 <stanza>",
/// "system 0 3 text" (hue, font, text), and the reported calls by name with their text.
std::string Describe(const std::vector<uint8_t>& packet);

class SpeechLine : public OverheadTest::OverheadFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Each unit is one typed character ('\r' Enter, '\b' Backspace).
    void Type(const std::u16string& keys);
    /// What the line sent and showed since the last call, in order.
    std::vector<std::string> Events();
    CInputWindow& Line() { return *GetInputWindow(); }

    Catcher catcher_;

private:
    bool savedUnicode_ = false;
    bool savedIgnoreGuild_ = false;
    bool savedIgnoreAlliance_ = false;
    int32_t savedGuildColour_ = 0;
    int32_t savedAllianceColour_ = 0;
    int32_t savedConferenceColour_ = 0;
    int32_t savedSpamLimit_ = 0;
};

/// The events recorded by the fixture's stand-ins (system lines), appended in order.
std::vector<std::string>& RecordedLines();

}  // namespace SpeechLineTest
