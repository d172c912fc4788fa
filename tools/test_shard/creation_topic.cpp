// Rules of character creation. A new character (0xF8) takes the slot the client asks for and keeps it until
// the shard restarts; it then enters the world as a played character does, at the sample map's start. A slot
// that already holds a character, a slot beyond the seven, or an empty name is refused with
// a game login error (0x53), after which the client is back at its character list.
#include <algorithm>
#include <cctype>
#include <string>

#include "client_link.h"
#include "net/packet_reader.h"
#include "rule_book.h"
#include "shard_state.h"
#include "support/login_packet_bytes.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "creation";
constexpr size_t kSlotCount = 7;
// The game login error the client shows for a refusal: one without a meaning of its own.
constexpr uint8_t kCreationRefused = 4;

/// What the shard reads of the request; the choices of the creation pages are logged, not kept.
struct CreationRequest {
    std::string name;
    uint8_t raceAndSex = 0;
    uint8_t statistics[3] = {};
    uint8_t skills[4][2] = {};
    uint8_t startLocation = 0;
    uint32_t slot = 0;
};

bool ReadCreationRequest(PacketView packet, CreationRequest& request) {
    PacketReader in(packet);
    in.U32();  // 0xEDEDEDED
    in.U16();
    in.U16();
    in.U8();
    request.name = std::string(in.FixedText(30));
    in.Skip(30);  // the client block
    request.raceAndSex = in.U8();
    for (uint8_t& statistic : request.statistics) statistic = in.U8();
    for (auto& skill : request.skills) {
        skill[0] = in.U8();
        skill[1] = in.U8();
    }
    in.Skip(10);  // skin hue, hair style and hue, facial style and hue
    in.U8();      // shard index
    request.startLocation = in.U8();
    request.slot = in.U32();
    in.U32();     // the client's address
    in.U16();     // shirt hue
    in.U16();     // pants hue
    return in.Ok();
}

bool IsBlank(const std::string& name) {
    return std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

void Refuse(RuleContext& context, const std::string& why) {
    context.link.Log("character creation refused: " + why);
    context.link.Send(TestSupport::GameLoginErrorPacket(kCreationRefused));
}

// 0xF8: the new character, in the slot the client chose.
void CreateCharacter(RuleContext& context, PacketView packet) {
    CreationRequest request;
    if (!ReadCreationRequest(packet, request)) return;
    ClientLink& link = context.link;
    const Session& session = link.State();
    if (!session.gameLogin || session.inWorld) {
        link.Log("a creation request outside the character list: ignored");
        return;
    }
    auto& characters = context.shard.characters;
    if (IsBlank(request.name)) return Refuse(context, "the name \"" + Printable(request.name) + "\" is empty");
    if (request.slot >= kSlotCount) return Refuse(context, "no slot " + std::to_string(request.slot));
    if (request.slot < characters.size() && !characters[request.slot].name.empty()) {
        return Refuse(context, "slot " + std::to_string(request.slot) + " holds " + characters[request.slot].name);
    }
    if (characters.size() <= request.slot) characters.resize(request.slot + 1);
    characters[request.slot] = {request.name, ""};
    link.Log("character " + request.name + " created in slot " + std::to_string(request.slot) +
             " until the shard restarts: race and sex " + std::to_string(request.raceAndSex) + ", statistics " +
             std::to_string(request.statistics[0]) + "/" + std::to_string(request.statistics[1]) + "/" +
             std::to_string(request.statistics[2]) + ", skills " + std::to_string(request.skills[0][0]) + " " +
             std::to_string(request.skills[1][0]) + " " + std::to_string(request.skills[2][0]) + " " +
             std::to_string(request.skills[3][0]) + ", start location " + std::to_string(request.startLocation));
    EnterWorldAs(context, request.slot);
}

}  // namespace

void AddCreationRules(RuleBook& rules) { rules.OnPacket(0xF8, kTopic, CreateCharacter); }

}  // namespace TestShard
