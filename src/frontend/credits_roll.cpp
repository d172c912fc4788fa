// The credits roll: reading "credits.dat", the paced frame loop, drawing and the roll's own message pump.
#include "frontend/credits_roll.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

#include "base/files/file_damage.h"
#include "base/files/file_manager.h"
#include "base/text_line.h"
#include "frontend/frontend_boundary.h"
#include "platform/messages.h"
#include "render/back_buffer.h"
#include "render/back_buffer_clears.h"
#include "render/colors.h"
#include "render/hues/hues.h"
#include "render/spans.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_font.h"
#include "render/text/unicode_text.h"

namespace {

constexpr uint16_t kStartColour = 0x7777;
constexpr int32_t kStartFont = 0;

uint16_t g_defaultColour = kStartColour;
int32_t g_defaultFont = kStartFont;

// The first token of a line is cut at "=" too, so that "!=song 7" is a directive; the rest of the line
// is not, so that a colour such as "#ff0000" or a value after "=" stays whole.
constexpr std::string_view kFirstTokenBreaks = " \t\n\r\f=";
constexpr std::string_view kTokenBreaks = " \t\n\r\f";

/// Cuts the next token off the front of the text: leading breaks are skipped, and the break that ends the
/// token is consumed with it. Empty when nothing is left.
std::string_view NextToken(std::string_view& text, std::string_view breaks) {
    const size_t start = text.find_first_not_of(breaks);
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    const size_t end = text.find_first_of(breaks, start);
    const std::string_view token = text.substr(start, end == std::string_view::npos ? end : end - start);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    return token;
}

/// Reads the leading decimal number of a token with an optional sign into `value`; false (and 0) when there
/// is none or it does not fit.
bool ReadLeadingDecimal(std::string_view token, int32_t& value) {
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    value = 0;
    const auto result = std::from_chars(token.data(), token.data() + token.size(), value);
    if (result.ec == std::errc()) return true;
    value = 0;
    return false;
}

/// A font number the roll can select: the Unicode fonts are 0-12, and any other number is font 0.
int32_t KnownFont(int32_t font) { return font >= 0 && font < kUnicodeFontCount ? font : 0; }

/// Selects a font for the time of one measuring or drawing and puts the previous one back.
class FontScope {
public:
    explicit FontScope(int32_t font) : previous_(GetUnicodeFont()) {
        if (font != previous_) SetUnicodeFont(font);
    }
    ~FontScope() {
        if (GetUnicodeFont() != previous_) SetUnicodeFont(previous_);
    }
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;

private:
    int32_t previous_;
};

/// The next line's colour and font while the file is read.
struct PendingStyle {
    uint16_t colour = kStartColour;
    int32_t font = kStartFont;
};

/// Applies the directives that follow the "!" of a directive line. Returns what was wrong with them: empty
/// when every word was a directive with its value.
std::string ApplyDirectives(std::string_view rest, PendingStyle& pending, CIntCycle& songs) {
    std::string fault;
    const auto note = [&fault](std::string what) {
        if (fault.empty()) fault = std::move(what);
    };
    for (std::string_view keyword = NextToken(rest, kTokenBreaks); !keyword.empty();
         keyword = NextToken(rest, kTokenBreaks)) {
        const bool known = keyword == "color" || keyword == "defaultcolor" || keyword == "font" ||
                           keyword == "defaultfont" || keyword == "song";
        if (!known) {
            note("holds a word that is not a directive");
            continue;
        }
        const std::string_view value = NextToken(rest, kTokenBreaks);
        if (value.empty()) {
            note("ends without the value of \"" + std::string(keyword) + "\"");
            return fault;
        }
        int32_t number = 0;
        const bool isNumber = ReadLeadingDecimal(value, number);
        if (keyword == "color" || keyword == "defaultcolor") {
            const std::string text(value);
            pending.colour = static_cast<uint16_t>(ParseColorValue(text.c_str()));
            if (keyword == "defaultcolor") g_defaultColour = pending.colour;
        } else if (keyword == "font" || keyword == "defaultfont") {
            if (!isNumber || number != KnownFont(number))
                note("names a font that is not 0 to " + std::to_string(kUnicodeFontCount - 1));
            pending.font = KnownFont(number);
            if (keyword == "defaultfont") g_defaultFont = pending.font;
        } else {
            if (!isNumber) note("names a song that is not a number");
            // The list holds 32 songs; later ones are left out.
            songs.Push(number);
        }
    }
    return fault;
}

/// Copies the 640 x 480 image to the screen's top-left corner of the back buffer's ring.
void CopyToScreen(const std::vector<uint16_t>& image) {
    uint16_t* const bits = GetBackBufferBits();
    const size_t count = GetBackBufferPixelCount();
    if (bits == nullptr || count == 0) return;
    const int screenWidth = GetScreenWidth();
    const size_t columns = static_cast<size_t>(std::min(CreditsRoll::kScreenWidth, screenWidth));
    const int rows = std::min(CreditsRoll::kScreenHeight, GetScreenHeight());
    const size_t start = static_cast<size_t>(GetScreenStart());
    for (int y = 0; y < rows; ++y) {
        const size_t at = (start + static_cast<size_t>(y) * static_cast<size_t>(screenWidth)) % count;
        const uint16_t* const source = image.data() + static_cast<size_t>(y) * CreditsRoll::kScreenWidth;
        // A row that runs past the ring's end goes on at its start.
        const size_t first = std::min(columns, count - at);
        std::copy(source, source + first, bits + at);
        std::copy(source + first, source + columns, bits);
    }
}

/// Drops the characters waiting in the queue and keeps every other message in its order: the key that
/// ended the roll must not type into the menu behind it.
void DropWaitingCharacters() {
    std::vector<Platform::Message> kept;
    Platform::Message message;
    while (Platform::PeekMessage(message))
        if (message.kind != Platform::MessageKind::Char) kept.push_back(message);
    for (const Platform::Message& waiting : kept) Platform::PostMessage(waiting);
}

}  // namespace

int32_t GetCreditsDefaultFont() { return g_defaultFont; }
void ResetCreditsDefaults() {
    g_defaultColour = kStartColour;
    g_defaultFont = kStartFont;
}

CreditsRoll::CreditsRoll() : frame_(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

CreditsRoll::~CreditsRoll() = default;

bool CreditsRoll::Load() {
    std::FILE* const file = FileManager::open("credits.dat", "rt");
    if (file == nullptr) return false;
    // The roll shows what it can; the log names the file once with its first line at fault.
    FileDamage damage;
    const auto note = [&damage](int lineNumber, const std::string& what) { damage.NoteLine(lineNumber, what); };
    PendingStyle pending{g_defaultColour, g_defaultFont};
    std::string line;
    // One byte more than a line keeps tells a longer line from one of exactly that length.
    for (int lineNumber = 1; ReadTextLine(file, line, kMaxLineBytes + 1); ++lineNumber) {
        if (line.size() > kMaxLineBytes) {
            note(lineNumber, "is longer than " + std::to_string(kMaxLineBytes) + " bytes and is cut");
            line.resize(kMaxLineBytes);
        }
        // A line is a C text: a zero byte ends it. Text has none.
        const size_t length = std::strlen(line.c_str());
        if (length != line.size()) note(lineNumber, "holds a zero byte, which text does not");
        line.resize(length);
        std::string_view rest = line;
        if (NextToken(rest, kFirstTokenBreaks) == "!") {
            const std::string fault = ApplyDirectives(rest, pending, songs);
            if (!fault.empty()) note(lineNumber, fault);
            continue;
        }
        CreditsEntry entry;
        entry.text = line.c_str();
        entry.colour = pending.colour;
        entry.font = pending.font;
        entries.push_back(std::move(entry));
        pending = PendingStyle{g_defaultColour, g_defaultFont};
    }
    if (entries.empty() && !damage.Any()) damage.Note("it holds no line to show");
    if (damage.Any()) LogDamagedFile("credits file", file, "credits.dat", damage.Text("faults"));
    FileManager::close(file);
    if (entries.empty()) return false;
    for (CreditsEntry& entry : entries) {
        const FontScope font(entry.font);
        int top = 0;
        MeasureUnicodeText(entry.text.c_str(), &entry.width, &entry.height, &top);
    }
    return true;
}

void CreditsRoll::PlaySong(int32_t track) {
    // A file without songs leaves the roll silent.
    if (songs.count > 0) GetFrontEndBoundary().playMusicTrack(track);
}

bool CreditsRoll::Run() {
    if (!Load()) return false;
    GetFrontEndBoundary().stopMusic();
    PlaySong(songs.Current());
    while (!stopped) Frame();
    Finish();
    return true;
}

void CreditsRoll::Advance() {
    if (firstShown >= static_cast<int32_t>(entries.size())) {
        stopped = true;
        return;
    }
    ++offset;
    // "At least": an entry of no height after one that left leaves the offset past the mark already.
    const CreditsEntry& first = entries[static_cast<size_t>(firstShown)];
    if (offset < first.height + kScreenHeight) return;
    offset -= first.height;
    if (++firstShown >= static_cast<int32_t>(entries.size())) stopped = true;
}

void CreditsRoll::Frame() {
    PacedWait wait;
    wait.sleep = sleep;
    wait.pumpMessages = [this] { PumpMessage(); };
    wait.stopped = [this] { return stopped; };
    if (stopped) return;
    const int32_t steps = WaitForPacedFrame(timer, wait);
    if (stopped) return;
    PumpMessage();
    if (stopped) return;
    timer.MarkFrameStart();
    for (int32_t step = 0; step < steps && !stopped; ++step) Advance();
    Draw();
    if (present) {
        present();
    } else {
        PresentFrame();
    }
    timer.MarkFrameEnd();
    timer.SettleBalance();
}

void CreditsRoll::Draw() {
    const GumpRect clip{0, 0, kScreenWidth, kScreenHeight};
    // The background is copied whole, its transparent pixels too.
    std::fill(frame_.begin(), frame_.end(), uint16_t{0});
    DrawGumpArtClipped(CopySpan, kBackgroundArt, clip, 0, 0, frame_.data(), kScreenWidth, kScreenHeight);
    int32_t y = kScreenHeight - offset;
    for (size_t index = static_cast<size_t>(std::max(firstShown, 0)); index < entries.size() && y < kScreenHeight;
         ++index) {
        const CreditsEntry& entry = entries[index];
        const FontScope font(entry.font);
        const uint16_t colour = g_use565 ? ConvertColor555To565(entry.colour) : entry.colour;
        DrawUnicodeText(frame_.data(), kScreenWidth, entry.text.c_str(), (kScreenWidth - entry.width) / 2, y,
                        colour, clip);
        y += entry.height;
    }
    CopyToScreen(frame_);
}

void CreditsRoll::PumpMessage() {
    // The main loop waits for the roll: its songs are rendered here, or the MIDI music falls silent.
    GetFrontEndBoundary().updateSounds();
    Platform::Message message;
    if (!Platform::PeekMessage(message)) return;
    switch (message.kind) {
        case Platform::MessageKind::Destroy:
        case Platform::MessageKind::Close:
        case Platform::MessageKind::Quit:
        case Platform::MessageKind::WindowLost:
            // The roll ends, and the request goes back to the queue: the main loop quits the program its
            // usual way, saving what it saves.
            stopped = true;
            Platform::PostMessage(message);
            break;
        case Platform::MessageKind::KeyDown:
            stopped = true;
            DropWaitingCharacters();
            break;
        case Platform::MessageKind::LButtonDown:
        case Platform::MessageKind::LButtonUp:
        case Platform::MessageKind::RButtonDown:
        case Platform::MessageKind::RButtonUp:
            stopped = true;
            break;
        case Platform::MessageKind::MidiNotify:
            PlaySong(songs.Next());
            break;
        default:
            break;
    }
}

void CreditsRoll::Finish() {
    GetFrontEndBoundary().stopMusic();
    ClearBackBufferRing();
    std::fill(frame_.begin(), frame_.end(), uint16_t{0});
    DrawGumpArtClipped(CopySpan, kMenuBackdropArt, GumpRect{0, 0, kScreenWidth, kScreenHeight}, 0, 0, frame_.data(),
                       kScreenWidth, kScreenHeight);
    CopyToScreen(frame_);
}

void RunCreditsRoll() {
    CreditsRoll roll;
    roll.Run();
}
