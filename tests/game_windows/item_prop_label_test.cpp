// Tests of the old-style item property label: the second line's forms, the image size, the journal lines,
// one label per object, the lifetime, and packets cut short or without an object.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/legacy/localisation.h"
#include "game_windows/game_window_boundary.h"
#include "game_windows/game_window_options.h"
#include "game_windows/item_prop_gump.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "net/feature_flags.h"
#include "net/handlers/general_info_handlers.h"
#include "overhead_fixture.h"
#include "render/back_buffer.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"
#include "world/item.h"

namespace {

using namespace OverheadTest;

constexpr uint32_t kDagger = 0x40000777;
constexpr uint32_t kTitle = 1020001;
constexpr uint32_t kCharges = 1060400;
constexpr uint32_t kBlessed = 1060401;

/// An old-style 0xBF sub-command 0x10 for the dagger with the codes given.
std::vector<uint8_t> Description(uint32_t serial, const std::vector<uint8_t>& codes) {
    // The two length bytes stay 0 until the packet is complete. Then follow the sub-command in two
    // bytes and the serial and title number, four bytes each with the highest first.
    std::vector<uint8_t> packet = {0xBF, 0, 0, 0x00, 0x10};
    for (uint32_t v : {serial, kTitle})
        for (int shift = 24; shift >= 0; shift -= 8) packet.push_back(static_cast<uint8_t>(v >> shift));
    packet.insert(packet.end(), codes.begin(), codes.end());
    // The length counts the whole packet, header included, so it can only be written last. With
    // just the end code it is 5 + 8 + 4 = 17, stored as 0x00 0x11.
    packet[1] = static_cast<uint8_t>(packet.size() >> 8);
    packet[2] = static_cast<uint8_t>(packet.size());
    return packet;
}
// Writes four bytes, highest first. Negative codes are markers: -1 ends the list, -3 introduces a
// crafter, -4 means unidentified. The cast to unsigned makes -1 come out as four 0xFF bytes.
void Code(std::vector<uint8_t>& out, int32_t code) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(static_cast<uint32_t>(code) >> shift));
}
void U16(std::vector<uint8_t>& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value >> 8));
    out.push_back(static_cast<uint8_t>(value));
}

std::u16string Text(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number);
    return std::u16string(text.c_str());
}

// Walks the whole list instead of stopping at the first match, so a leftover duplicate is
// reported. It uses EXPECT because a fatal gtest assertion may only stand in a function returning
// void. Returns null when the object has no label.
CItemPropGump* LabelOf(const CItem& item) {
    int count = 0;
    CItemPropGump* found = nullptr;
    for (CGump* gump = TopGumpList; gump != nullptr; gump = gump->next) {
        if (!IsValidObject(gump) || !gump->IsItemPropGump() || gump->owner != &item) continue;
        found = static_cast<CItemPropGump*>(gump);
        ++count;
    }
    EXPECT_LE(count, 1) << "at most one item property label per object";
    return found;
}

class ItemPropLabel : public OverheadFixture {
protected:
    void SetUp() override {
        OverheadFixture::SetUp();
        SetCharacterListFlags(0);
        dagger_ = MakeItem(kDagger, 300, 200, 340, 230);
    }
    // Calls the packet handler directly, without a socket. The view borrows the vector's bytes for
    // the duration of the call.
    void Receive(const std::vector<uint8_t>& packet) {
        HandleGeneralInformation(PacketView{packet.data(), static_cast<uint32_t>(packet.size())});
    }
    CItem* dagger_ = nullptr;
};

TEST_F(ItemPropLabel, TheSecondLineListsCrafterAndPropertiesInBrackets) {
    struct Case {
        const char* name;
        std::vector<uint8_t> codes;
        std::u16string second;
    };
    // Each property is a four-byte code and a two-byte value; 0xFFFF stands for no value, so the
    // second one appears without a colon and number.
    std::vector<uint8_t> twoProperties;
    Code(twoProperties, static_cast<int32_t>(kCharges));
    U16(twoProperties, 5);
    Code(twoProperties, static_cast<int32_t>(kBlessed));
    U16(twoProperties, 0xFFFF);
    Code(twoProperties, -1);
    std::vector<uint8_t> crafter;
    // A crafter is the marker, a two-byte length and that many characters without a terminator.
    Code(crafter, -3);
    U16(crafter, 3);
    crafter.insert(crafter.end(), {'A', 'n', 'n'});
    Code(crafter, -1);
    std::vector<uint8_t> unidentified = twoProperties;
    // Cuts off the four bytes of the end code so that -4 follows the properties directly. The
    // unidentified text then replaces both properties in the brackets.
    unidentified.resize(unidentified.size() - 4);
    Code(unidentified, -4);
    const Case cases[] = {
        {"a value and no value", twoProperties, u"[" + Text(kCharges) + u": 5/" + Text(kBlessed) + u"]"},
        {"a crafter alone, no brackets", crafter, Text(1037009) + u" Ann "},
        {"unidentified after properties", unidentified, u"[" + Text(1038000) + u"]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every round describes the same dagger, so `LabelOf` also checks that the label of the
        // round before has gone.
        Receive(Description(kDagger, c.codes));
        CItemPropGump* label = LabelOf(*dagger_);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->Title(), Text(kTitle));
        EXPECT_EQ(label->SecondLine(), c.second);
        EXPECT_EQ(label->hue, 1153);
    }
}

TEST_F(ItemPropLabel, TheImageFitsBothLinesAndStandsOverTheItemAndBothLinesAreJournalled) {
    std::vector<uint8_t> codes;
    Code(codes, static_cast<int32_t>(kCharges));
    U16(codes, 12);
    Code(codes, -1);
    Receive(Description(kDagger, codes));
    CItemPropGump* label = LabelOf(*dagger_);
    ASSERT_NE(label, nullptr);
    int w1 = 0, w2 = 0, h1 = 0, h2 = 0, top = 0;
    const int saved = GetUnicodeFont();
    // The measuring must use the font the label was drawn with; the current font is global and is
    // put back afterwards.
    SetUnicodeFont(GetGameWindowBoundary().barkFontNumber());
    MeasureUnicodeText(label->Title().c_str(), &w1, &h1, &top);
    MeasureUnicodeText(label->SecondLine().c_str(), &w2, &h2, &top);
    SetUnicodeFont(saved);
    // The wider of the two lines sets the width, with 4 pixels added. The height takes a fixed 36
    // and the second line's height, so the title's measured height does not enter it.
    EXPECT_EQ(label->width, std::max(w1, w2) + 4);
    EXPECT_EQ(label->height, 36 + h2);
    // Centred on the item: its middle is (300 + 340) / 2 = 320 in world pixels, and the view
    // corner turns that into a screen position.
    EXPECT_EQ(label->x, (300 + 340) / 2 - ViewCorner.x - label->width / 2);
    // The label's bottom edge lies 4 pixels below the item's top, at 204 before the view corner is
    // taken off.
    EXPECT_EQ(label->y, 200 + 4 - ViewCorner.y - label->height);
    EXPECT_EQ(label->duration, static_cast<uint32_t>(BarkTimeModifier) * 40);
    const std::vector<CallReport> lines = JournalLines(true);
    ASSERT_GE(lines.size(), 2u);
    // Only the last two journal lines are examined, so earlier entries do not matter.
    EXPECT_EQ(lines[lines.size() - 2].args[0], 1153);
    EXPECT_EQ(lines.back().args[0], 1153);
    // Some pixels were drawn, and the label ends with the other overhead texts.
    const std::vector<uint16_t> pixels = Pixels(label);
    EXPECT_NE(std::count_if(pixels.begin(), pixels.end(), [](uint16_t p) { return p != 0; }), 0);
    const GumpHandle handle(label);
    // The last moment of the duration still counts as alive; the label expires one millisecond
    // later.
    EXPECT_FALSE(BarkGumpExpired(label, label->createdTime + label->duration));
    EXPECT_TRUE(BarkGumpExpired(label, label->createdTime + label->duration + 1));
}

TEST_F(ItemPropLabel, ASecondDescriptionReplacesTheFirstLabel) {
    std::vector<uint8_t> codes;
    // A list holding nothing but its end code still makes a label, with the title.
    Code(codes, -1);
    Receive(Description(kDagger, codes));
    const GumpHandle first(LabelOf(*dagger_));
    ASSERT_NE(first.Get(), nullptr);
    Receive(Description(kDagger, codes));
    EXPECT_EQ(first.Get(), nullptr);
    EXPECT_NE(LabelOf(*dagger_), nullptr);
}

TEST_F(ItemPropLabel, ALongCrafterNameIsCutToOneLabelsTextAndTheImageToTheScreenWidth) {
    const struct {
        const char* name;
        size_t length;
    } cases[] = {
        {"at the cut", CItemPropGump::kMaxCrafterName},
        {"one past it", CItemPropGump::kMaxCrafterName + 1},
        {"as long as a packet allows", 65000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> codes;
        Code(codes, -3);
        // The longest case still fits both two-byte lengths: 65000 name bytes and 29 others make a
        // packet of 65029, below 65535.
        U16(codes, static_cast<uint16_t>(c.length));
        codes.insert(codes.end(), c.length, 'W');
        // A property after the name shows that the reader skips the full announced length even
        // though it keeps only the first part of the name.
        Code(codes, static_cast<int32_t>(kCharges));
        U16(codes, 3);
        Code(codes, -1);
        Receive(Description(kDagger, codes));
        CItemPropGump* label = LabelOf(*dagger_);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->crafterName, std::string(CItemPropGump::kMaxCrafterName, 'W'));
        EXPECT_EQ(label->propertyCount, 1) << "the code after the name is still read";
        // The line is far wider than the screen: the image takes the screen's width and one line's height.
        EXPECT_EQ(label->width, GetScreenWidth());
        // A single text line adds less than 40 to the fixed 36, so wrapping onto further lines
        // would break this bound.
        EXPECT_LT(label->height, 36 + 40);
        EXPECT_EQ(Pixels(label).size(), static_cast<size_t>(label->width) * static_cast<size_t>(label->height));
    }
}

TEST_F(ItemPropLabel, AnUnknownSerialOrAPacketCutShortShowsNothingOrEndsTheList) {
    std::vector<uint8_t> codes;
    Code(codes, static_cast<int32_t>(kCharges));
    U16(codes, 1);
    Code(codes, -1);
    // No object has this serial, so no label may appear, and certainly not on the dagger.
    Receive(Description(0x40000999, codes));
    EXPECT_EQ(LabelOf(*dagger_), nullptr);
    // Every cut of a packet with a crafter whose length runs past the end.
    std::vector<uint8_t> cut;
    Code(cut, static_cast<int32_t>(kCharges));
    U16(cut, 7);
    Code(cut, -3);
    // Announces 60000 characters while only two follow, so the name has to end where the packet
    // does.
    U16(cut, 60000);
    cut.insert(cut.end(), {'B', 'o'});
    const std::vector<uint8_t> packet = Description(kDagger, cut);
    // Runs from the empty packet to the whole one: 13 bytes of header, serial and title and 14 of
    // codes make 27, so 28 packets are sent.
    for (size_t n = 0; n <= packet.size(); ++n) {
        std::vector<uint8_t> part(packet.begin(), packet.begin() + static_cast<std::ptrdiff_t>(n));
        // The stated length is made to match the cut, so each piece is consistent in itself and
        // ends inside a field. Pieces under three bytes have no complete length field to rewrite.
        if (part.size() >= 3) {
            part[1] = static_cast<uint8_t>(part.size() >> 8);
            part[2] = static_cast<uint8_t>(part.size());
        }
        Receive(part);
    }
    CItemPropGump* label = LabelOf(*dagger_);
    ASSERT_NE(label, nullptr);
    // The label left standing comes from the last, uncut packet: the property before the crafter
    // was read, and the name holds just the two characters present.
    EXPECT_EQ(label->propertyCount, 1);
    EXPECT_EQ(label->crafterName, "Bo");
}

}  // namespace
