// The server gump layout language: scanning the commands, the 33 keywords, where each element goes, and
// the finishing steps (tab ring, remembered position, first drawing, attaching).
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/body_types.h"
#include "assets/legacy/equip_conv.h"
#include "assets/legacy/localisation.h"
#include "base/log.h"
#include "base/log_limit.h"
#include "base/threads/text_utils.h"
#include "gumps/gump_manager.h"
#include "gumps/gump_positions.h"
#include "render/art.h"
#include "render/text/gump_art.h"
#include "render/text/unicode_text.h"
#include "server_windows/generic_gump.h"
#include "world/property_cache.h"
#include "world/property_requests.h"
#include "world/tile_data.h"

namespace {

/// A command holds at most this many characters; the rest up to its "}" is dropped.
constexpr size_t kCommandCharacters = 1023;
/// The third word of "tilepic" holds at most this many characters.
constexpr size_t kTileWordCharacters = 63;
/// The limit of an entry made by "textentry".
constexpr int32_t kDefaultEntryLimit = 1024;
/// A tooltip number whose real number is the first "@" argument.
constexpr int32_t kArgumentTooltipNumber = 1076226;
/// The most units a tooltip shows: an element's tooltip text stops growing there.
constexpr size_t kTooltipUnits = 2047;
/// The bodies "tilepicasgumppic" dresses, by family 1-3.
constexpr int32_t kFamilyBodies[] = {400, 605, 666};

// Written out rather than taken from the C library, whose isspace has undefined behaviour for a
// plain char with a negative value.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// Reads signed decimal numbers separated by white space; a number that is missing, or any after it, is 0.
/// Digits beyond 32 bits keep the low 32 bits.
class NumberReader {
public:
    // Only a view is kept, so the text must outlive the reader.
    explicit NumberReader(std::string_view text) : text_(text) {}
    int32_t Next() {
        // Failure is sticky: "10 x 30" reads as 10, 0, 0, so the 30 never slides into the place of
        // the unreadable number.
        if (failed_) return 0;
        while (pos_ < text_.size() && IsSpace(text_[pos_])) ++pos_;
        // The scan runs on a copy of the position, and pos_ moves only once a digit was found. A
        // sign without a digit after it counts as a missing number.
        size_t p = pos_;
        bool negative = false;
        if (p < text_.size() && (text_[p] == '-' || text_[p] == '+')) negative = text_[p++] == '-';
        if (p >= text_.size() || text_[p] < '0' || text_[p] > '9') {
            failed_ = true;
            return 0;
        }
        // Unsigned arithmetic wraps, where signed overflow would be undefined: "4294967295" comes
        // out as -1 and keeps its bits for callers that cast back to uint32_t.
        uint32_t value = 0;
        while (p < text_.size() && text_[p] >= '0' && text_[p] <= '9') value = value * 10u + (text_[p++] - '0');
        // Reading resumes right at the first character that is no digit, without skipping it:
        // "3-4" gives 3 and then -4, while "5,7" gives 5 and then fails on the comma.
        pos_ = p;
        return static_cast<int32_t>(negative ? 0u - value : value);
    }

private:
    std::string_view text_;
    size_t pos_ = 0;
    bool failed_ = false;
};

// Takes the number a text starts with and ignores the rest, so "3821,33" gives 3821 and a text
// without a leading number gives 0.
int32_t LeadingInt(std::string_view text) { return NumberReader(text).Next(); }

/// The words of a text split at blanks (empty words dropped).
std::vector<std::string_view> Words(std::string_view text) {
    // The words are views into the given text and live no longer than it. Only the blank separates
    // them, while NumberReader also accepts tabs and line ends.
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < text.size()) {
        // Without a further blank, find gives npos and the minimum turns that into the text's end;
        // start then lands past the end and the loop stops.
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start) words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

std::u16string Widen(std::string_view text) {
    std::u16string wide;
    wide.reserve(text.size());
    // Each byte becomes one unit from 0 to 255. Without the step through unsigned char, a byte
    // such as 0xE9 would be sign-extended to 0xFFE9 where char is signed.
    for (char c : text) wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    return wide;
}

std::u16string Localised(uint32_t number) {
    CWideString text;
    CliLocLookup(text, number);
    // A u16string must not be built from a null pointer, so a null result becomes the empty text.
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

std::u16string LocalisedWithArguments(uint32_t number, const std::u16string& arguments) {
    CWideString text;
    CliLocLookup(text, number);
    // Works on the same text object as the plain lookup before it; what this call leaves there is
    // the result.
    CliLocLookupWithArgs(text, arguments.c_str(), number, false, false);
    return text.c_str() != nullptr ? std::u16string(text.c_str()) : std::u16string();
}

std::u16string Capitalised(const std::u16string& text) {
    CWideString wide(text.c_str());
    wide.CapitalizeWords();
    return wide.c_str() != nullptr ? std::u16string(wide.c_str()) : std::u16string();
}

/// Whether a appears before b in tree order (an element before its children, children before the
/// element's next sibling). Each element keeps its depth, its position among its siblings and a skip link
/// to an ancestor whose depth depends only on its own, so the answer takes logarithmic steps however
/// deep the groups nest.
GGumpItem* AncestorAtDepth(GGumpItem* item, int32_t depth) {
    while (item->depth > depth) item = item->jump != nullptr && item->jump->depth >= depth ? item->jump : item->parent;
    // The loop takes the skip link when it does not land above the wanted depth and climbs one
    // parent otherwise. The wanted depth must not lie above the element's top-level ancestor; an
    // element already at or above that depth comes back unchanged.
    return item;
}
// A strict order for two elements of the same tree. Both are brought to equal depth, then climbed
// together until they are siblings, whose index decides.
bool Precedes(GGumpItem* a, GGumpItem* b) {
    if (a == b) return false;
    if (a->depth > b->depth) {
        a = AncestorAtDepth(a, b->depth);
        if (a == b) return false;  // b holds a
    } else if (b->depth > a->depth) {
        b = AncestorAtDepth(b, a->depth);
        if (a == b) return true;  // a holds b
    }
    // Elements of equal depth have skip links to equal depth. Different targets mean the shared
    // parent lies higher still, so both may jump; equal targets could overshoot it, so both climb
    // by one. Two top-level elements share the null parent, which ends the loop.
    while (a->parent != b->parent) {
        if (a->jump != b->jump) {
            a = a->jump;
            b = b->jump;
        } else {
            a = a->parent;
            b = b->parent;
        }
    }
    return a->siblingIndex < b->siblingIndex;
}

/// What the parser keeps while `Create` runs.
struct Parser {
    Parser(GenericGump& target, const char16_t* const* textLines, int32_t count)
        : gump(target), lines(textLines), lineCount(count) {}

    // The parser borrows the gump and the lines; it lives only as long as one ParseLayout call.
    GenericGump& gump;
    const char16_t* const* lines;
    int32_t lineCount;
    // Given to each element placed from now on; elements before the first "page" command get 0.
    int32_t page = 0;
    // 0 means no group. Another value is set only by Group, after an element with that number was
    // placed, so a current group has an entry in firstOfGroup.
    int32_t group = 0;
    // Head and tail of the chain of text entries in layout order; ParseLayout joins the tail to
    // the head when there are two or more.
    GGumpItem* firstEntry = nullptr;
    GGumpItem* previousEntry = nullptr;
    // Flipped by "echandleinput" and handed to each tile picture as it is made, so a flip does not
    // touch earlier ones.
    bool noInputForTiles = false;
    // Flipped by "toggleupperwordcase"; it affects only the localised HTML texts that follow, not
    // those taken from the lines.
    bool capitaliseWords = false;
    /// Set by a command that ends the parse (a malformed `xmfhtmltok`).
    bool stopped = false;
    /// The first element of each group number in tree order: the walk's answer, kept as elements come.
    std::unordered_map<int32_t, GGumpItem*> firstOfGroup;

    std::u16string Line(int32_t index) const {
        // An index outside the lines, or a null line, gives an empty text, so the element is still
        // made and merely shows nothing.
        if (index < 0 || index >= lineCount || lines == nullptr || lines[index] == nullptr) return {};
        return lines[index];
    }

    /// Places a new element with the current page and group: at the end of the top-level list, or under
    /// the first element of the current group (nothing is made when there is none). False when dropped.
    bool Place(GGumpItem* item) { return PlaceUnder(item, group); }
    // Takes ownership of the element. After false it has been deleted and must not be touched;
    // after true it belongs to the tree. The parent's group is passed separately because a group
    // element carries its own number but goes under the group that was current before it.
    bool PlaceUnder(GGumpItem* item, int32_t parentGroup) {
        item->page = item->ownPage = page;
        // A group element has its own number already, set in Group; overwriting it here would file
        // it under the enclosing group.
        if (item->kind != kItemGroup) item->group = group;
        if (parentGroup == 0) {
            gump.AppendTopLevel(item);
        } else {
            // The parent is the first element with that number in the whole tree, not on the
            // current page: a group number used again on a later page puts its contents under the
            // earlier group element.
            const auto found = firstOfGroup.find(parentGroup);
            if (found == firstOfGroup.end()) {
                delete item;
                return false;
            }
            GGumpItem* parent = found->second;
            parent->AppendChild(item);
            item->depth = parent->depth + 1;
            // Builds the skip link: when the parent's jump and the jump after it span equal
            // distances, the two are merged into one longer jump, otherwise the link is just the
            // parent. With a top-level element at depth 0 without a jump, depths 1, 2, 3 and 4
            // link to 0, 1, 0 and 3.
            GGumpItem* pj = parent->jump;
            const bool skip = pj != nullptr && pj->jump != nullptr &&
                              parent->depth - pj->depth == pj->depth - pj->jump->depth;
            item->jump = skip ? pj->jump : parent;
        }
        // A later element can still come earlier in the tree. After group 1, endgroup, group 2,
        // endgroup, group 1, group 2, the last group element goes under the first group 1 element,
        // which stands before the old group 2 element, and so replaces it here.
        auto [slot, inserted] = firstOfGroup.try_emplace(item->group, item);
        if (!inserted && Precedes(item, slot->second)) slot->second = item;
        // "tooltip" and "itemproperty" apply to this element, so they must follow the command that
        // made it. Group elements count too.
        gump.lastElement = item;
        return true;
    }

    void ArtSize(GGumpItem& item, int32_t art) {
        // Starting from 0 keeps the size defined even if the art lookup leaves the values alone.
        int w = 0;
        int h = 0;
        GetGumpArtSize(art, &w, &h);
        item.width = w;
        item.height = h;
    }
    void TileSize(GGumpItem& item, int32_t graphic) {
        // The mask keeps the index within 16 bits whatever number the server sent; -1, for
        // example, becomes 65535. An image that is not valid gives a size of 0 by 0.
        const ArtImage image(GetArtImage(static_cast<int>(graphic & 0xFFFF) + kItemArtIdBase));
        item.width = image.IsValid() ? image.Width() : 0;
        item.height = image.IsValid() ? image.Height() : 0;
    }

    // ---- Keywords ----
    void Group(std::string_view args) {
        auto* item = new GGumpItem(kItemGroup);
        item->group = LeadingInt(args);
        const int32_t before = group;
        PlaceUnder(item, before);
        // Switched only after placing, so that a nested group lands under the group that was open
        // before. "endgroup" goes back to 0, not to the outer group.
        group = item->group;
    }
    void GumpPic(std::string_view args) {
        const std::vector<std::string_view> words = Words(args);
        // Needs x, y and the art number, else no element is made. This differs from the commands
        // read with NumberReader, where missing numbers are 0.
        if (words.size() < 3) return;
        int32_t hue = 0;
        bool virtue = false;
        // Options such as "hue=33" may stand in either order, the last of a kind wins, and words
        // without "=" are skipped. The keys must be in lower case, since only the keyword itself
        // is folded.
        for (size_t i = 3; i < words.size(); ++i) {
            const size_t eq = words[i].find('=');
            if (eq == std::string_view::npos) continue;
            const std::string_view key = words[i].substr(0, eq);
            // Copied into a string because the comparison below needs a terminated text, which a
            // view does not give.
            const std::string value(words[i].substr(eq + 1));
            if (key == "hue") hue = LeadingInt(value);
            if (key == "class") virtue = TextEqualsNoCase(value.c_str(), "VirtueGumpItem");
        }
        GGumpItem* item = virtue ? new VirtueGumpItem() : new GGumpItem(kItemPicture);
        item->x = LeadingInt(words[0]);
        item->y = LeadingInt(words[1]);
        item->art1 = LeadingInt(words[2]);
        item->hue = hue;
        item->owner = &gump;
        ArtSize(*item, item->art1);
        Place(item);
    }
    void HuedPic(std::string_view args, int32_t kind) {
        // The numbers are taken by position, so the order of the Next calls is the command's
        // argument order and must not be changed.
        NumberReader n(args);
        auto* item = new GGumpItem(kind);
        item->x = n.Next();
        item->y = n.Next();
        item->art1 = n.Next();
        item->hue = n.Next();
        item->owner = &gump;
        ArtSize(*item, item->art1);
        Place(item);
    }
    void TilePic(std::string_view args) {
        // x, y, then one word of at most 63 characters: the graphic, and a hue after a comma.
        NumberReader n(args);
        const int32_t x = n.Next();
        const int32_t y = n.Next();
        const std::vector<std::string_view> words = Words(args);
        std::string_view word = words.size() >= 3 ? words[2] : std::string_view();
        word = word.substr(0, std::min(word.size(), kTileWordCharacters));
        int32_t graphic = LeadingInt(word);
        int32_t hue = 0;
        const size_t comma = word.find(',');
        // "3821,33" means graphic 3821 with hue 33; the number before the comma was read above
        // because LeadingInt stops at the comma.
        if (comma != std::string_view::npos) hue = LeadingInt(word.substr(comma + 1));
        bool aliased = false;
        // The hue of an alias is looked up by the number the server sent, so that number is kept
        // before the graphic is replaced.
        const int32_t original = graphic;
        graphic = AliasTileGraphic(graphic, &aliased);
        // A hue given by the server wins over the alias's hue.
        if (hue == 0 && aliased) hue = AliasTileHue(original);
        auto* item = new GGumpItemTilePic(kItemTilePicture, noInputForTiles);
        item->x = x;
        item->y = y;
        item->art1 = graphic;
        item->hue = hue;
        TileSize(*item, graphic);
        Place(item);
    }
    void TilePicHue(std::string_view args) {
        NumberReader n(args);
        const int32_t x = n.Next();
        const int32_t y = n.Next();
        const int32_t graphic = AliasTileGraphic(n.Next(), nullptr);
        const int32_t hue = n.Next();
        // Only a positive hue selects the hued kind. Unlike "tilepic", this command gives an
        // aliased graphic no hue of its own.
        auto* item = new GGumpItemTilePic(hue > 0 ? kItemHuedTilePicture : kItemTilePicture, noInputForTiles);
        item->x = x;
        item->y = y;
        item->art1 = graphic;
        item->hue = hue;
        TileSize(*item, graphic);
        Place(item);
    }
    void TilePicAsGumpPic(std::string_view args) {
        NumberReader n(args);
        const int32_t x = n.Next();
        const int32_t y = n.Next();
        const int32_t graphic = AliasTileGraphic(n.Next(), nullptr);
        int32_t hue = n.Next();
        const int32_t family = n.Next();
        const int32_t gender = n.Next();
        // A sent hue is lowered by one, so 34 becomes 33, while 0 stays 0.
        if (hue != 0) hue -= 1;
        int32_t body = gender;
        // Family 1 with gender 1 gives body 401, and family 3 with gender 0 gives 666. For a
        // family outside 1 to 3 the gender number itself is used as the body.
        if (family >= 1 && family <= 3) body = kFamilyBodies[family - 1] + (gender != 0 ? 1 : 0);
        const uint32_t tile = static_cast<uint32_t>(graphic) & 0xFFFF;
        int32_t animation = GetStaticTileRecord(tile).animation;
        // The tile's own animation is the default; a body with the flag, or an item with a variant
        // for this body, takes the variant's animation instead.
        if (GetMobileTypeTable().HasFlag10000(body) ||
            GetAnimationManager().ItemHasBodyVariant(tile, static_cast<uint32_t>(body)) != 0)
            animation = static_cast<int32_t>(GetAnimationManager().GetItemBodyVariant(tile, static_cast<uint32_t>(body)));
        const bool partial = (GetItemTileDataFlags(tile) & kTileFlagPartialHue) != 0;
        auto* item = new GGumpItem(partial ? kItemPartialHuePicture : kItemPicture);
        item->x = x;
        item->y = y;
        // The picture comes from the body and animation together, not from the tile's art, and the
        // size below is measured on that picture.
        item->art1 = GetEquipConvGump(body, animation);
        item->hue = hue;
        item->owner = &gump;
        ArtSize(*item, item->art1);
        Place(item);
    }
    void Text(std::string_view args, int32_t kind) {
        NumberReader n(args);
        auto* item = new GGumpItem(kind);
        item->x = n.Next();
        item->y = n.Next();
        // The two keywords order their numbers differently: "text" has x, y, art1 and the line,
        // and its size is measured; "croppedtext" has x, y, width, height, art1 and the line.
        if (kind == kItemText) {
            item->art1 = n.Next();
            item->text = Line(n.Next());
            int w = 0;
            int h = 0;
            int top = 0;
            MeasureUnicodeText(item->text.c_str(), &w, &h, &top);
            item->width = w + 2;
            item->height = h + 2;
        } else {
            item->width = n.Next() + 2;
            item->height = n.Next() + 2;
            item->art1 = n.Next();
            item->text = Line(n.Next());
        }
        Place(item);
    }
    void TextEntry(std::string_view args, bool limited) {
        NumberReader n(args);
        auto* item = new GGumpItem(kItemTextEntry);
        item->x = n.Next();
        item->y = n.Next();
        item->width = n.Next() + 2;
        item->height = n.Next() + 2;
        item->art1 = n.Next();
        item->id = n.Next();
        item->text = Line(n.Next());
        // A negative limit allows nothing.
        item->value = limited ? std::max(n.Next(), 0) : kDefaultEntryLimit;
        // A dropped element is already deleted, so it must reach neither the entry chain nor the
        // focus.
        if (!Place(item)) return;
        if (previousEntry != nullptr) previousEntry->nextEntry = item;
        if (firstEntry == nullptr) firstEntry = item;
        previousEntry = item;
        // The first entry placed gets the focus, during the parse and so before the gump is drawn
        // or attached. The gump that had the focus commits first, as SetFocusGump then replaces
        // it.
        if (gump.focusedEntry == nullptr) {
            CommitFocusGump();
            SetFocusGump(&gump);
            item->state = 1;
            gump.focusedEntry = item;
        }
    }
    void Switch(std::string_view args, int32_t kind) {
        NumberReader n(args);
        auto* item = new GGumpItem(kind);
        item->x = n.Next();
        item->y = n.Next();
        item->art1 = n.Next();
        item->art2 = n.Next();
        // Both start with the sent number, the on or off choice at opening.
        item->value = item->state = n.Next();
        item->id = n.Next();
        item->owner = &gump;
        ArtSize(*item, item->art1);
        Place(item);
    }
    void Button(std::string_view args, bool withTile) {
        NumberReader n(args);
        auto* item = new GGumpItem(withTile ? kItemTileButton : kItemButton);
        item->x = n.Next();
        item->y = n.Next();
        item->art1 = n.Next();
        item->art2 = n.Next();
        const int32_t reply = n.Next();
        item->value = n.Next();
        item->id = n.Next();
        // Reply wins over page: numbers 1 and 2 for reply and page make a reply button, 0 and 2 a
        // page button. With both 0 the flags stay as constructed.
        if (reply != 0) {
            item->buttonFlags = kReplyButtonFlag;
        } else if (item->value != 0) {
            item->buttonFlags = kPageButtonFlag;
        }
        if (withTile) {
            // Here the field holds the tile's graphic, in "picinpic" the fifth number. The
            // button's size comes from art1, not from this tile.
            item->sourceYOrTile = AliasTileGraphic(n.Next(), nullptr);
            item->tileHue = n.Next();
            item->tileX = n.Next();
            item->tileY = n.Next();
        }
        item->owner = &gump;
        ArtSize(*item, item->art1);
        Place(item);
    }
    void Rect(std::string_view args, int32_t kind) {
        NumberReader n(args);
        auto* item = new GGumpItem(kind);
        item->x = n.Next();
        item->y = n.Next();
        // The place of the art number depends on the kind: "resizepic" has it before width and
        // height, "gumppictiled" after them, and "checkertrans" has none.
        if (kind == kItemFramedPanel) item->art1 = n.Next();
        item->width = n.Next();
        item->height = n.Next();
        if (kind == kItemTiledPicture) item->art1 = n.Next();
        item->owner = &gump;
        Place(item);
    }
    void PicInPic(std::string_view args) {
        NumberReader n(args);
        auto* item = new GGumpItem(kItemPartPicture);
        item->x = n.Next();
        item->y = n.Next();
        item->art1 = n.Next();
        item->value = n.Next();
        item->sourceYOrTile = n.Next();
        // Width and height come from the command, not from the art, since only a part of the
        // picture is shown.
        item->width = n.Next();
        item->height = n.Next();
        item->owner = &gump;
        Place(item);
    }
    /// "htmlgump" (text from a line), "xmfhtmlgump" (a localised number) and "xmfhtmlgumpcolor".
    void Html(std::string_view args, bool localised, bool coloured) {
        NumberReader n(args);
        // Read into locals one by one, because C++ does not fix the order in which the arguments
        // of a call are evaluated; Next calls inside the constructor call could swap the numbers.
        const int32_t x = n.Next();
        const int32_t y = n.Next();
        const int32_t w = n.Next();
        const int32_t h = n.Next();
        const int32_t source = n.Next();
        const bool background = n.Next() != 0;
        const bool scrollbar = n.Next() != 0;
        const int32_t colour = coloured ? n.Next() : 0;
        // The same number is a line index or, when localised, a text number; in the second case
        // this text is replaced.
        std::u16string text = Line(source);
        if (localised) {
            text = Localised(static_cast<uint32_t>(source));
            if (capitaliseWords) text = Capitalised(text);
        }
        Place(new GGumpHTMLItem(gump, x, y, w, h, text, background, scrollbar, colour));
    }
    /// False when the command stops the parse.
    bool HtmlWithArguments(std::string_view args) {
        const std::vector<std::string_view> words = Words(args);
        if (words.size() < 8) {
            // Every server gump that holds the command says it again: a few lines a second.
            static LogLineLimit shortCommands("server gump commands with too few properties");
            if (shortCommands.Allow())
                LogError(
                    "GenericGump::Create - xmfhtmltok  properties.size() < 8 (Verify using Rect instead of "
                    "Coords).");
            // Ends the parse: elements placed so far stay, and the commands after this one are not
            // run.
            return false;
        }
        int32_t v[8];
        // Order is x, y, width, height, background, scrollbar, colour, text number. The text
        // number comes last here, while "xmfhtmlgump" has it fifth.
        for (int i = 0; i < 8; ++i) v[i] = LeadingInt(words[static_cast<size_t>(i)]);
        std::u16string text = LocalisedWithArguments(static_cast<uint32_t>(v[7]), GumpArgumentText(args));
        if (capitaliseWords) text = Capitalised(text);
        Place(new GGumpHTMLItem(gump, v[0], v[1], v[2], v[3], text, v[4] != 0, v[5] != 0, v[6]));
        return true;
    }
    void Tooltip(std::string_view args) {
        GGumpItem* item = gump.lastElement;
        if (item == nullptr) return;
        int32_t number = LeadingInt(args);
        const std::u16string arguments = GumpArgumentText(args);
        // "1076226 @1015313@" shows text 1015313. The argument text passed on still starts with
        // that number, as nothing is removed from it.
        if (number == kArgumentTooltipNumber && !arguments.empty()) {
            const size_t tab = arguments.find(u'\t');
            std::string first;
            // NumberReader works on plain char, so units beyond ASCII become "?", which ends the
            // number instead of being cut down to some digit.
            for (char16_t c : arguments.substr(0, tab)) first.push_back(c < 128 ? static_cast<char>(c) : '?');
            number = LeadingInt(first);
        }
        // Several tooltips on one element are joined by line breaks. Testing the size first also
        // saves the lookup once the text is full; the last piece may be cut in its middle.
        if (item->tooltipText.size() < kTooltipUnits) {
            if (!item->tooltipText.empty()) item->tooltipText += u"<BR>";
            item->tooltipText += LocalisedWithArguments(static_cast<uint32_t>(number), arguments);
            if (item->tooltipText.size() > kTooltipUnits) item->tooltipText.resize(kTooltipUnits);
        }
        // The last tooltip's number is kept, even when its text no longer fitted.
        item->tooltipNumber = number;
    }
    void ItemProperty(std::string_view args) {
        GGumpItem* item = gump.lastElement;
        if (item == nullptr) return;
        // Serials above 2,147,483,647 survive the signed reader, since the low 32 bits are kept
        // and the cast restores them.
        item->propertySerial = static_cast<uint32_t>(LeadingInt(args));
        // Asks only for a list not yet held, so a layout naming known items queues no request.
        if (!HasPropertyList(item->propertySerial)) QueuePropertyListRequest(item->propertySerial);
    }

    /// One command; false when it stops the parse.
    bool Run(const std::string& keyword, std::string_view args);
};

/// A keyword of the layout language and its handler.
struct LayoutKeyword {
    // Must be in lower case, because ParseLayout folds the keyword before the comparison.
    const char* word;
    // A plain function pointer, so the handlers cannot capture; what they need goes through the
    // parser.
    void (*run)(Parser& p, std::string_view args);
};

// The 33 keywords; a word not listed is skipped.
constexpr LayoutKeyword kLayoutKeywords[] = {
    {"page",
     [](Parser& p, std::string_view args) {
         // A new page also leaves the current group, so its first elements go to the top level
         // until a "group" command follows.
         p.page = LeadingInt(args);
         p.group = 0;
     }},
    {"nodispose", [](Parser& p, std::string_view) { p.gump.disposable = 0; }},
    {"nomove", [](Parser& p, std::string_view) { p.gump.movable = 0; }},
    {"noclose", [](Parser& p, std::string_view) { p.gump.closable = 0; }},
    {"group", [](Parser& p, std::string_view args) { p.Group(args); }},
    {"endgroup", [](Parser& p, std::string_view) { p.group = 0; }},
    {"gumppic", [](Parser& p, std::string_view args) { p.GumpPic(args); }},
    {"gumppicphued", [](Parser& p, std::string_view args) { p.HuedPic(args, kItemPartialHuePicture); }},
    {"gumppichued", [](Parser& p, std::string_view args) { p.HuedPic(args, kItemPicture); }},
    {"tilepic", [](Parser& p, std::string_view args) { p.TilePic(args); }},
    {"tilepichue", [](Parser& p, std::string_view args) { p.TilePicHue(args); }},
    {"tilepicasgumppic", [](Parser& p, std::string_view args) { p.TilePicAsGumpPic(args); }},
    {"text", [](Parser& p, std::string_view args) { p.Text(args, kItemText); }},
    {"croppedtext", [](Parser& p, std::string_view args) { p.Text(args, kItemCroppedText); }},
    {"textentry", [](Parser& p, std::string_view args) { p.TextEntry(args, false); }},
    {"textentrylimited", [](Parser& p, std::string_view args) { p.TextEntry(args, true); }},
    {"radio", [](Parser& p, std::string_view args) { p.Switch(args, kItemRadio); }},
    {"button", [](Parser& p, std::string_view args) { p.Button(args, false); }},
    {"buttontileart", [](Parser& p, std::string_view args) { p.Button(args, true); }},
    {"checkbox", [](Parser& p, std::string_view args) { p.Switch(args, kItemCheckBox); }},
    {"resizepic", [](Parser& p, std::string_view args) { p.Rect(args, kItemFramedPanel); }},
    {"picinpic", [](Parser& p, std::string_view args) { p.PicInPic(args); }},
    {"htmlgump", [](Parser& p, std::string_view args) { p.Html(args, false, false); }},
    {"xmfhtmlgump", [](Parser& p, std::string_view args) { p.Html(args, true, false); }},
    {"xmfhtmlgumpcolor", [](Parser& p, std::string_view args) { p.Html(args, true, true); }},
    {"xmfhtmltok", [](Parser& p, std::string_view args) { p.stopped = !p.HtmlWithArguments(args); }},
    {"checkertrans", [](Parser& p, std::string_view args) { p.Rect(args, kItemCheckerTrans); }},
    {"gumppictiled", [](Parser& p, std::string_view args) { p.Rect(args, kItemTiledPicture); }},
    {"tooltip", [](Parser& p, std::string_view args) { p.Tooltip(args); }},
    {"itemproperty", [](Parser& p, std::string_view args) { p.ItemProperty(args); }},
    {"mastergump",
     [](Parser& p, std::string_view args) {
         // Reads gumpId during the parse, so the id must be set before ParseLayout runs.
         SetMasterGump(p.gump.gumpId, static_cast<uint32_t>(LeadingInt(args)));
     }},
    {"echandleinput", [](Parser& p, std::string_view) { p.noInputForTiles = !p.noInputForTiles; }},
    {"toggleupperwordcase", [](Parser& p, std::string_view) { p.capitaliseWords = !p.capitaliseWords; }},
};

bool Parser::Run(const std::string& keyword, std::string_view args) {
    for (const LayoutKeyword& entry : kLayoutKeywords) {
        if (keyword != entry.word) continue;
        entry.run(*this, args);
        break;
    }
    // An unknown or empty keyword falls through the loop and lets the parse go on; only a handler
    // that set stopped ends it.
    return !stopped;
}

}  // namespace

std::u16string GumpArgumentText(std::string_view arguments) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // For "1060658 @gold@50" the pieces are the number, "gold" and "50", and the result is "gold",
    // tab, "50", tab. Since empty pieces are dropped before the first is left out, arguments
    // starting with "@" lose their first real piece.
    while (start <= arguments.size()) {
        const size_t end = std::min(arguments.find('@', start), arguments.size());
        if (end > start) pieces.push_back(arguments.substr(start, end - start));
        start = end + 1;
    }
    std::u16string text;
    for (size_t i = 1; i < pieces.size(); ++i) {
        text += Widen(pieces[i]);
        text += u'\t';
    }
    if (!arguments.empty() && arguments.back() == '@') text += u'\t';
    return text;
}

void GenericGump::Create(const char* layout, const char16_t* const* lines, int32_t lineCount) {
    // Must come first, as the drawing needs the finished tree. ParseLayout also sets the initial
    // position, which would overwrite a remembered one.
    ParseLayout(layout, lines, lineCount);
    // 5. The remembered position, the first drawing, and the top of the gump list.
    int32_t rememberedX = -1;
    int32_t rememberedY = -1;
    // A remembered x of -1 counts as no position. Otherwise it replaces the server's position,
    // including the one to restore to.
    if (LookupGumpPosition(gumpId, &rememberedX, &rememberedY) && rememberedX != -1) {
        x = restoreX = rememberedX;
        y = restoreY = rememberedY;
    }
    // Gives the gump a valid one-pixel surface, with size fields to match, before Redraw builds
    // the real one.
    Surface().Resize(1, 1, 0);
    width = height = stride = 1;
    Redraw();
    // Last, so that the gump list only receives a gump that is parsed, placed and drawn.
    Attach(this, nullptr);
}

void GenericGump::ParseLayout(const char* layout, const char16_t* const* lines, int32_t lineCount) {
    // 1. Position and kind; the parser's state starts empty.
    x = restoreX = initialX;
    y = restoreY = initialY;
    kindName = "generic gump";
    // A negative count becomes 0, and then no line index is valid.
    Parser parser(*this, lines, std::max(lineCount, 0));
    const std::string_view text = layout != nullptr ? std::string_view(layout) : std::string_view();

    // 2-4. Each "{...}" is one command: the keyword (A-Z folded) up to the first blank, the arguments after it.
    size_t pos = 0;
    // Reused for each command; the arguments given to a handler are a view into it and end with
    // the next command, so handlers must copy what they keep.
    std::string command;
    while (pos < text.size()) {
        const size_t open = text.find('{', pos);
        if (open == std::string_view::npos) break;
        pos = open + 1;
        while (pos < text.size() && IsSpace(text[pos])) ++pos;
        // Without a closing brace the command reaches to the end of the layout. A "{" inside a
        // command is ordinary text.
        const size_t close = std::min(text.find('}', pos), text.size());
        command.assign(text.substr(pos, std::min(close - pos, kCommandCharacters)));
        // Goes on behind the brace even when the command was cut, so the dropped rest is not read
        // as further commands.
        pos = close < text.size() ? close + 1 : close;
        while (!command.empty() && IsSpace(command.back())) command.pop_back();
        size_t start = 0;
        while (start < command.size() && command[start] == ' ') ++start;
        // Only a blank ends the keyword: with a tab after "page" the tab and the number become
        // part of the word, which is then not listed and is skipped.
        const size_t blank = std::min(command.find(' ', start), command.size());
        std::string keyword = command.substr(start, blank - start);
        for (char& c : keyword)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        const std::string_view args =
            blank < command.size() ? std::string_view(command).substr(blank + 1) : std::string_view();
        if (!parser.Run(keyword, args)) break;
    }

    // 5 (first part). Two or more entries close their tab ring.
    if (parser.firstEntry != nullptr && parser.previousEntry != parser.firstEntry)
        parser.previousEntry->nextEntry = parser.firstEntry;
}
