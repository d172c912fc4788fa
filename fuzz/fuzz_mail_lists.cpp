// Fuzz target: the messenger's mail tables and list controls. Mail lists, bodies and address books built
// from pieces of the service's replies (and any units), fed in any order with deletions, resets and
// selection, scrolling and clicks in an open mail list and address list; and date lines. After each step:
// both tables within 1999 entries and in their order, every text within its size and free of line ends,
// bodies within their limit, the lists' selection and scroll inside the table and the range; a date parse
// answers 0 to -4 and on 0 its fields are in range.
//
// Input: a stream of steps, each an operation byte and its values; texts are a length byte and pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/command_line.h"
#include "base/files/file_manager.h"
#include "fuzz_chat_gumps.h"
#include "fuzz_folder.h"
#include "fuzz_input.h"
#include "gumps/chat_control.h"
#include "gumps/gump_handle.h"
#include "gumps/mail_date.h"
#include "gumps/mail_lists.h"
#include "gumps/mail_tables.h"
#include "net/messenger_link.h"
#include "net/messenger_protocol.h"
#include "platform/socket.h"

namespace {

// clang-format off
const char16_t* const kPieces[] = {
    u"\r\n", u"\r\n\r\n", u"\n", u"\r", u"12", u"7", u"0", u"To: ", u"From: ", u"Date: ", u"Subject: ",
    u"Read: 0", u"Read: 1", u"<9@m>", u"\"Ash\"", u"\"Rowan\"", u"(Smith)", u"(\x01staff)", u"<", u">", u"\"",
    u"(", u")", u"\"0\"<0@0>(0)", u"NEW_ADDRESS", u"DEAD", u"\r\nDEAD\r\n", u"\r\n.\r\n", u".", u" ",
    u"Tue Mar 14 10:20:30 2006 PST", u"Sat Jan  5 09:05:00 2008 -0130", u"Jun", u"EDT", u"-0800", u"J",
    u"2147483647", u"-2147483648", u":", u"\xD83D", u"\xDE00", u"\u4E00",
};
// clang-format on

std::u16string Text(FuzzInput& in) {
    std::u16string text;
    for (uint16_t n = static_cast<uint16_t>(in.U8() * 2); n > 0 && in.More(); --n) {
        const uint8_t pick = in.U8();
        if (pick < 200)
            text += kPieces[pick % (sizeof(kPieces) / sizeof(kPieces[0]))];
        else
            text.push_back(static_cast<char16_t>(in.U16()));
    }
    return text;
}

bool HasLineEnd(const std::u16string& s) { return s.find_first_of(u"\r\n") != std::u16string::npos; }

void CheckField(const std::u16string& s) {
    if (s.size() >= kMailFieldCapacity || HasLineEnd(s)) std::abort();
}

void CheckTables() {
    const int32_t messages = MailMessageCount();
    if (messages < 0 || messages > kMailTableCapacity) std::abort();
    std::shared_ptr<MailMessage> previous;
    for (int32_t i = 0; i < messages; ++i) {
        const std::shared_ptr<MailMessage> m = MailMessageAt(i);
        if (!m) std::abort();
        for (const std::u16string* s :
             {&m->toName, &m->toAddress, &m->fromName, &m->fromAddress, &m->subject, &m->date})
            CheckField(*s);
        if (m->body.size() > kMailBodyCapacity) std::abort();
        if (previous && (m->toName < previous->toName ||
                         (m->toName == previous->toName && m->sortTime < previous->sortTime)))
            std::abort();
        previous = m;
    }
    const int32_t addresses = MailAddressCount();
    if (addresses < 0 || addresses > kMailTableCapacity) std::abort();
    std::shared_ptr<MailAddress> before;
    for (int32_t i = 0; i < addresses; ++i) {
        const std::shared_ptr<MailAddress> a = MailAddressAt(i);
        if (!a) std::abort();
        CheckField(a->address);
        CheckField(a->name);
        CheckField(a->place);
        if (before &&
            (a->isGroup > before->isGroup || (a->isGroup == before->isGroup && a->name < before->name)))
            std::abort();
        before = a;
    }
}

void CheckLists(const HTMLMailList* list, const HTMLAddressList* book) {
    const int32_t messages = MailMessageCount();
    if (list != nullptr) {
        for (const int32_t i : list->SelectedMessages())
            if (i < 0 || i >= messages) std::abort();
        if (list->scrollY < 0 || list->scrollY > std::max(list->contentHeight, 0) ||
            list->scrollY % kMailRowHeight != 0)
            std::abort();
        if (list->contentHeight < 1) std::abort();
        if (list->groupsAbove.size() > kMailMaxRows || list->messageRows.size() > kMailMaxRows ||
            list->groupsBelow.size() > kMailMaxRows)
            std::abort();
    }
    if (book != nullptr && (book->Selected() < -1 || book->Selected() >= std::max(MailAddressCount(), 1)))
        std::abort();
}

void CheckDate(const std::u16string& text) {
    std::tm t{};
    const int32_t result = ParseMailDate(&t, text);
    if (result < -4 || result > 0) std::abort();
    if (result != 0) return;
    if (t.tm_sec < 0 || t.tm_sec > 60 || t.tm_min < 0 || t.tm_min > 59 || t.tm_hour < 0 || t.tm_hour > 23 ||
        t.tm_mday < 1 || t.tm_mday > 31 || t.tm_mon < 0 || t.tm_mon > 11 || t.tm_yday < 0 ||
        t.tm_yday > 365 || t.tm_wday < 0 || t.tm_wday > 6)
        std::abort();
}

Platform::Socket g_listener;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    Fuzz::EnterOwnTemporaryFolder(argc, argv, "kz-fuzz-mail-lists");
    SetCommandLineArgs({"fuzz"});
    FileManager::init();
    Fuzz::StartChatGumps();
    setenv("TZ", "UTC", 1);
    InitTimeZone();
    // A link that stands, so that the lists show their rows; what the tables send waits in it unread.
    if (g_listener.OpenTcp() && g_listener.Listen(Platform::kLoopbackAddress, 0)) {
        ConnectMessengerTo(Platform::kLoopbackAddress, g_listener.LocalPort());
        for (int i = 0; i < 2000 && !IsMessengerConnected(); ++i)
            PumpMessengerConnection();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput in(data, size);
    ClearMailMessages();
    ClearMailAddresses();
    auto* window = new ChatControl(0, 0, 0, nullptr, 1, 600, 400);
    CGump::Attach(window, nullptr);
    BasicGumpHandle<HTMLMailList> list(new HTMLMailList(window, window));
    BasicGumpHandle<HTMLAddressList> book(new HTMLAddressList(window, window, 0));
    list.Get()->SetLayout(GumpRect{0, 0, 100 + in.U8(), 40 + in.U8()}, -1, -1, -1);
    book.Get()->SetLayout(GumpRect{0, 0, 100 + in.U8(), 40 + in.U8()});
    std::shared_ptr<MailMessage> held;
    for (int steps = 0; in.More() && steps < 64; ++steps) {
        const uint8_t op = in.U8();
        switch (op % 14) {
            case 0:
                ResetMailMessages();
                MailListReceived(Text(in));
                MessengerState = 2;
                break;
            case 1:
                MailListReceived(Text(in));
                break;
            case 2:
                StoreMailBody(Text(in));
                break;
            case 3:
                AddressListReceived(Text(in));
                break;
            case 4:
                RemoveMailMessage(static_cast<int8_t>(in.U8()));
                break;
            case 5:
                RemoveMailAddress(static_cast<int8_t>(in.U8()));
                break;
            case 6:
                held = MailMessageAt(in.U8() % 8);
                ResetMailMessages();
                ResetMailAddresses();
                break;
            case 7:
                MessengerState = in.U8() % 4;
                break;
            case 8:
                CheckDate(Text(in));
                break;
            case 9:
                if (HTMLMailList* l = list.Get()) l->Select(static_cast<int8_t>(in.U8()));
                break;
            case 10:
                if (HTMLMailList* l = list.Get()) l->ExtendSelection(static_cast<int8_t>(in.U8()));
                break;
            case 11:
                if (HTMLMailList* l = list.Get()) l->SetScroll(static_cast<int16_t>(in.U16()));
                break;
            case 12: {
                const int x = in.U8();
                const int y = in.U8();
                if (HTMLMailList* l = list.Get()) l->OnLeftDown(x, y);
                if (HTMLAddressList* b = book.Get()) b->OnLeftDown(x, y);
                break;
            }
            default:
                AddAddress(Text(in));
                break;
        }
        CheckTables();
        // The windows refresh their lists after a change; the selections must then hold.
        if (HTMLMailList* l = list.Get()) l->Refresh();
        if (HTMLAddressList* b = book.Get()) b->Refresh();
        CheckLists(list.Get(), book.Get());
    }
    if (held && held->body.size() > kMailBodyCapacity) std::abort();
    delete window;
    return 0;
}
