// GenericGump: the window a server describes with a layout text and text lines - the parser, the element
// tree's drawing into one surface, pointer and key input, and the reply it sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "gumps/gump.h"
#include "server_windows/gump_items.h"

class OutPacket;

// The gump is made by the server gump packets' handlers (through `OpenGenericGump`): the constructor parses
// the layout, draws the gump and attaches it at the top of the gump list itself. The caller keeps the
// layout and lines; the elements copy what they use. Everything the server sends is untrusted: numbers
// are read with defined values for what is missing, text indexes are checked, sizes are capped, and no
// walk over the element tree is worse than near-linear, so that no layout can take long. Main thread only.
class GenericGump : public CGump {
public:
    /// For derived windows that build their elements themselves: serial 0, not movable, not closable, not
    /// disposable, page 1; not attached.
    GenericGump();
    /// Parses the layout with the lines and attaches the finished gump at the top of the list.
    GenericGump(int32_t gx, int32_t gy, const char* layout, const char16_t* const* lines, int32_t lineCount,
                uint32_t serial, uint32_t gumpId);
    ~GenericGump() override;

    /// The five steps: position and kind, the commands, the tab ring, the remembered position, the
    /// surface, the drawing and the attaching.
    void Create(const char* layout, const char16_t* const* lines, int32_t lineCount);
    /// Steps 1 to 4 and the tab ring: the element tree from the layout, not yet drawn or attached.
    void ParseLayout(const char* layout, const char16_t* const* lines, int32_t lineCount);
    /// Rebuilds the surface from the active elements.
    void Redraw();
    /// Sends the reply with a button id (nothing for serial 0 or without a connection).
    void SendReply(int32_t buttonId);

    // ---- CGump operations ----
    CGump* ChildAt(int px, int py, const CGump* excluded) override;
    bool HitTest(int px, int py) override;
    void OnLeftDown(int px, int py) override;
    void OnLeftUp(int px, int py) override;
    void OnRightUp(int px, int py) override;
    void OnMouseMove(int px, int py) override;
    void OnMouseOver(int px, int py) override;
    void OnKey(uint32_t code) override;
    CWideString GetTooltipText(int px, int py) override;
    bool IsGenericGump() const override { return true; }
    bool CloseWithAll() const override { return disposable != 0; }
    /// The focus commit: the focused entry loses its focus mark.
    void CommitFocus();

    /// Appends an element at the end of the top-level list.
    void AppendTopLevel(GGumpItem* item);
    /// The surface the elements draw onto (slot 0), made on first use.
    GumpSurface& Surface();
    /// Asks for destruction once the running element pass returns (a reply button's release).
    void RequestDestroy() { destroyRequested_ = true; }
    /// The most pixels the gump's surface and HTML views can hold: the surface as large as every element
    /// of every page reaches (within the cap), and the views' pixels.
    int64_t PixelsAtMost() const;

    // ---- Fields ----
    int32_t currentPage = 1;
    int32_t mouseDown = 0;
    int32_t initialX = 0;
    int32_t initialY = 0;
    int32_t movable = 0;
    int32_t disposable = 0;
    int32_t closable = 0;
    uint32_t serial = 0;
    uint32_t gumpId = 0;
    GGumpItem* elements = nullptr;
    GGumpItem* lastElement = nullptr;
    GGumpItem* pressedElement = nullptr;
    GGumpItem* focusedEntry = nullptr;
    /// Pixels held by the surfaces of the HTML views (they share a budget).
    int64_t htmlPixels = 0;

    /// The largest surface side: server sizes beyond it are cut.
    static constexpr int32_t kMaxSurfaceSide = 4096;
    /// The pixels all open server gumps may hold together (each counted at `PixelsAtMost`), 64 MB of
    /// surfaces: two gumps as large as the caps allow, or hundreds of ordinary ones.
    static constexpr int64_t kPixelBudget = int64_t{32} << 20;
    /// The most server gumps open at once, however small: a server that repeats a gump stacks copies (only
    /// a few ids replace their open gump), and each copy holds its elements and surface.
    static constexpr int32_t kMostOpen = 128;
    /// The gump id whose reply buttons leave it open.
    static constexpr uint32_t kStayOpenGumpId = 9232;

private:
    friend CGump* OpenGenericGump(int32_t, int32_t, const std::string&, const std::vector<std::u16string>&, uint32_t,
                                  uint32_t);
    /// What this gump counts against the budget while it is open.
    int64_t budgetedPixels_ = 0;
    /// Counted among the open server gumps (`kMostOpen`).
    bool inBudget_ = false;
    bool destroyRequested_ = false;
    GGumpItem* lastTopLevel_ = nullptr;
    uint32_t topLevelCount_ = 0;
};

/// The packet side's entry: a new server gump (it attaches itself). A gump that would take the open server
/// gumps past `GenericGump::kPixelBudget`, or past `GenericGump::kMostOpen` of them, is closed again at once
/// with an error line, and the result is null.
CGump* OpenGenericGump(int32_t x, int32_t y, const std::string& layout, const std::vector<std::u16string>& lines,
                       uint32_t serial, uint32_t gumpId);
/// True when an open server gump may close for its replacement: it is not being dragged (movable, left
/// button down, no element holding the press).
bool GenericGumpMayClose(CGump* gump);

/// Builds the reply of a gump into a packet: false (and nothing built) when it would pass 65,535 bytes.
bool BuildGumpReply(const GenericGump& gump, int32_t buttonId, OutPacket& packet);
/// The number of bytes the reply of a gump needs.
uint64_t GumpReplySize(const GenericGump& gump);

/// The argument text of "@" arguments: the argument text is split at every "@", empty pieces are dropped,
/// the first piece (the numbers) is left out, and each other piece is followed by a tab; a text ending in
/// "@" adds one empty argument.
std::u16string GumpArgumentText(std::string_view arguments);

/// Forgets the last pointer position the server gumps handled (one for all of them). Serves tests.
void ResetServerGumpHoverPosition();

// What the gump framework asks of server gumps (a gump that is none answers 0, false or nothing).
/// The gump id of a server gump.
uint32_t ServerGumpIdOf(CGump* gump);
/// The closable flag of a server gump.
bool IsServerGumpClosable(CGump* gump);
/// A server gump's reply with a button (`GenericGump::SendReply`).
void SendServerGumpReply(CGump* gump, int32_t button);
/// A server gump that loses the focus commits its text entries (`GenericGump::CommitFocus`).
void CommitServerGumpFocus(CGump* gump);
