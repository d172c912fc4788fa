// Rules of server gumps: the spoken word "gump" opens a sample gump (compressed); the shard answers the
// client's reply to it with a second gump that lists what the reply held. A reply to that second gump (its
// OK button, or closing it) is only logged.
//
// The sample gump, 230 x 220 on the stone panel, right of and below the player in the game area: it leaves
// the player and the greeting over it in sight in a 640 x 480 game area and in an 800 x 600 one alike (the
// player stands at the area's centre). The answer gump opens at the same place.
// - on every page: a title and an OK button (reply 1);
// - page 1: a picture, a check box (switch 10), two radios (switches 20, set, and 21), two text entries
//   (ids 5 and 6, the second limited to 12 characters; the first has the caret), a cropped text too long for
//   its box, and a button to page 2;
// - page 2: another picture, a line of text, a button back to page 1 and one on to page 3;
// - page 3: an HTML view with a frame and a scroll bar (colours, bold, italic, a quote, a link to help
//   topic 4, a link down to an anchor) and a button back to page 1.
#include <string>
#include <vector>

#include "client_link.h"
#include "rule_book.h"
#include "support/gump_wire.h"
#include "topics.h"

namespace TestShard {

namespace {

constexpr const char* kTopic = "gumps";

constexpr uint32_t kSampleGumpSerial = 0x7E000001;
constexpr uint32_t kSampleGumpId = 0x00C0FFEE;
constexpr uint32_t kAnswerGumpId = 0x00C0FFEF;

// Where both gumps open in the game area.
constexpr int32_t kGumpX = 410;
constexpr int32_t kGumpY = 260;

// Arts of the sample install: the stone panel, the gold frame, the rating picture and the bevel frame, the
// settings toggle (off, on), the row markers (red off, green on), the blue OK button (normal, pressed) and
// the small button (normal, pressed).
constexpr const char* kSampleLayout =
    "{page 0}"
    "{resizepic 0 0 2600 230 220}"
    "{text 20 14 0 0}"
    "{button 130 184 1153 1155 1 0 1}"
    "{page 1}"
    "{gumppic 20 36 9013}"
    "{checkbox 90 36 210 211 0 10}"
    "{text 110 38 0 1}"
    "{radio 90 60 2360 2361 1 20}"
    "{text 104 60 0 2}"
    "{radio 90 78 2360 2361 0 21}"
    "{text 104 78 0 3}"
    "{resizepic 14 102 3500 202 60}"
    "{textentry 20 108 190 20 0 5 4}"
    "{textentrylimited 20 132 190 20 0 6 5 12}"
    "{croppedtext 20 164 110 20 0 6}"
    "{button 20 188 2640 2641 0 2 0}"
    "{page 2}"
    "{gumppic 20 40 2790}"
    "{text 20 130 0 7}"
    "{button 20 188 2640 2641 0 1 0}"
    "{button 20 156 2640 2641 0 3 0}"
    "{text 90 158 0 9}"
    "{page 3}"
    "{htmlgump 14 36 202 140 8 1 1}"
    "{button 20 188 2640 2641 0 1 0}";

// The HTML view's text: more than its 140 pixels hold, so that it scrolls.
constexpr const char* kSampleHtml =
    "<CENTER><B>An HTML view</B></CENTER>"
    "Plain, <B>bold</B>, <I>italic</I> and <U>underlined</U> text.<BR>"
    "<A HREF=\"#end\">Down to the end</A>"
    "<BQ>A quote: green and indented.</BQ>"
    "Help: <A HREF=\"?ForceTopic4\">help topic 4</A><BR>"
    "Line five<BR>Line six<BR>Line seven<BR>Line eight<BR>"
    "<A NAME=\"end\">The end.</A> <BASEFONT COLOR=#B00000>Red text comes last.</BASEFONT>";

std::vector<std::u16string> SampleLines() {
    using TestSupport::AsciiUnits;
    return {AsciiUnits("A sample gump"),  AsciiUnits("Keep me posted"),
            AsciiUnits("North road"),     AsciiUnits("South road"),
            AsciiUnits("Your name"),      AsciiUnits(""),
            AsciiUnits("This line is far too long for its box"),
            AsciiUnits("The second page"),
            AsciiUnits(kSampleHtml),
            AsciiUnits("HTML page")};
}

// The word "gump": the sample gump.
void OpenSampleGump(RuleContext& context, const std::string&) {
    TestSupport::ServerGumpFields gump;
    gump.serial = kSampleGumpSerial;
    gump.gumpId = kSampleGumpId;
    gump.x = kGumpX;
    gump.y = kGumpY;
    gump.layout = kSampleLayout;
    gump.lines = SampleLines();
    context.link.Log("sample gump sent");
    context.link.Send(TestSupport::CompressedServerGumpPacket(gump));
}

// The answer gump: one line of text per thing the reply held, and an OK button.
TestSupport::ServerGumpFields AnswerGump(const TestSupport::GumpReply& reply) {
    std::vector<std::string> texts = {"You pressed button " + std::to_string(reply.button)};
    std::string switches = "Switches:";
    for (uint32_t id : reply.switches) switches += " " + std::to_string(id);
    texts.push_back(reply.switches.empty() ? "Switches: none" : switches);
    for (const auto& [id, text] : reply.entries)
        texts.push_back("Entry " + std::to_string(id) + ": " + TestSupport::UnitsAscii(text));

    TestSupport::ServerGumpFields gump;
    gump.serial = kSampleGumpSerial + 1;
    gump.gumpId = kAnswerGumpId;
    gump.x = kGumpX;
    gump.y = kGumpY;
    const int height = 100 + 22 * static_cast<int>(texts.size());
    gump.layout = "{resizepic 0 0 2600 230 " + std::to_string(height) + "}";
    for (size_t i = 0; i < texts.size(); ++i) {
        gump.layout += "{text 44 " + std::to_string(44 + 22 * i) + " 0 " + std::to_string(i) + "}";
        gump.lines.push_back(TestSupport::AsciiUnits(texts[i]));
    }
    gump.layout += "{button 130 " + std::to_string(height - 40) + " 1153 1155 1 0 1}";
    return gump;
}

// 0xB1: the reply to the sample gump brings the answer gump; other replies are logged.
void AnswerReply(RuleContext& context, PacketView packet) {
    const std::optional<TestSupport::GumpReply> reply =
        TestSupport::ReadGumpReply(std::span<const uint8_t>(packet.data, packet.size));
    if (!reply) {
        context.link.Log("a gump reply that does not read: ignored");
        return;
    }
    std::string line = "gump reply: gump " + std::to_string(reply->gumpId) + ", button " +
                       std::to_string(reply->button) + ", " + std::to_string(reply->switches.size()) +
                       " switches, " + std::to_string(reply->entries.size()) + " entries";
    context.link.Log(line);
    if (reply->serial == kSampleGumpSerial && reply->gumpId == kSampleGumpId)
        context.link.Send(TestSupport::CompressedServerGumpPacket(AnswerGump(*reply)));
}

}  // namespace

void AddGumpRules(RuleBook& rules) {
    RegisterSpokenWord("gump", OpenSampleGump);
    rules.OnPacket(0xB1, kTopic, AnswerReply);
}

}  // namespace TestShard
