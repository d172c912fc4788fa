// Tests of the server gump reply: its bytes written by hand, tree order, entry limits and the size cap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "server_gump_fixture.h"

namespace ServerGumpTest {
namespace {

using GumpReply = ServerGumpFixture;

std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
    std::vector<uint8_t> bytes;
    for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
    return bytes;
}

TEST_F(GumpReply, HandWrittenBytesOfASwitchAndAnEntry) {
    // The entry id is cut to 16 bits; the unset check box is left out.
    GenericGump* gump = Open("{checkbox 0 0 104 105 1 10}{checkbox 0 0 104 105 0 11}{textentry 0 0 50 10 0 65541 0}",
                             {u"ab"});
    gump->SendReply(3);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(capture.packets[0],
              Bytes({0xB1, 0x00, 0x23, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x03,
                     0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x01, 0x00, 0x05, 0x00, 0x02,
                     0x00, 0x61, 0x00, 0x62}));
}

TEST_F(GumpReply, NoSwitchesOrEntriesIsTwentyThreeBytes) {
    GenericGump* gump = Open("{gumppic 0 0 100}");
    gump->SendReply(0);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(capture.packets[0], Bytes({0xB1, 0x00, 0x17, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00,
                                         0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(GumpReply, GroupedRadiosComeAtTheirGroupsPlaceAndInactivePagesCount) {
    // Tree order: the group's radios (children) before the group element's later siblings; a check box on
    // page 2 counts although page 1 shows.
    GenericGump* gump = Open("{checkbox 0 0 104 105 1 1}{group 3}{radio 0 0 104 105 1 2}{endgroup}"
                             "{checkbox 0 0 104 105 1 4}{page 2}{checkbox 0 0 104 105 1 5}");
    gump->SendReply(9);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(capture.packets[0],
              Bytes({0xB1, 0x00, 0x27, 0x01, 0x02, 0x03, 0x04, 0x00, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00, 0x09,
                     0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x04,
                     0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x00}));
}

TEST_F(GumpReply, EntriesSendAtMost239AndTheFocusedOneItsLimit) {
    const std::u16string eight = u"abcdefgh";
    GenericGump* gump = Open("{textentrylimited 0 0 50 10 0 1 0 5}{textentrylimited 0 20 50 10 0 2 0 5}"
                             "{textentry 0 40 50 10 0 3 1}",
                             {eight, std::u16string(300, u'z')});
    gump->SendReply(1);
    ASSERT_EQ(capture.packets.size(), 1u);
    const std::vector<uint8_t>& p = capture.packets[0];
    ASSERT_EQ(p.size(), 3u + 12 + 4 + 4 + (4 + 10) + (4 + 16) + (4 + 2 * 239));
    // First entry: cut to its limit at its first focused drawing; second: never focused, all 8.
    EXPECT_EQ(Bytes({p[23], p[24], p[25], p[26]}), Bytes({0, 1, 0, 5}));
    EXPECT_EQ(Bytes({p[37], p[38], p[39], p[40]}), Bytes({0, 2, 0, 8}));
    EXPECT_EQ(Bytes({p[57], p[58], p[59], p[60]}), Bytes({0, 3, 0, 239}));
    EXPECT_EQ(TopLevel(*gump)[0]->text, u"abcde");  // cut for good
    EXPECT_EQ(TopLevel(*gump)[2]->text.size(), 300u);
}

TEST_F(GumpReply, SerialZeroAndNoConnectionSendNothing) {
    Open("{gumppic 0 0 100}", {}, 7, 0)->SendReply(1);
    EXPECT_TRUE(capture.packets.empty());
    GenericGump* gump = Open("{gumppic 0 0 100}");
    SetMainPacketTarget(nullptr);
    gump->SendReply(1);
    EXPECT_TRUE(capture.packets.empty());
}

TEST_F(GumpReply, ARepliesLongerThanAPacketIsRefused) {
    // 136 full entries need 3 + 20 + 136 x 482 = 65,575 bytes.
    std::string layout;
    for (int i = 0; i < 136; ++i) layout += "{textentry 0 0 5 5 0 " + std::to_string(i) + " 0}";
    GenericGump* gump = Open(layout, {std::u16string(239, u'q')});
    EXPECT_EQ(GumpReplySize(*gump), 65575u);
    gump->SendReply(1);
    EXPECT_TRUE(capture.packets.empty());
    delete gump;
    layout.clear();
    for (int i = 0; i < 135; ++i) layout += "{textentry 0 0 5 5 0 " + std::to_string(i) + " 0}";
    Open(layout, {std::u16string(239, u'q')})->SendReply(1);
    ASSERT_EQ(capture.packets.size(), 1u);
    EXPECT_EQ(capture.packets[0].size(), 65093u);
}

}  // namespace
}  // namespace ServerGumpTest
