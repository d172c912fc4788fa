// The messenger's mail windows on the sample install: the texts a sent mail carries, the mailbox's place,
// buttons and boxes, the commands each window hands to the messenger (read back from an unconnected link),
// replies, deletions, the address book and chooser, the server's mail request, and a look at the mailbox.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/wide_text.h"
#include "chat/address_gump.h"
#include "chat/mail_gump.h"
#include "chat/mail_text.h"
#include "chat/read_mail_gump.h"
#include "chat/send_mail_gump.h"
#include "gump_fixture.h"
#include "gumps/button_gump.h"
#include "gumps/desktop_layout.h"
#include "gumps/gump_boundary.h"
#include "gumps/gump_handle.h"
#include "gumps/gump_manager.h"
#include "gumps/html_box.h"
#include "gumps/mail_lists.h"
#include "gumps/mail_tables.h"
#include "net/handlers/general_info_handlers.h"
#include "net/login_flow.h"
#include "net/messenger_link.h"
#include "render/text/gump_art.h"
#include "support/messenger_wire.h"
#include "support/test_support.h"
#include "world/player.h"

namespace {

using namespace GumpTest;

constexpr uint32_t kSerial = 0x00001234;  // the messenger account number: 4660
// This is kSerial in decimal at the messenger's host. The "Rowan" address in FillTables holds the
// same number, so a new serial has to be changed in all three places.
const std::string kOwnAddress = "4660@messenger.invalid";

// Reading does not empty the queue: the opening test reads one "9 " and later two. A test that
// wants only the commands of its next step calls ForgetCommands first.
std::vector<std::string> Commands() { return TestSupport::QueuedMessengerCommands(); }
void ForgetCommands() { TestSupport::ClearQueuedMessengerCommands(); }

// RecordSound is a free function with no object to write to, so its log lives at namespace scope.
// SetUp clears it, which keeps one test's sounds out of the next.
std::vector<int32_t> g_sounds;
void RecordSound(int32_t sound) { g_sounds.push_back(sound); }

std::string Utf8(const std::u16string& text) { return WideStringToUtf8(text); }

/// One header of a mail list reply.
std::u16string Header(int id, const char16_t* to, const char16_t* from, const char16_t* subject, int read) {
    // The id stands alone on the first line, and every header line ends in CR LF, the last one
    // too, so several results can be joined into one list reply, as FillTables does.
    return Utf8StringToWide(std::to_string(id)) + u"\r\nTo: " + to + u"\r\nFrom: " + from +
           u"\r\nDate: Tue Mar 14 10:20:30 2006 PST\r\nSubject: " + subject + u"\r\nRead: " +
           Utf8StringToWide(std::to_string(read)) + u"\r\n";
}

/// Three messages to Rowan (11, 12 and 13: from Ash, Ash and Iris, the second unread) and one to Tobias
/// from a sender not in the book; an address book of a system entry, Ash and Iris.
void FillTables() {
    // Both tables are emptied first, so the counts and positions the tests rely on come from this
    // function alone.
    ClearMailMessages();
    ClearMailAddresses();
    const char16_t* rowan = u"\"Rowan\" <4660@messenger.invalid> ()";
    // Messages 11, 12 and 13 are listed side by side, which lets a selection stretched from 11 to
    // 13 take in exactly three. Message 12 is the unread one that the opening and minimised icon
    // tests need.
    MailListReceived(Header(11, rowan, u"\"Ash\" <9@messenger.invalid> (Smith)", u"Ore", 1) +
                     Header(12, rowan, u"\"Ash\" <9@messenger.invalid> (Smith)", u"Tools", 0) +
                     Header(13, rowan, u"\"Iris\" <7@messenger.invalid> (Tailor)", u"Cloth", 1) +
                     Header(14, u"\"Tobias\" <5@messenger.invalid> ()", u"\"Mira\" <3@messenger.invalid> ()",
                            u"Hello", 1));
    // The leading \x02 of a description marks a system entry. The escape ends there because "s" is
    // not a hex digit; a text starting with a to f would be swallowed into the number. A line with
    // a lone dot ends the list.
    AddressListReceived(u"<1@messenger.invalid> \"Staff\" (\x02staff)\r\n"
                        u"<9@messenger.invalid> \"Ash\" (Smith)\r\n"
                        u"<7@messenger.invalid> \"Iris\" (Tailor)\r\n.\r\n");
}

// Turns a message's number into its place in the mail table, which is what the list's Select and
// ExtendSelection are given. The result is -1 once the message is gone. Places can shift after a
// deletion, so look them up again rather than keeping them.
int32_t MessageNumbered(int32_t id) { return FindMailMessage(id); }
// Searches the address table in order and returns the place of the first entry with exactly this
// name, or -1. Descriptions are not compared.
int32_t AddressNamed(const std::u16string& name) {
    for (int32_t i = 0; i < MailAddressCount(); ++i)
        if (MailAddressAt(i)->name == name) return i;
    return -1;
}
// Builds a body reply: the number, a header, an empty line, the text and a closing dot line. The
// subject "x" is filler: the test that opens message 12 still sees "Tools", the subject from the
// list.
void GiveBody(int32_t id, const char16_t* body) {
    StoreMailBody(Utf8StringToWide(std::to_string(id)) + u"\r\nSubject: x\r\n\r\n" + body + u"\r\n.\r\n");
}

/// The last child of a window that is an OK/Cancel box, or null.
OkCancelGump* BoxOf(CGump* window) {
    // The walk starts at firstChild and stops at the first match, so with two boxes open the one
    // nearer the head of the list is returned. The kind name is compared as text before the
    // static_cast, which itself checks nothing.
    for (CGump* child = window->firstChild; child != nullptr; child = child->next)
        if (std::string(child->kindName) == "OkCancelGump") return static_cast<OkCancelGump*>(child);
    return nullptr;
}

class MailInstall : public SharedInstall {
public:
    static bool Open() { return OpenWith({}, true); }
};

class MailWindowsTest : public testing::Test {
protected:
    // The install is opened once and shared by the whole suite; what a single test changes is set
    // up and undone in SetUp and TearDown.
    static void SetUpTestSuite() { ASSERT_TRUE(MailInstall::Open()); }
    static void TearDownTestSuite() { SharedInstall::Close(); }
    void SetUp() override {
        // If this fails, SetUp stops here and the test body is skipped, but googletest still calls
        // TearDown, which then runs on a half-built state.
        ASSERT_TRUE(screen_.Open("mail windows"));
        ResetDesktopState();
        // The sender of a mail comes from these values: the serial gives the address 4660,
        // character and shard give "Rowan of Lakeside", and the account name "tester" takes their
        // place for mail to a system entry.
        CreatePlayerObject(kSerial);
        GetLoginFlow().accountName = "tester";
        g_loginChoices.characterName = "Rowan";
        g_loginChoices.shardName = "Lakeside";
        g_sounds.clear();
        GetGumpBoundary().playSoundEffect.StandIn(RecordSound);
        // An unconnected link keeps the commands the windows send.
        CreateMessengerConnection();
        FillTables();
        // Comes last, so that nothing queued during the set-up shows up in a test's expected
        // commands.
        ForgetCommands();
    }
    void TearDown() override {
        // The windows go before the link, because a mailbox hands "13 " to the messenger as it
        // closes.
        DestroyAllGumps();
        DeleteMessengerConnection();
        GetGumpBoundary().playSoundEffect.StandIn(nullptr);
        ClearMailMessages();
        ClearMailAddresses();
        DeletePlayerObject();
        GetLoginFlow().accountName.clear();
        ForgetLoginChoices();
        screen_.Close();
    }
    /// The mailbox with one message selected.
    MailGump* MailboxSelecting(int32_t id) {
        // Opening the mailbox queues "9 ", so the queue is cleared after the selection and the
        // caller sees only what its own steps send. The id must be one of those in FillTables,
        // since it is turned into a table position for Select.
        OpenMailGump();
        MailGump* mailbox = GetMailGump();
        static_cast<HTMLMailList*>(mailbox->mailList)->Select(MessageNumbered(id));
        ForgetCommands();
        return mailbox;
    }
    Screen screen_;
};

// ---- The texts ----

TEST(MailText, TheSentMailReadsByteForByte) {
    MailDraft draft;
    draft.recipient = {u"9@messenger.invalid", u"Ash", u"Smith"};
    draft.senderId = u"4660";
    draft.sender = u"Rowan of Lakeside";
    draft.subject = kSubjectPrompt;
    draft.body = u"Hi";
    draft.quotes = {u"old words"};
    draft.includeQuotes = false;
    EXPECT_EQ(Utf8(ComposeMailText(draft)),
              "To: <9@messenger.invalid> \"Ash\" (Smith)\r\nFrom: <4660@messenger.invalid> \"Rowan of Lakeside\"\r\n"
              "Subject: \r\n\r\nHi")
        << "the prompt is an empty subject; unticked, no quote";
    // Ticked, the quote follows the body directly, wrapped in BQ tags with a line feed after its
    // text: "Hi" and "old words" give "Hi<BQ>old words\n</BQ>".
    draft.includeQuotes = true;
    draft.subject = u"Re: Ore\r\nTo: <evil>";
    EXPECT_EQ(Utf8(ComposeMailText(draft)),
              "To: <9@messenger.invalid> \"Ash\" (Smith)\r\nFrom: <4660@messenger.invalid> \"Rowan of Lakeside\"\r\n"
              "Subject: Re: OreTo: <evil>\r\n\r\nHi<BQ>old words\n</BQ>")
        << "a subject cannot start a header line of its own";

    // A long body is cut to a command's size, never between the halves of a character.
    draft.quotes.clear();
    // The body alone is longer than the limit. The size checked is that of the whole text, so the
    // header lines count towards kMostMailUnits too.
    draft.body = std::u16string(40000, u'a');
    EXPECT_EQ(ComposeMailText(draft).size(), kMostMailUnits);
    // The last character takes two UTF-16 units, at positions 9 and 10 after nine b's. A plain cut
    // to 10 would keep only its first half, so the cut falls back to 9.
    std::u16string pair = std::u16string(9, u'b') + u"\xD83D\xDE00";
    CutAtCharacter(pair, 10);
    EXPECT_EQ(pair.size(), 9u);
}

TEST(MailText, RecipientsAndEntries) {
    const MailRecipient ash{u"9@messenger.invalid", u"Ash", u"Smith"};
    const MailRecipient staff{u"1@messenger.invalid", u"Staff", u"\x02staff"};
    const MailRecipient plain{u"7@x", u"Iris", u""};
    EXPECT_EQ(Utf8(RecipientText(&ash)), "Ash (Smith)");
    EXPECT_EQ(Utf8(RecipientText(&staff)), "Staff") << "a system entry's description is never shown";
    EXPECT_EQ(Utf8(RecipientText(&plain)), "Iris");
    EXPECT_EQ(Utf8(RecipientText(nullptr)), "[Click here to select recipient.]");
    EXPECT_EQ(Utf8(EntryText(ash)), "<9@messenger.invalid> \"Ash\" (Smith)");
    // Line breaks are dropped from the address, the name and the description alike, since a break
    // in any of them would split the entry's single line.
    EXPECT_EQ(Utf8(EntryText({u"7@x\r\n", u"Ir\nis", u"T\r"})), "<7@x> \"Iris\" (T)");
    // Six is tested as the first code past the range. The int cast makes a failure print the code
    // as a number.
    for (char16_t code = 1; code <= 6; ++code)
        EXPECT_EQ(IsSystemDescription(std::u16string(1, code) + u"x"), code <= 5) << int(code);
    // Codes 1 to 5 mark a system entry, whose description is left out; from 6 on it is ordinary text.
    for (char16_t code = 1; code <= 6; ++code) {
        const MailRecipient entry{u"1@m", u"Staff", std::u16string(1, code) + u"x"};
        EXPECT_EQ(Utf8(RecipientText(&entry)), code <= 5 ? "Staff" : "Staff (\x06x)") << int(code);
    }
}

// ---- The mailbox ----

TEST_F(MailWindowsTest, TheMailboxOpensWithItsButtonsAndAsksForTheLists) {
    OpenMailGump();
    MailGump* mailbox = GetMailGump();
    ASSERT_NE(mailbox, nullptr);
    // Comparing the four values as one vector makes a failure show the whole rectangle at once.
    EXPECT_EQ((std::vector<int32_t>{mailbox->x, mailbox->y, mailbox->width, mailbox->height}),
              (std::vector<int32_t>{120, 90, 400, 400}));
    EXPECT_EQ(Utf8(mailbox->title), "Messages");
    EXPECT_EQ(Commands(), (std::vector<std::string>{"9 "}));
    EXPECT_EQ(g_sounds, (std::vector<int32_t>{81}));
    // Button, position code.
    const int32_t codes[][2] = {{12, 1}, {7, 6}, {9, 7}, {10, 8}, {8, 9}, {13, 5}};
    for (const auto& code : codes) {
        SCOPED_TRACE("button " + std::to_string(code[0]));
        ASSERT_NE(mailbox->buttons[code[0]], nullptr);
        EXPECT_EQ(mailbox->buttonCodes[code[0]], code[1]);
    }
    for (int32_t index : {kHtmlMinimize, kHtmlClose, kHtmlResize})
        EXPECT_NE(mailbox->buttons[index], nullptr);
    // Refresh comes before the disabled flags are read, here and in the later tests, so that they
    // reflect the selection and the open windows of that moment.
    mailbox->Refresh();
    EXPECT_EQ(mailbox->buttons[kHtmlReply]->disabled, 1) << "nothing selected";
    EXPECT_EQ(mailbox->buttons[kHtmlNewMessage]->disabled, 0);
    // A size of 1 by 1 is raised to the mailbox's smallest size, 400 by 300.
    mailbox->Resize(1, 1, 0);
    EXPECT_EQ(mailbox->width, 400);
    EXPECT_EQ(mailbox->height, 300);

    // Opening again raises it: one mailbox, one more request.
    mailbox->Minimize();
    OpenMailGump();
    EXPECT_EQ(GetMailGump(), mailbox);
    EXPECT_EQ(mailbox->minimized, 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"9 ", "9 "}));
}

TEST_F(MailWindowsTest, TheMailboxOpensWhereTheDesktopKeptIt) {
    // A reference into the desktop state, so the assignment changes the very record OpenMailGump
    // goes by. It has to be filled before the window opens.
    DesktopPlacement& place = GetDesktopState().mail;
    place = {30, 40, 420, 380, 0, 1, 1, true};
    OpenMailGump();
    MailGump* mailbox = GetMailGump();
    ASSERT_NE(mailbox, nullptr);
    EXPECT_NE(mailbox->minimized, 0) << "saved minimised";
    EXPECT_EQ(mailbox->width, 420);
    // While the mailbox is minimised, its saved left edge, 30, is found in restoreX, the position
    // it goes back to.
    EXPECT_EQ(mailbox->restoreX, 30);
}

// The sample install's generic desktop, as its writer leaves it for run.sh, read by the client's reader:
// "Open Mail" (Alt+M) then shows the mailbox itself where that desktop keeps it, not its minimised icon.
TEST_F(MailWindowsTest, TheSampleDesktopLetsOpenMailShowTheMailboxWhole) {
    TestSupport::TempDir dir;
    const std::filesystem::path folder = dir.Path() / "install";
    // The writer runs as a separate process and must exit with 0 before its file is read. Its
    // error output is added to the failure message.
    TestSupport::ChildProcess writer({KZ_SAMPLE_DATA_WRITER, "--client-settings", folder.string()}, {});
    ASSERT_TRUE(writer.Started());
    ASSERT_EQ(writer.Wait(120000), 0) << writer.Stderr();
    const std::string desktop = TestSupport::ReadFile(folder / kGenericDesktopFileName);
    ASSERT_FALSE(desktop.empty());
    std::string problem;
    LoadDesktop(reinterpret_cast<const uint8_t*>(desktop.data()), desktop.size(), &problem);
    EXPECT_EQ(problem, "");
    ASSERT_TRUE(GetDesktopState().mail.known);
    EXPECT_EQ(GetMailGump(), nullptr) << "the messenger is not connected: nothing opens with the desktop";

    OpenMailGump();
    MailGump* mailbox = GetMailGump();
    ASSERT_NE(mailbox, nullptr);
    EXPECT_EQ(mailbox->minimized, 0);
    // These are the same numbers as in the plain opening test, so they alone cannot show that the
    // file was used. The check of the known flag above does that.
    EXPECT_EQ((std::vector<int32_t>{mailbox->x, mailbox->y, mailbox->width, mailbox->height}),
              (std::vector<int32_t>{120, 90, 400, 400}));
    EXPECT_EQ(Utf8(mailbox->title), "Messages");
}

TEST_F(MailWindowsTest, TheMailboxPlacesItsBoxesAndWindows) {
    MailGump* mailbox = MailboxSelecting(11);
    mailbox->OnCommand(kHtmlDelete);
    OkCancelGump* box = BoxOf(mailbox);
    ASSERT_NE(box, nullptr);
    // The box is centred in its 400 by 400 parent and placed relative to it: (400 - 260) / 2 = 70
    // and (400 - 190) / 2 = 105. Id 8 is the question for one message; several get id 47.
    EXPECT_EQ((std::vector<int32_t>{box->x, box->y, box->width, box->height, box->id}),
              (std::vector<int32_t>{70, 105, 260, 190, 8}));
    EXPECT_EQ(Utf8(box->messageText), "Are you sure you want to delete this message?");
    // The box is dismissed before the next question is asked, because BoxOf returns only one box
    // and could otherwise find this one again.
    box->OnCommand(kHtmlCancel);

    mailbox->OnCommand(kHtmlDeleteCard);
    box = BoxOf(mailbox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->id, 9);
    EXPECT_EQ(Utf8(box->messageText),
              "This will permanently delete the greeting card you gave Ash. Are you sure you want to do this?");
    box->OnCommand(kHtmlCancel);

    mailbox->OnCommand(kHtmlAddressBook);
    AddressGump* book = GetAddressGump();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ((std::vector<int32_t>{book->x, book->y, book->width, book->height}),
              (std::vector<int32_t>{100, 100, 400, 400}))
        << "half the mailbox, raised to the book's minimum";

    mailbox->OnCommand(kHtmlNewMessage);
    SendMailGump* compose = GetSendMailGump();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ((std::vector<int32_t>{compose->x, compose->y, compose->width, compose->height}),
              (std::vector<int32_t>{5, 5, 450, 400}));
    EXPECT_EQ(Utf8(compose->title), "Send Message");
    mailbox->Refresh();
    book->Refresh();
    EXPECT_EQ(mailbox->buttons[kHtmlNewMessage]->disabled, 1) << "one compose window at a time";
    EXPECT_EQ(mailbox->buttons[kHtmlReply]->disabled, 1);
    EXPECT_EQ(mailbox->buttons[kHtmlDelete]->disabled, 0);
    EXPECT_EQ(book->buttons[kHtmlSend]->disabled, 1);
}

TEST_F(MailWindowsTest, ClosingTheMailboxClosesItsWindowsAndSays13) {
    MailGump* mailbox = MailboxSelecting(11);
    mailbox->OnCommand(kHtmlAddressBook);
    mailbox->OnCommand(kHtmlNewMessage);
    GetSendMailGump()->OnCommand(SendMailGump::kChooseRecipient);
    ASSERT_NE(GetAddressChooser(), nullptr);
    // No body has been stored for message 11, so the open command is kept as pending action 49
    // instead of showing a view. That gives the mailbox something to drop when it closes.
    mailbox->OnCommand(MailGump::kOpenMessage);
    EXPECT_EQ(GetPendingMailAction().command, 49) << "no body yet";
    ForgetCommands();
    // Deleting the mailbox takes the compose window, the book and the chooser with it, without a
    // discard question. The pointer must not be used afterwards, and the null TopGumpList shows
    // that no window is left behind.
    delete mailbox;
    EXPECT_EQ(Commands(), (std::vector<std::string>{"13 "}));
    EXPECT_EQ(GetSendMailGump(), nullptr);
    EXPECT_EQ(GetAddressGump(), nullptr);
    EXPECT_EQ(GetAddressChooser(), nullptr);
    EXPECT_EQ(GetPendingMailAction().command, 0);
    EXPECT_EQ(TopGumpList, nullptr);
}

TEST_F(MailWindowsTest, AMessageOpensWhenItsBodyArrivesAndIsMarkedRead) {
    MailGump* mailbox = MailboxSelecting(12);
    const int32_t unread = CountUnreadMail();
    mailbox->OnCommand(MailGump::kOpenMessage);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"6 12"}));
    EXPECT_EQ(GetReadMailGump(), nullptr);

    GiveBody(12, u"Bring the hammer.");
    ForgetCommands();
    // Here the test plays the part of the arriving reply: GiveBody only stores the text, and this
    // call then carries out the waiting open for that message's table position.
    RunPendingMailAction(MessageNumbered(12));
    ReadMailGump* view = GetReadMailGump();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ((std::vector<int32_t>{view->x, view->y, view->width, view->height}),
              (std::vector<int32_t>{0, 0, 450, 400}));
    EXPECT_EQ(Utf8(view->title), "Read Message");
    EXPECT_EQ(Utf8(view->headers[1]), "Ash");
    EXPECT_EQ(Utf8(view->headers[3]), "Tools");
    EXPECT_EQ(Utf8(view->bodyBox->EditText()), "Bring the hammer.");
    EXPECT_NE(view->bodyBox->textColour, 0) << "a pixel of 0 is transparent: the body would not be seen";
    // The command is 14, followed by the message number and 1 for read. The unread count falls by
    // one in the client at the same time, without a new list from the server.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"14 12 1"}));
    EXPECT_EQ(CountUnreadMail(), unread - 1);
    EXPECT_EQ(GetPendingMailAction().command, 0) << "the action ran";

    // Each view sends "/j" again, read or not.
    ForgetCommands();
    // The body is stored by now, so the view opens within this call and no "6 12" goes out. The
    // old window is gone, so only its address is compared and nothing in it is read.
    mailbox->OnCommand(MailGump::kOpenMessage);
    EXPECT_NE(GetReadMailGump(), view) << "the old view closed";
    EXPECT_EQ(Commands(), (std::vector<std::string>{"14 12 1"}));
}

TEST_F(MailWindowsTest, DeletingThreeMessagesSendsThreeNumbersAndKeepsTheNeighbours) {
    MailGump* mailbox = MailboxSelecting(11);
    auto* list = static_cast<HTMLMailList*>(mailbox->mailList);
    // Stretches the selection from message 11 to 13, which takes in 12 between them.
    list->ExtendSelection(MessageNumbered(13));
    ASSERT_EQ(mailbox->SelectedMessages().size(), 3u);
    mailbox->OnCommand(kHtmlDelete);
    OkCancelGump* box = BoxOf(mailbox);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->id, 47);
    EXPECT_EQ(Utf8(box->messageText), "Are you sure you want to delete these messages?");
    box->OnCommand(kHtmlOk);
    // One command goes out per message, in table order. The messages leave the local table at
    // once, and the selection is emptied, as its old positions would no longer fit.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"8 11", "8 12", "8 13"}));
    EXPECT_EQ(MailMessageCount(), 1);
    EXPECT_GE(MessageNumbered(14), 0) << "the neighbour stays";
    EXPECT_EQ(mailbox->FirstSelected(), -1);
}

TEST_F(MailWindowsTest, AGreetingCardTakesItsSendersEntryWithIt) {
    MailGump* mailbox = MailboxSelecting(13);
    mailbox->OnCommand(kHtmlDeleteCard);
    BoxOf(mailbox)->OnCommand(kHtmlOk);
    // Unlike a plain deletion, no "8 13" is sent. The command names the sender's whole address
    // entry and is followed by "9 ", the request for the lists; the entry and the message are
    // already gone locally.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"5 <7@messenger.invalid> \"Iris\" (Tailor)", "9 "}));
    EXPECT_EQ(AddressNamed(u"Iris"), -1);
    EXPECT_EQ(MessageNumbered(13), -1);
}

// ---- Composing ----

TEST_F(MailWindowsTest, ANewMessageSendsItsTextByteForByte) {
    MailGump* mailbox = MailboxSelecting(11);
    mailbox->OnCommand(kHtmlNewMessage);
    SendMailGump* compose = GetSendMailGump();
    ASSERT_NE(compose, nullptr);
    EXPECT_EQ(Utf8(compose->toBox->EditText()), "[Click here to select recipient.]");
    EXPECT_EQ(Utf8(compose->headers[1]), "Rowan of Lakeside");
    // Send needs both a recipient and a body other than the prompt. The test supplies them one at
    // a time and refreshes after each, so the button must stay off until the second.
    compose->Refresh();
    EXPECT_EQ(compose->buttons[kHtmlSend]->disabled, 1) << "no recipient, the body is the prompt";

    compose->OnCommand(SendMailGump::kChooseRecipient);
    AddressOkCancelGump* chooser = GetAddressChooser();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ((std::vector<int32_t>{chooser->x, chooser->y, chooser->width, chooser->height}),
              (std::vector<int32_t>{112, 100, 400, 200}));
    EXPECT_EQ(Utf8(chooser->title), "Addresses");
    static_cast<HTMLAddressList*>(chooser->addressList)->Select(AddressNamed(u"Ash"));
    chooser->OnCommand(kHtmlOk);
    EXPECT_EQ(GetAddressChooser(), nullptr);
    EXPECT_EQ(Utf8(compose->toBox->EditText()), "Ash (Smith)");
    compose->Refresh();
    EXPECT_EQ(compose->buttons[kHtmlSend]->disabled, 1) << "the body is still the prompt";

    // BeginEdit clears the prompt, so the sent body is just "Hi" and not the prompt with "Hi"
    // added to it.
    compose->bodyBox->BeginEdit();
    compose->bodyBox->Insert(u"Hi");
    compose->Refresh();
    EXPECT_EQ(compose->buttons[kHtmlSend]->disabled, 0);
    compose->OnCommand(kHtmlSend);
    // The command is "7 " and the composed mail. The subject was left at its prompt and so goes
    // out empty.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"7 To: <9@messenger.invalid> \"Ash\" (Smith)\r\nFrom: <" +
                                                    kOwnAddress + "> \"Rowan of Lakeside\"\r\nSubject: \r\n\r\nHi"}));
    EXPECT_EQ(GetSendMailGump(), nullptr);
}

TEST_F(MailWindowsTest, MailToASystemEntryComesFromTheAccount) {
    // The number after the size is the recipient's place in the address table; the discard test
    // passes -1 there for none.
    auto* compose = new SendMailGump(nullptr, 5, 5, 450, 400, AddressNamed(u"Staff"), -1, -1);
    EXPECT_EQ(Utf8(compose->headers[1]), "tester");
    EXPECT_EQ(Utf8(compose->toBox->EditText()), "Staff");
    auto* book = new AddressGump(nullptr, 0, 0, 0, 0);
    static_cast<HTMLAddressList*>(book->addressList)->Select(AddressNamed(u"Staff"));
    // The book's Send button is off while a compose window is open, so that window has to go
    // before the button can show what it does for a system entry.
    delete compose;
    book->Refresh();
    EXPECT_EQ(book->buttons[kHtmlSend]->disabled, 0);
    EXPECT_EQ(book->buttons[kHtmlEditDescription]->disabled, 1) << "a system entry keeps its description";
    EXPECT_EQ(book->buttons[kHtmlDeleteCard]->disabled, 1);
}

TEST_F(MailWindowsTest, AReplyToAStrangerHasNoRecipientAndMarksTheMessageRead) {
    // With the body stored beforehand, the reply opens at once and does not wait for the text to
    // arrive.
    GiveBody(14, u"Hello there.");
    MailGump* mailbox = MailboxSelecting(14);
    mailbox->OnCommand(kHtmlReply);
    SendMailGump* reply = GetSendMailGump();
    ASSERT_NE(reply, nullptr);
    EXPECT_EQ(Utf8(reply->title), "Reply To Message");
    EXPECT_EQ(reply->toBox, nullptr) << "a reply's To line is fixed";
    EXPECT_EQ(Utf8(reply->headers[0]), "[Click here to select recipient.]");
    EXPECT_EQ(Utf8(reply->subjectBox->EditText()), "Re: Hello");
    EXPECT_EQ(Utf8(reply->checkboxLabel), "Include Original Message");
    EXPECT_EQ(reply->buttonCodes[kHtmlSend], 4);
    EXPECT_EQ(reply->buttonCodes[kHtmlQuoteCheck], 1);
    // With a body typed in, the missing recipient is the one reason left for Send to stay off.
    reply->bodyBox->BeginEdit();
    reply->bodyBox->Insert(u"Who?");
    reply->Refresh();
    EXPECT_EQ(reply->buttons[kHtmlSend]->disabled, 1) << "Mira is not in the book";
    // The first 14 is the command and the second is the message. It is sent although FillTables
    // lists the message as read already.
    EXPECT_EQ(Commands(), (std::vector<std::string>{"14 14 1"}));
}

TEST_F(MailWindowsTest, AnUntickedReplySendsNoQuote) {
    GiveBody(11, u"Ore is in.");
    MailGump* mailbox = MailboxSelecting(11);
    mailbox->OnCommand(kHtmlReply);
    SendMailGump* reply = GetSendMailGump();
    ASSERT_NE(reply, nullptr);
    ASSERT_TRUE(reply->recipient.has_value()) << "Ash's own entry";
    reply->bodyBox->BeginEdit();
    reply->bodyBox->Insert(u"Thanks");
    // MailText composes the mail without sending it, so the quote can be checked while the box is
    // still ticked. The click below then unticks it.
    EXPECT_NE(Utf8(reply->MailText()).find("Thanks<BQ>Ore is in.\n</BQ>"), std::string::npos);
    reply->OnCommand(kHtmlQuoteCheck);
    EXPECT_NE(reply->bodyBox->flags & SendMailGump::kHideQuotes, 0u);
    // Opening the reply marks the message read and queues a command for that, which has to go
    // before the sent mail can be counted as the only one.
    ForgetCommands();
    reply->OnCommand(kHtmlSend);
    ASSERT_EQ(Commands().size(), 1u);
    EXPECT_EQ(Commands()[0].find("<BQ>"), std::string::npos);
    EXPECT_NE(Commands()[0].find("Subject: Re: Ore\r\n\r\nThanks"), std::string::npos);
}

TEST_F(MailWindowsTest, DiscardingAsksFirst) {
    auto* compose = new SendMailGump(nullptr, 5, 5, 450, 400, -1, -1, -1);
    // The handle can be asked after the window is gone and then gives null, whereas the raw
    // pointer could not be used to find that out.
    const GumpHandle handle(compose);
    compose->OnCommand(kHtmlCancel);
    OkCancelGump* box = BoxOf(compose);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->id, 4);
    EXPECT_EQ(Utf8(box->messageText), "You have not sent this message. Are you sure you want to discard it?");
    box->OnCommand(kHtmlCancel);
    EXPECT_NE(handle.Get(), nullptr) << "Cancel keeps the message";
    compose->OnCommand(kHtmlCancel);
    BoxOf(compose)->OnCommand(kHtmlOk);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(GetSendMailGump(), nullptr);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(MailWindowsTest, TheBookEditsADescriptionAndDeletesACard) {
    auto* book = new AddressGump(nullptr, 0, 0, 0, 0);
    static_cast<HTMLAddressList*>(book->addressList)->Select(AddressNamed(u"Ash"));
    book->OnCommand(kHtmlEditDescription);
    HTMLBaseGump* edit = nullptr;
    for (CGump* child = book->firstChild; child != nullptr; child = child->next)
        if (std::string(child->kindName) == "EditLineGump") edit = static_cast<HTMLBaseGump*>(child);
    ASSERT_NE(edit, nullptr);
    // Centred in a book of 400 by 400: (400 - 250) / 2 = 75 and (400 - 150) / 2 = 125. The book
    // was made with a size of 0 and raised to its minimum.
    EXPECT_EQ((std::vector<int32_t>{edit->x, edit->y, edit->width, edit->height, edit->id}),
              (std::vector<int32_t>{75, 125, 250, 150, 11}));
    EXPECT_EQ(Utf8(edit->messageText), "Ash");
    // Called directly in place of the edit box, with that box's id, 11, and the new text. The line
    // break is removed and no space put in its place, hence "Smith ofLakeside" in the command,
    // after the player's own address.
    book->OnNotify(11, u"Smith of\r\nLakeside", 0);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"3 <" + kOwnAddress +
                                                    "> <9@messenger.invalid> \"Ash\" (Smith ofLakeside)"}));

    ForgetCommands();
    static_cast<HTMLAddressList*>(book->addressList)->Select(AddressNamed(u"Iris"));
    book->OnCommand(kHtmlDeleteCard);
    OkCancelGump* box = BoxOf(book);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(Utf8(box->messageText),
              "This will permanently delete the greeting card you gave Iris (Tailor). Are you sure you want to do "
              "this?");
    box->OnCommand(kHtmlOk);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"5 <7@messenger.invalid> \"Iris\" (Tailor)", "9 "}));
    EXPECT_EQ(AddressNamed(u"Iris"), -1);
}

// ---- The server's mail request ----

TEST_F(MailWindowsTest, AServersMailRequestSendsOrOpensTheComposeWindow) {
    ComposeMessengerMail(0, u"2@messenger.invalid", u"Orla", false, 0, u"Trade", 0, u"Ten ingots", u"", nullptr);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"7 To: <2@messenger.invalid> \"Orla\" (dummy)\r\nFrom: <" +
                                                    kOwnAddress +
                                                    "> \"Rowan of Lakeside\"\r\nSubject: Trade\r\n\r\nTen ingots"}))
        << "without a flag the mail goes at once, from the player's serial";
    EXPECT_EQ(GetSendMailGump(), nullptr);

    ForgetCommands();
    // Against the first call, 0 becomes 1 and false becomes true. The window now opens and nothing
    // is sent yet, and the sender's name is the account's, while the sender's address stays the
    // same.
    ComposeMessengerMail(1, u"2@messenger.invalid", u"Orla", true, 0, u"Trade", 0, u"Ten ingots", u"", nullptr);
    SendMailGump* compose = GetSendMailGump();
    ASSERT_NE(compose, nullptr);
    EXPECT_TRUE(Commands().empty());
    EXPECT_EQ(Utf8(compose->headers[0]), "Orla");
    EXPECT_EQ(Utf8(compose->headers[1]), "tester");
    // The request brought both a recipient and a body, so Send is on without any typing. The
    // "(dummy)" description is not shown in the window but does go out in the mail.
    compose->Refresh();
    EXPECT_EQ(compose->buttons[kHtmlSend]->disabled, 0);
    compose->OnCommand(kHtmlSend);
    EXPECT_EQ(Commands(), (std::vector<std::string>{"7 To: <2@messenger.invalid> \"Orla\" (dummy)\r\nFrom: <" +
                                                    kOwnAddress + "> \"tester\"\r\nSubject: Trade\r\n\r\nTen ingots"}));
}

// ---- A look at the mailbox ----

TEST_F(MailWindowsTest, TheMailboxDrawsItsFrameAndButtons) {
    OpenMailGump();
    MailGump* mailbox = GetMailGump();
    ASSERT_NE(mailbox, nullptr);
    DrawGumpLayer(GumpRect{0, 0, 800, 600}, true);
    std::vector<uint16_t> frame;
    ASSERT_TRUE(screen_.ReadBack(frame));
    // The frame is one row of 800 pixels after another. The coordinates are those of the screen
    // and are not checked, so they must stay within 800 by 600.
    const auto at = [&](int32_t px, int32_t py) { return frame[static_cast<size_t>(py) * 800 + static_cast<size_t>(px)]; };
    // The stone frame's corner in the window's top-left corner.
    EXPECT_EQ(at(120, 90), GetGumpArtPixel(2600, 0, 0));
    // Each of the six buttons shows its art where its code puts it, on the bottom row.
    for (int32_t index : {kHtmlNewMessage, kHtmlReply, kHtmlDeleteCard, kHtmlForward, kHtmlDelete, kHtmlAddressBook}) {
        SCOPED_TRACE("button " + std::to_string(index));
        const CButtonGump* button = mailbox->buttons[index];
        EXPECT_EQ(button->y, 400 - button->height - mailbox->CornerHeight());
        // Disabled buttons are left out by treating their art as 0; only the art of the normal
        // state is compared.
        const int32_t art = button->disabled != 0 ? 0 : StandardButtonArts(index, 0).normal;
        if (art != 0) {
            // Button positions are relative to the window, so its origin at 120, 90 is added. The
            // point read is one pixel inside the art.
            EXPECT_EQ(at(120 + button->x + 1, 90 + button->y + 1), GetGumpArtPixel(art, 1, 1));
        }
    }
    // Minimised, the mailbox is the gold icon while mail is unread.
    mailbox->Minimize();
    EXPECT_EQ(mailbox->minimizedWidth, GumpArtWidth(HTMLBaseGump::kUnreadIconArt));
}

}  // namespace
