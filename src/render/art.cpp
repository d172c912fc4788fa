// Item-art records and their drawers, animation frames and theirs, and the shared draw target.
#include "render/art.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "assets/legacy/animation_manager.h"
#include "assets/legacy/data_file_table.h"
#include "assets/legacy/data_files.h"
#include "render/draw_batch_internal.h"
#include "render/frame_drawing.h"
#include "render/hues/hues.h"
#include "render/land.h"
#include "render/rle_runs_internal.h"
#include "render/shade_table.h"
#include "render/span_kernels.h"

namespace {

using RenderInternal::ForEachRleRun;
using RenderInternal::IsGrey;
using RenderInternal::RleRun;

constexpr size_t kArtHeaderSize = 8;
constexpr int kDefaultArtSide = 44;

uint16_t* g_targetBits = nullptr;
int g_targetPitch = 0;

/// What `GetArtImage` said of a record it handed out: its length, and the art id whose kept record it is
/// (-1 for ids that are not kept).
struct HandedRecord {
    size_t size = 0;
    int artId = -1;
};

/// The records `GetArtImage` handed out, by address.
std::unordered_map<const uint8_t*, HandedRecord>& RecordLengths() {
    static std::unordered_map<const uint8_t*, HandedRecord> lengths;
    return lengths;
}

/// The record `GetArtImage` answered last: a caller builds its `ArtImage` right after asking, and this
/// answers that without a search of the lengths.
struct LastArtRecord {
    const uint8_t* data = nullptr;
    HandedRecord record;
};
LastArtRecord g_lastArt;

void RememberLength(const uint8_t* record, size_t length, int artId) {
    RecordLengths()[record] = {length, artId};
    g_lastArt = {record, {length, artId}};
}

void ForgetLength(const uint8_t* record) {
    RecordLengths().erase(record);
    if (g_lastArt.data == record) g_lastArt = {};
}

HandedRecord FindHandedRecord(const uint8_t* record) {
    if (record == nullptr) return {};
    if (record == g_lastArt.data) return g_lastArt.record;
    const auto& lengths = RecordLengths();
    const auto found = lengths.find(record);
    return found == lengths.end() ? HandedRecord{} : found->second;
}

/// Land ids and item ids together: 0x4000 + 0x10000.
constexpr int kArtIdCount = 0x14000;

/// A record's runs as the row walks meet them, decoded once: the walk over a record reads each run's head
/// only after the run before it, a chain of dependent reads per row that cost about half of a world pass.
/// Runs are kept as the walk would find them, cut at the image's width, which no clip passes: a run that
/// starts at or past it is dropped, and so is every run after it in its row.
struct DecodedRun {
    uint16_t start;   ///< the run's first column
    uint16_t count;   ///< pixels, at least one
    uint32_t offset;  ///< byte offset of the run's first pixel in the record, with `kOpaqueRun`
};
/// Marks a run none of whose pixels is 0 (records are far shorter than 2 GB, so the offset's top bit is free).
constexpr uint32_t kOpaqueRun = 0x80000000u;
struct PhaseShape;
// Held draws (see below) are left out by bands of four target rows, and what covers them is known by cells of
// two target columns across a band.
constexpr int kColumnShift = 1;
constexpr int kBandShift = 2;
constexpr int kCellWidth = 1 << kColumnShift;
constexpr int kBandHeight = 1 << kBandShift;
/// Placement phases of an image on the cells: its corner's column modulo the cell width and its row modulo
/// the band height.
constexpr int kPhaseCount = kCellWidth * kBandHeight;
struct DecodedRuns {
    std::vector<uint32_t> rowFirst;  ///< row r's runs are [rowFirst[r], rowFirst[r + 1])
    std::vector<DecodedRun> runs;
    /// The record's shape at each placement phase, made when first needed (see `PhaseShape`).
    mutable std::array<std::unique_ptr<PhaseShape>, kPhaseCount> shapes;
    ~DecodedRuns();
};

/// An art record as `GetArtImage` last found it. Every object drawn asks for its record, and fetching it
/// from the package (and copying a record stored at an odd address, which the row walks cannot read as
/// 16-bit words) cost a tenth of a world pass; so the answer is kept per id while the data files' record
/// generation stays, which changes whenever a record may have changed (patch, remap, release).
struct KeptArtRecord {
    const uint8_t* data = nullptr;  ///< null: no record
    size_t size = 0;
    uint32_t generation = 0;
    bool known = false;
    std::unique_ptr<DecodedRuns> runs;  ///< made when the record is first drawn; dropped with the record
};

/// The kept records by art id, made on first use, and the aligned copies of the records stored at odd
/// addresses, by art id.
std::vector<KeptArtRecord>& KeptArtRecords() {
    static std::vector<KeptArtRecord> kept(kArtIdCount);
    return kept;
}
std::unordered_map<int, std::vector<uint16_t>>& AlignedArtCopies() {
    static std::unordered_map<int, std::vector<uint16_t>> copies;
    return copies;
}

/// Record `artId` of the art file as the animation manager reads it: land art below 0x4000, item art from
/// there on. Null, with `length` 0, when it is absent or empty.
const uint8_t* ReadArtRecord(int artId, size_t& length) {
    CAnimationManager& manager = GetAnimationManager();
    const ImageRecordView* view = artId < kItemArtIdBase ? manager.GetLandArt(artId) : manager.GetItemArt(artId);
    length = view != nullptr && view->record != nullptr ? view->length : 0;
    return length > 0 ? view->record : nullptr;
}

/// Reads record `artId` into `kept`; a record at an odd address is answered by an aligned copy, which
/// replaces the id's previous copy.
void FetchArtRecord(int artId, KeptArtRecord& kept) {
    // Held draws may point at the record's decoded runs, which go with it.
    RenderInternal::DrawHeldDraws();
    kept.data = nullptr;
    kept.size = 0;
    kept.runs.reset();
    size_t length = 0;
    const uint8_t* record = ReadArtRecord(artId, length);
    auto& copies = AlignedArtCopies();
    if (const auto old = copies.find(artId); old != copies.end()) {
        // Its address may be handed out again by the allocator: it must not keep a length.
        ForgetLength(reinterpret_cast<const uint8_t*>(old->second.data()));
        copies.erase(old);
    }
    if (record == nullptr) return;
    if ((reinterpret_cast<uintptr_t>(record) & 1) != 0) {
        std::vector<uint16_t>& copy = copies[artId];
        copy.resize((length + 1) / 2);
        std::memcpy(copy.data(), record, length);
        record = reinterpret_cast<const uint8_t*>(copy.data());
    }
    kept.data = record;
    kept.size = length;
}

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

inline uint16_t* TargetAt(int64_t x, int64_t y) {
    return g_targetBits + static_cast<ptrdiff_t>(y * g_targetPitch + x);
}

/// Reads an art record's rows without leaving the record. Pixels come out as 16-bit words; a record at an
/// odd address is copied once into an aligned buffer first.
class ArtReader {
public:
    explicit ArtReader(const ArtImage& image) {
        if (!image.IsValid()) return;
        const uint8_t* bytes = image.data;
        if ((reinterpret_cast<uintptr_t>(bytes) & 1) != 0) {
            static std::vector<uint16_t> aligned;
            aligned.resize((image.size + 1) / 2);
            std::memcpy(aligned.data(), bytes, image.size);
            bytes = reinterpret_cast<const uint8_t*>(aligned.data());
        }
        data_ = bytes;
        size_ = image.size;
        width_ = ReadU16(data_ + 4);
        height_ = ReadU16(data_ + 6);
        // Rows whose start entry lies past the record's end do not exist.
        const size_t tableRows = (size_ - kArtHeaderSize) / 2;
        rows_ = static_cast<int>(std::min<size_t>(height_, tableRows));
        runBase_ = kArtHeaderSize + 2 * static_cast<size_t>(height_);
    }

    /// Runs are walked as the record holds them, and may reach past the image's width.
    static constexpr bool kRunsInsideWidth = false;

    bool IsValid() const { return data_ != nullptr; }
    const uint8_t* Data() const { return data_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int Rows() const { return rows_; }

    /// Walks row `row`: calls visit(column, pixels, count, opaque) for each run until the row's end marker, a
    /// run that would reach past the record, or the record's end. Opaque (no pixel is 0) is not looked for
    /// here: always false.
    template <typename Visit>
    void ForEachRun(int row, Visit&& visit) const {
        if (row >= 0 && row < rows_) ForEachRunOfRowInRange(row, visit);
    }
    /// `ForEachRun` for a row known to lie in [0, Rows()).
    template <typename Visit>
    void ForEachRunOfRowInRange(int row, Visit&& visit) const {
        // Kept in locals: the visitor's pixel stores could otherwise be taken to change the members.
        const uint8_t* const data = data_;
        const size_t size = size_;
        // Offsets stay far inside size_t: a row starts at most 2 x 65535 bytes past the row table, and every
        // step below ends at or before the record's end, so the sums cannot wrap.
        size_t pos = runBase_ + 2 * static_cast<size_t>(ReadU16(data + kArtHeaderSize + 2 * static_cast<size_t>(row)));
        int64_t column = 0;
        while (pos + 4 <= size) {
            // One read for both words of the run's head: the skip, then the count.
            const uint32_t head = ReadU32(data + pos);
            const size_t count = head >> 16;
            const size_t next = pos + 4 + 2 * count;
            if (count == 0 || next > size) return;
            column += head & 0xFFFF;
            visit(column, reinterpret_cast<const uint16_t*>(data + pos + 4), static_cast<int>(count), false);
            column += static_cast<int64_t>(count);
            pos = next;
        }
    }

private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t runBase_ = 0;
    int width_ = 0;
    int height_ = 0;
    int rows_ = 0;
};

/// Decodes every row of a record (see `DecodedRuns`).
std::unique_ptr<DecodedRuns> DecodeRuns(const ArtReader& art) {
    auto decoded = std::make_unique<DecodedRuns>();
    const int rows = art.Rows();
    const int64_t width = art.Width();
    decoded->rowFirst.reserve(static_cast<size_t>(rows) + 1);
    for (int row = 0; row < rows; ++row) {
        decoded->rowFirst.push_back(static_cast<uint32_t>(decoded->runs.size()));
        art.ForEachRunOfRowInRange(row, [&](int64_t start, const uint16_t* pixels, int count, bool) {
            // Columns only grow along a row, so a run at or past the width is followed by no drawable one.
            if (start >= width) return;
            const auto offset = static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(pixels) - art.Data());
            const int64_t inside = std::min<int64_t>(count, width - start);
            const bool opaque = std::find(pixels, pixels + inside, uint16_t{0}) == pixels + inside;
            decoded->runs.push_back(
                {static_cast<uint16_t>(start), static_cast<uint16_t>(inside), offset | (opaque ? kOpaqueRun : 0)});
        });
    }
    decoded->rowFirst.push_back(static_cast<uint32_t>(decoded->runs.size()));
    return decoded;
}

/// The decoded runs of an image that is the kept record of its art id in the current record generation,
/// decoded on first use; null for any other image, which is walked from its bytes.
const DecodedRuns* DecodedRunsOf(const ArtImage& image) {
    if (image.artId < 0 || image.artId >= kArtIdCount) return nullptr;
    KeptArtRecord& kept = KeptArtRecords()[static_cast<size_t>(image.artId)];
    if (!kept.known || kept.data != image.data || kept.size != image.size || kept.data == nullptr ||
        kept.generation != GetDataRecordGeneration() || (reinterpret_cast<uintptr_t>(kept.data) & 1) != 0)
        return nullptr;
    if (kept.runs == nullptr) kept.runs = DecodeRuns(ArtReader(image));
    return kept.runs.get();
}

/// A record's rows through its decoded runs, walked as `ArtReader` walks them.
class DecodedRows {
public:
    /// Every run lies inside the image's columns.
    static constexpr bool kRunsInsideWidth = true;

    DecodedRows(const DecodedRuns& runs, const uint8_t* data, int width)
        : rowFirst_(runs.rowFirst.data()), runs_(runs.runs.data()), data_(data), width_(width) {}

    int Width() const { return width_; }

    /// The runs of row `row`, which lies in [0, Rows()) of the record's reader.
    template <typename Visit>
    void ForEachRunOfRowInRange(int row, Visit&& visit) const {
        const DecodedRun* run = runs_ + rowFirst_[row];
        const DecodedRun* const end = runs_ + rowFirst_[row + 1];
        for (; run != end; ++run) {
            const DecodedRun r = *run;
            visit(int64_t{r.start}, reinterpret_cast<const uint16_t*>(data_ + (r.offset & ~kOpaqueRun)), int{r.count},
                  (r.offset & kOpaqueRun) != 0);
        }
    }

private:
    const uint32_t* rowFirst_;
    const DecodedRun* runs_;
    const uint8_t* data_;
    int width_;
};

/// The drawn area of an image at (x, y) under a clip, in image columns and rows [c0, c1) x [r0, r1).
struct VisibleArea {
    int64_t c0, c1, r0, r1;
    bool IsEmpty() const { return c0 >= c1 || r0 >= r1; }
};

VisibleArea VisibleAreaOf(const ArtReader& art, const ClipRect& clip, int x, int y) {
    return {
        std::max<int64_t>(int64_t{clip.left} - x, 0), std::min<int64_t>(int64_t{clip.right} - x, art.Width()),
        std::max<int64_t>(int64_t{clip.top} - y, 0), std::min<int64_t>(int64_t{clip.bottom} - y, art.Rows())};
}

/// The rows of an image cut to `area` through `run`, with `rowTarget` at image column 0 of the area's first
/// row. `run` is a span function, called once per run, or one of the span kernels' run loops.
template <typename Rows, typename Run>
inline void WalkRows(const Rows& reader, const VisibleArea& visible, uint16_t* rowTarget, Run run) {
    // The reader and the area are copied into locals: the run loop's pixel stores could otherwise be taken to
    // change them, and the walk would read them again for every row.
    const Rows art = reader;
    const VisibleArea area = visible;
    const ptrdiff_t pitch = g_targetPitch;
    // A run without transparent pixels goes to the run loop's opaque form where it has one.
    const auto draw = [&run](uint16_t* target, const uint16_t* pixels, int count, bool opaque) {
        if constexpr (requires { run.Opaque(target, pixels, count); }) {
            if (opaque) {
                run.Opaque(target, pixels, count);
                return;
            }
        }
        run(target, pixels, count);
    };
    if constexpr (Rows::kRunsInsideWidth) {
        // Most images lie inside the clip's columns whole: then every run is drawn as it stands.
        if (area.c0 == 0 && area.c1 == art.Width()) {
            for (int64_t row = area.r0; row < area.r1; ++row, rowTarget += pitch)
                art.ForEachRunOfRowInRange(static_cast<int>(row),
                                           [&](int64_t start, const uint16_t* pixels, int count, bool opaque) {
                                               draw(rowTarget + start, pixels, count, opaque);
                                           });
            return;
        }
    }
    for (int64_t row = area.r0; row < area.r1; ++row, rowTarget += pitch) {
        art.ForEachRunOfRowInRange(static_cast<int>(row), [&](int64_t start, const uint16_t* pixels, int count,
                                                              bool opaque) {
            // Most runs lie inside the clip whole.
            if (start >= area.c0 && start + count <= area.c1) {
                draw(rowTarget + start, pixels, count, opaque);
                return;
            }
            const int64_t first = std::max(start, area.c0);
            const int64_t end = std::min(start + count, area.c1);
            if (first < end) draw(rowTarget + first, pixels + (first - start), static_cast<int>(end - first), opaque);
        });
    }
}

// The walk with a kernel's run loop folded in: eight pixels at a time for the baseline, sixteen where the
// processor has AVX2.
template <template <typename> class Run, typename Rows>
[[gnu::flatten]] void WalkRowsBaseline(const Rows& art, const VisibleArea& area, uint16_t* rowTarget) {
    WalkRows(art, area, rowTarget, Run<SpanKernels::PixelVector>{});
}
#ifdef KZ_SPANS_AVX2_BUILD
template <template <typename> class Run, typename Rows>
[[gnu::flatten]] KZ_SPANS_AVX2 void WalkRowsAvx2(const Rows& art, const VisibleArea& area, uint16_t* rowTarget) {
    WalkRows(art, area, rowTarget, Run<SpanKernels::WidePixelVector>{});
}
// The hued walks look sixteen colours up with one permute where the processor has AVX-512.
template <template <typename> class Run, typename Rows>
[[gnu::flatten]] KZ_SPANS_AVX512 void WalkRowsAvx512(const Rows& art, const VisibleArea& area, uint16_t* rowTarget) {
    WalkRows(art, area, rowTarget, Run<SpanKernels::PermutedVectors>{});
}
#endif
template <template <typename> class Run, typename Rows>
void DrawRowsWith(const Rows& art, const VisibleArea& area, uint16_t* rowTarget) {
#ifdef KZ_SPANS_AVX2_BUILD
    if constexpr (SpanKernels::kHuedRun<Run>) {
        if (SpanKernels::g_avx512) {
            WalkRowsAvx512<Run>(art, area, rowTarget);
            return;
        }
    }
    if (SpanKernels::g_avx2) {
        WalkRowsAvx2<Run>(art, area, rowTarget);
        return;
    }
#endif
    WalkRowsBaseline<Run>(art, area, rowTarget);
}

/// The commonest spans get a walk with their run loop inlined; any other span is called once per run.
template <typename Rows>
void DrawRows(const Rows& art, SpanFunction span, const VisibleArea& area, uint16_t* rowTarget) {
    using namespace SpanKernels;
    if (span == CopySpanTransparent) {
        DrawRowsWith<TransparentCopyRun>(art, area, rowTarget);
    } else if (span == CopySpan) {
        DrawRowsWith<CopyRun>(art, area, rowTarget);
    } else if (span == HueSpan) {
        DrawRowsWith<HueRun>(art, area, rowTarget);
    } else if (span == PartialHueSpan) {
        DrawRowsWith<PartialHueRun>(art, area, rowTarget);
    } else if (span == HueTransparentSpan) {
        DrawRowsWith<HueTransparentRun>(art, area, rowTarget);
    } else if (span == Blend75TransparentSpan) {
        DrawRowsWith<Blend75TransparentRun>(art, area, rowTarget);
    } else if (span == Blend50TransparentSpan) {
        DrawRowsWith<Blend50TransparentRun>(art, area, rowTarget);
    } else if (span == Blend75Span) {
        DrawRowsWith<Blend75Run>(art, area, rowTarget);
    } else {
        WalkRows(art, area, rowTarget, span);
    }
}

// Held draws. Between `BeginDrawBatch` and `EndDrawBatch` the clipped drawer holds the draws of decoded
// records through the kernels above, and the land drawer its diamonds and textured triangles, instead of
// drawing them; they are drawn in order when the batch ends or before anything else touches the target.
// Held, a draw's bands (rows of the target, four at a time from a multiple of four) that later draws cover
// entirely are left out: a later draw that writes every pixel of a cell (two columns of a band) without
// reading the target decides those pixels whatever was drawn there before it. The world view is drawn many
// layers deep in busy places, and its lower layers are mostly covered. The cover is known per cell, from
// each record's shape at its placement phase, worked out once; a record wider than 64 cells is drawn whole
// and covers nothing, and so does a triangle.

/// Cells in a shape's mask.
constexpr int kShapeCells = 64;

/// The cells [first, end) of a mask, both within [0, 64].
inline uint64_t CellRange(int64_t first, int64_t end) {
    if (end <= first) return 0;
    const uint64_t below = end >= kShapeCells ? ~uint64_t{0} : (uint64_t{1} << end) - 1;
    return below & ~((uint64_t{1} << first) - 1);
}

/// An image's shape in one band at one placement phase: the cells its runs touch, counted from the cell of
/// its first column, and the cells every pixel of which its runs draw, by its opaque runs alone
/// (`covered[0]`) and by every run (`covered[1]`).
struct BandShape {
    uint64_t touched = 0;
    uint64_t covered[2] = {0, 0};
};
/// An image's bands at one placement phase, band 0 holding its first row. None for an image wider than 64
/// cells.
struct PhaseShape {
    std::vector<BandShape> bands;
};

DecodedRuns::~DecodedRuns() = default;

/// The shape of an image of `rows` rows and `width` columns whose corner lies `column` and `row` past a
/// cell's corner. forEachRun(row, visit) calls visit(start, count, opaque) for each run of a row.
template <typename ForEachRun>
std::unique_ptr<PhaseShape> BuildPhaseShape(int64_t rows, int64_t width, int column, int row,
                                            ForEachRun forEachRun) {
    auto shape = std::make_unique<PhaseShape>();
    if (rows <= 0 || ((column + width + kCellWidth - 1) >> kColumnShift) > kShapeCells) return shape;
    shape->bands.resize(static_cast<size_t>((row + rows + kBandHeight - 1) >> kBandShift));
    for (size_t band = 0; band < shape->bands.size(); ++band) {
        const int64_t first = static_cast<int64_t>(band) * kBandHeight - row;
        uint64_t touched = 0;
        uint64_t all = ~uint64_t{0};
        uint64_t opaque = ~uint64_t{0};
        for (int64_t r = std::max<int64_t>(first, 0); r < std::min<int64_t>(first + kBandHeight, rows); ++r) {
            uint64_t rowAll = 0;
            uint64_t rowOpaque = 0;
            forEachRun(r, [&](int64_t start, int64_t count, bool isOpaque) {
                const int64_t left = column + start;
                const int64_t right = left + count;
                touched |= CellRange(left >> kColumnShift, ((right - 1) >> kColumnShift) + 1);
                const uint64_t full = CellRange((left + kCellWidth - 1) >> kColumnShift, right >> kColumnShift);
                rowAll |= full;
                if (isOpaque) rowOpaque |= full;
            });
            all &= rowAll;
            opaque &= rowOpaque;
        }
        BandShape& shaped = shape->bands[band];
        shaped.touched = touched;
        // Only a band with all its rows in the image covers anything.
        if (first >= 0 && first + kBandHeight <= rows) {
            shaped.covered[0] = opaque;
            shaped.covered[1] = all;
        }
    }
    return shape;
}

/// The land diamond's rows as the flat drawer draws them: 43 rows, each one opaque run.
constexpr int kLandRowsDrawn = kLandTileSize - 1;

const PhaseShape& LandShape(int phase) {
    static std::array<std::unique_ptr<PhaseShape>, kPhaseCount> shapes;
    std::unique_ptr<PhaseShape>& shape = shapes[static_cast<size_t>(phase)];
    if (shape == nullptr) {
        shape = BuildPhaseShape(kLandRowsDrawn, kLandTileSize, phase % kCellWidth, phase / kCellWidth,
                                [](int64_t row, auto visit) {
                                    const LandTileRow& r = LandTileRows[static_cast<size_t>(row)];
                                    if (r.width > 0) visit(r.start, r.width, true);
                                });
    }
    return *shape;
}

const PhaseShape& ArtShape(const DecodedRuns& runs, int width, int phase) {
    std::unique_ptr<PhaseShape>& shape = runs.shapes[static_cast<size_t>(phase)];
    if (shape == nullptr) {
        const auto rows = static_cast<int64_t>(runs.rowFirst.size()) - 1;
        shape = BuildPhaseShape(rows, width, phase % kCellWidth, phase / kCellWidth, [&](int64_t row, auto visit) {
            for (uint32_t i = runs.rowFirst[static_cast<size_t>(row)]; i < runs.rowFirst[static_cast<size_t>(row) + 1]; ++i) {
                const DecodedRun& run = runs.runs[i];
                visit(run.start, run.count, (run.offset & kOpaqueRun) != 0);
            }
        });
    }
    return *shape;
}

/// How a held draw's pixels decide the target's: not at all (a blend reads it), at its runs without a
/// transparent pixel, or at every run.
enum class Cover : uint8_t { None, OpaqueRuns, AllRuns };

/// What a span decides of the target where it is held (see `DrawRows`); false for spans never held.
bool CoverOfSpan(SpanFunction span, Cover* cover) {
    if (span == CopySpan || span == HueSpan || span == PartialHueSpan) {
        *cover = Cover::AllRuns;
    } else if (span == CopySpanTransparent || span == HueTransparentSpan) {
        *cover = Cover::OpaqueRuns;
    } else if (span == Blend75TransparentSpan || span == Blend50TransparentSpan || span == Blend75Span) {
        *cover = Cover::None;
    } else {
        return false;
    }
    return true;
}

enum class HeldKind : uint8_t { Art, Land, Triangle };

/// A textured triangle of stretched land, held: it is drawn in its place but neither covers nor is covered.
struct HeldTriangle {
    const uint8_t* texture = nullptr;
    int32_t length = 0;
    TriangleVertex vertices[3];
    ClipRect clip;
    bool greyed = false;
};

/// A held draw: a decoded record through a span, a land diamond or a textured triangle.
struct HeldDraw {
    HeldKind kind = HeldKind::Art;
    SpanFunction span = nullptr;
    const DecodedRuns* runs = nullptr;
    const uint8_t* data = nullptr;  ///< the record
    int width = 0;
    int hue = 0;                    ///< the span hue when held
    bool grey = false;              ///< a land diamond through the grey table
    Cover cover = Cover::None;
    VisibleArea area{};             ///< image columns and rows drawn
    int32_t x = 0;                  ///< the image's corner on the target
    int32_t y = 0;
    ClipRect clip;                  ///< a land diamond's clip
    uint64_t skipped = 0;           ///< bands from the area's first that later draws cover
    bool hidden = false;            ///< later draws cover every band
    uint32_t triangle = 0;          ///< a triangle's place in `DrawBatch::triangles`
};

struct DrawBatch {
    bool open = false;
    bool drawing = false;
    uint16_t* target = nullptr;  ///< the target the batch was opened on, the only one it holds draws for
    std::vector<HeldDraw> held;
    std::vector<HeldTriangle> triangles;
    bool shaped = false;                               ///< an image or diamond is held
    int64_t left = 0, top = 0, right = 0, bottom = 0;  ///< target pixels the held images and diamonds reach
    std::vector<uint64_t> cover;                       ///< covered cells, a row of words per band
};
// Per thread: only the thread drawing the world holds draws, and another asking for the target finds nothing held.
thread_local DrawBatch g_batch;
thread_local DrawBatchStats g_batchStats;

/// Draws into another target (a picture made during the world pass) are made at once: their maker may read
/// them back without asking for the target again.
bool IsHolding() { return g_batch.open && !g_batch.drawing && g_targetBits == g_batch.target; }

void HoldDraw(const HeldDraw& draw) {
    g_batch.held.push_back(draw);
    ++g_batchStats.held;
    if (draw.kind == HeldKind::Triangle) return;
    const int64_t left = int64_t{draw.x} + draw.area.c0;
    const int64_t top = int64_t{draw.y} + draw.area.r0;
    const int64_t right = int64_t{draw.x} + draw.area.c1;
    const int64_t bottom = int64_t{draw.y} + draw.area.r1;
    if (!g_batch.shaped) {
        g_batch.shaped = true;
        g_batch.left = left;
        g_batch.top = top;
        g_batch.right = right;
        g_batch.bottom = bottom;
    } else {
        g_batch.left = std::min(g_batch.left, left);
        g_batch.top = std::min(g_batch.top, top);
        g_batch.right = std::max(g_batch.right, right);
        g_batch.bottom = std::max(g_batch.bottom, bottom);
    }
}

/// The cover's rows have a spare word before their cells and two after, so that the 64 cells of any held
/// draw's shape, which start at most 64 cells before the held draws' first cell, are read and marked as
/// two words without a check.
constexpr int64_t kCoverWordsBefore = 1;
constexpr int64_t kCoverWordsAfter = 2;

/// The rows of a held draw's area in its bands [0, end), given its corner's row modulo the band height
/// `row` and its first band `first`.
inline int64_t RowsInBands(const VisibleArea& area, int64_t row, int64_t first, int64_t end) {
    return std::max<int64_t>(std::min(area.r1, (first + end) * kBandHeight - row) - area.r0, 0);
}

/// Walks the held draws from the last back, marking the bands of each that the draws after it cover
/// entirely, then adding the cells it covers itself.
void MarkCoveredBands() {
    const int64_t cellLeft = g_batch.left >> kColumnShift;
    const int64_t bandTop = g_batch.top >> kBandShift;
    const int64_t stride =
        kCoverWordsBefore + (((g_batch.right - 1) >> kColumnShift) - cellLeft) / 64 + 1 + kCoverWordsAfter;
    const int64_t bands = ((g_batch.bottom - 1) >> kBandShift) - bandTop + 1;
    g_batch.cover.assign(static_cast<size_t>(stride * bands), 0);
    int64_t bandsSkipped = 0;
    int64_t rowsSkipped = 0;
    for (auto it = g_batch.held.rbegin(); it != g_batch.held.rend(); ++it) {
        HeldDraw& draw = *it;
        if (draw.kind == HeldKind::Triangle) continue;
        const int phase = (draw.y & (kBandHeight - 1)) * kCellWidth + (draw.x & (kCellWidth - 1));
        const PhaseShape& shape =
            draw.kind == HeldKind::Land ? LandShape(phase) : ArtShape(*draw.runs, draw.width, phase);
        if (shape.bands.empty()) continue;
        const VisibleArea& area = draw.area;
        const int64_t column = draw.x & (kCellWidth - 1);
        const int64_t row = draw.y & (kBandHeight - 1);
        // The cells the draw's columns reach, and those wholly inside them.
        const uint64_t reached =
            CellRange((column + area.c0) >> kColumnShift, ((column + area.c1 - 1) >> kColumnShift) + 1);
        const uint64_t inside =
            draw.cover == Cover::None
                ? 0
                : CellRange((column + area.c0 + kCellWidth - 1) >> kColumnShift, (column + area.c1) >> kColumnShift);
        const int coverIndex = draw.cover == Cover::AllRuns ? 1 : 0;
        // Bands first to first + total - 1 are drawn, and the first 64 of them looked at; those from
        // first + firstWhole to before first + endWhole with all their rows.
        const int64_t first = (row + area.r0) >> kBandShift;
        const int64_t total = ((row + area.r1 - 1) >> kBandShift) - first + 1;
        const int64_t count = std::min<int64_t>(total, 64);
        const int64_t firstWhole = ((row + area.r0 + kBandHeight - 1) >> kBandShift) - first;
        const int64_t endWhole = ((row + area.r1) >> kBandShift) - first;
        const int64_t bit = kCoverWordsBefore * 64 + (int64_t{draw.x} >> kColumnShift) - cellLeft;
        const int shift = static_cast<int>(bit & 63);
        uint64_t* cover = g_batch.cover.data() + ((int64_t{draw.y} >> kBandShift) + first - bandTop) * stride + (bit >> 6);
        const BandShape* const band = shape.bands.data() + first;
        // First which bands the draws after it cover. A band's cells from the draw's first are the bits of its
        // first word from `shift` on, then those of the next word below them (the double shift leaves none of
        // them when `shift` is 0).
        uint64_t skipped = 0;
        int64_t skippedCount = 0;
        const uint64_t* look = cover;
        for (int64_t i = 0; i < count; ++i, look += stride) {
            const uint64_t covered = (look[0] >> shift) | ((look[1] << 1) << (63 - shift));
            const int64_t isSkipped = (band[i].touched & reached & ~covered) == 0;
            skipped |= static_cast<uint64_t>(isSkipped) << i;
            skippedCount += isSkipped;
        }
        // Then the cells the draw itself covers, in its bands with all their rows. A covered band adds none:
        // the cells it covers are among those it touches, so only the stretch from the first band not
        // covered to the last is marked.
        const uint64_t open = ~skipped & CellRange(0, count);
        if (inside != 0 && open != 0) {
            const int64_t from = std::max<int64_t>(firstWhole, std::countr_zero(open));
            const int64_t to = std::min<int64_t>(endWhole, 64 - std::countl_zero(open));
            uint64_t* mark = cover + from * stride;
            for (int64_t i = from; i < to; ++i, mark += stride) {
                const uint64_t added = band[i].covered[coverIndex] & inside;
                mark[0] |= added << shift;
                mark[1] |= (added >> 1) >> (63 - shift);
            }
        }
        draw.skipped = skipped;
        draw.hidden = skippedCount == total;
        if (skipped == 0) continue;
        // Every band left out has all its rows in the area but the first band and the last.
        bandsSkipped += skippedCount;
        rowsSkipped += skippedCount * kBandHeight;
        if ((skipped & 1) != 0) rowsSkipped += RowsInBands(area, row, first, 1) - kBandHeight;
        if (count > 1 && count == total && ((skipped >> (count - 1)) & 1) != 0)
            rowsSkipped += area.r1 - ((first + count - 1) * kBandHeight - row) - kBandHeight;
    }
    g_batchStats.bandsSkipped += bandsSkipped;
    g_batchStats.rowsSkipped += rowsSkipped;
}

/// Draws rows [r0, r1) of a held draw's area.
void DrawHeldRows(const HeldDraw& draw, int64_t r0, int64_t r1) {
    if (draw.kind == HeldKind::Triangle) {
        const HeldTriangle& t = g_batch.triangles[draw.triangle];
        RenderInternal::DrawTexturedTriangleNow(t.texture, t.length, t.vertices, t.clip, t.greyed);
        return;
    }
    if (draw.kind == HeldKind::Land) {
        const ClipRect clip{draw.clip.left, static_cast<int32_t>(draw.y + r0), draw.clip.right,
                            static_cast<int32_t>(draw.y + r1)};
        RenderInternal::DrawLandDiamondNow(draw.data, draw.x, draw.y, clip, draw.grey);
        return;
    }
    g_spanHueIndex = draw.hue;
    VisibleArea area = draw.area;
    area.r0 = r0;
    area.r1 = r1;
    DrawRows(DecodedRows(*draw.runs, draw.data, draw.width), draw.span, area, TargetAt(draw.x, draw.y + r0));
}

/// Draws a held draw but for its covered bands, a stretch of bands not covered at a time.
void DrawHeld(const HeldDraw& draw) {
    if (draw.hidden) return;
    const VisibleArea& area = draw.area;
    uint64_t skipped = draw.skipped;
    if (skipped == 0) {
        DrawHeldRows(draw, area.r0, area.r1);
        return;
    }
    const int64_t row = draw.y & (kBandHeight - 1);
    const int64_t first = (row + area.r0) >> kBandShift;
    int64_t from = 0;  // the first band neither drawn nor left out yet
    while (skipped != 0) {
        // Bands [from, covered) are drawn; [covered, from) (for the new from) are left out.
        const int covered = std::countr_zero(skipped);
        if (covered > from)
            DrawHeldRows(draw, area.r0 + RowsInBands(area, row, first, from), area.r0 + RowsInBands(area, row, first, covered));
        from = covered + std::countr_zero(~(skipped >> covered));
        skipped = from >= 64 ? 0 : skipped & (~uint64_t{0} << from);
    }
    const int64_t r = area.r0 + RowsInBands(area, row, first, from);
    if (r < area.r1) DrawHeldRows(draw, r, area.r1);
}

void DrawClipped(SpanFunction span, const ArtImage& image, const ClipRect& clip, int x, int y) {
    const ArtReader art(image);
    if (!art.IsValid() || g_targetBits == nullptr || span == nullptr) return;
    const VisibleArea area = VisibleAreaOf(art, clip, x, y);
    if (area.IsEmpty()) return;
    const DecodedRuns* runs = DecodedRunsOf(image);
    if (runs != nullptr && IsHolding()) {
        Cover cover = Cover::None;
        if (CoverOfSpan(span, &cover)) {
            // Named fields, not a zeroed draw filled in: clearing the whole of it first cost more than the
            // rest of holding it.
            HoldDraw(HeldDraw{.kind = HeldKind::Art,
                              .span = span,
                              .runs = runs,
                              .data = image.data,
                              .width = art.Width(),
                              .hue = g_spanHueIndex,
                              .grey = false,
                              .cover = cover,
                              .area = area,
                              .x = x,
                              .y = y,
                              .clip = {},
                              .skipped = 0,
                              .hidden = false,
                              .triangle = 0});
            return;
        }
    }
    RenderInternal::DrawHeldDraws();
    uint16_t* const rowTarget = TargetAt(x, y + area.r0);
    if (runs != nullptr) {
        DrawRows(DecodedRows(*runs, image.data, art.Width()), span, area, rowTarget);
    } else {
        DrawRows(art, span, area, rowTarget);
    }
}

void DrawClippedMirrored(SpanFunction span, const ArtImage& image, const ClipRect& clip, int x, int y) {
    RenderInternal::DrawHeldDraws();
    const ArtReader art(image);
    if (!art.IsValid() || g_targetBits == nullptr || span == nullptr) return;
    const VisibleArea area = VisibleAreaOf(art, clip, x, y);
    if (area.IsEmpty()) return;
    const int64_t width = art.Width();
    for (int64_t row = area.r0; row < area.r1; ++row) {
        art.ForEachRun(static_cast<int>(row), [&](int64_t start, const uint16_t* pixels, int count, bool) {
            // The run lands on [width - start - count, width - start), its last pixel leftmost.
            const int64_t left = width - start - count;
            const int64_t first = std::max(left, area.c0);
            const int64_t end = std::min(width - start, area.c1);
            if (first < end)
                span(TargetAt(x + first, y + row), pixels + count - (first - left),
                     static_cast<int>(end - first));
        });
    }
}

/// The shadow of both directions: source row 2i lands on row base + i, shifted right by f - i columns
/// (or mirrored), cut to the clip; returns the row count reached.
int DrawShadow(const ArtImage& image, const ClipRect& clip, int x, int y, bool mirrored) {
    RenderInternal::DrawHeldDraws();
    const ArtReader art(image);
    if (!art.IsValid() || g_targetBits == nullptr) return 0;
    const int64_t h = art.Height();
    const int64_t w = art.Width();
    const int64_t f = h / 2;
    const int64_t base = y + h - f;
    const int64_t c0 = std::max<int64_t>(int64_t{clip.left} - x, 0);
    const int64_t c1 = std::min<int64_t>(int64_t{clip.right} - x, w + f);
    if (c0 >= c1) return 0;
    const int64_t r0 = std::max<int64_t>(int64_t{clip.top} - base, 0);
    const int64_t r1 = std::min<int64_t>(int64_t{clip.bottom} - base, f - 1);
    int64_t row = r0;
    for (; row < r1; ++row) {
        art.ForEachRun(static_cast<int>(2 * row), [&](int64_t start, const uint16_t* pixels, int count, bool) {
            const int64_t left = mirrored ? w + f - start - count - row : start + f - row;
            const int64_t first = std::max(left, c0);
            const int64_t end = std::min(left + count, c1);
            if (first >= end) return;
            uint16_t* target = TargetAt(x + first, base + row);
            if (mirrored)
                ShadowHalveSpanReversed(target, pixels + count - (first - left),
                                        static_cast<int>(end - first));
            else
                ShadowHalveSpan(target, pixels + (first - left), static_cast<int>(end - first));
        });
    }
    return static_cast<int>(std::max<int64_t>(row, 0));
}


}  // namespace

ArtImage::ArtImage(const uint8_t* record) : data(record) {
    const HandedRecord handed = FindHandedRecord(record);
    size = handed.size;
    artId = handed.artId;
    if (size == 0) {
        data = nullptr;
        artId = -1;
    }
}

int ArtImage::Width() const { return IsValid() ? ReadU16(data + 4) : 0; }
int ArtImage::Height() const { return IsValid() ? ReadU16(data + 6) : 0; }

const uint8_t* GetArtImage(int artId) {
    if (artId < 0) return nullptr;
    if (artId >= kArtIdCount) {
        // No art file numbers records this high; should one exist, it is read as it stands each time.
        size_t length = 0;
        const uint8_t* record = ReadArtRecord(artId, length);
        if (record == nullptr) return nullptr;
        RememberLength(record, length, -1);
        return record;
    }
    KeptArtRecord& kept = KeptArtRecords()[static_cast<size_t>(artId)];
    const uint32_t generation = GetDataRecordGeneration();
    if (!kept.known || kept.generation != generation) {
        FetchArtRecord(artId, kept);
        kept.generation = generation;
        kept.known = true;
        if (kept.data != nullptr) RememberLength(kept.data, kept.size, artId);
    }
    if (kept.data != nullptr) g_lastArt = {kept.data, {kept.size, artId}};
    return kept.data;
}

size_t GetArtRecordLength(const uint8_t* record) { return FindHandedRecord(record).size; }

const uint8_t* GetItemArtImage(int graphic) { return GetArtImage((graphic & 0xFFFF) + kItemArtIdBase); }

void GetArtSize(int artId, int* width, int* height) {
    int w = kDefaultArtSide;
    int h = kDefaultArtSide;
    if (artId >= kItemArtIdBase) {
        const ArtImage image(GetArtImage(artId));
        if (image.IsValid()) {
            w = image.Width();
            h = image.Height();
        }
    }
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
}

const uint8_t* ReadAnimationRecord(int recordIndex) {
    int32_t length = 0;
    uint32_t extra = 0;
    return ReadIndexedRecord(kAnimIndexRow, kAnimDataRow, recordIndex, &length, &extra);
}

uint16_t GetArtImagePixel(const ArtImage& image, int x, int y) {
    const ArtReader art(image);
    if (!art.IsValid() || x < 0 || y < 0 || x >= art.Width() || y >= art.Height()) return 0;
    uint16_t pixel = 0;
    bool found = false;
    art.ForEachRun(y, [&](int64_t start, const uint16_t* pixels, int count, bool) {
        if (!found && x >= start && x < start + count) {
            pixel = pixels[x - start];
            found = true;
        }
    });
    return pixel;
}

void SetDrawTarget(uint16_t* bits, int pitch) {
    // Held draws land on the target they were held for.
    RenderInternal::DrawHeldDraws();
    g_targetBits = bits;
    g_targetPitch = pitch;
}
uint16_t* GetDrawTargetBits() {
    // Whoever asks for the target may read or write it: what is held comes first.
    RenderInternal::DrawHeldDraws();
    return g_targetBits;
}
int GetDrawTargetPitch() { return g_targetPitch; }

void BeginDrawBatch() {
    RenderInternal::DrawHeldDraws();
    g_batch.open = true;
    g_batch.target = g_targetBits;
}

void EndDrawBatch() {
    RenderInternal::DrawHeldDraws();
    g_batch.open = false;
}

DrawBatchStats GetDrawBatchStats() { return g_batchStats; }

namespace RenderInternal {

void DrawHeldDraws() {
    if (g_batch.held.empty() || g_batch.drawing) return;
    g_batch.drawing = true;
    if (g_batch.shaped && g_batch.held.size() > 1) MarkCoveredBands();
    const int hue = g_spanHueIndex;
    for (const HeldDraw& draw : g_batch.held)
        DrawHeld(draw);
    g_spanHueIndex = hue;
    g_batch.held.clear();
    g_batch.triangles.clear();
    g_batch.shaped = false;
    g_batch.drawing = false;
}

bool HoldLandDiamond(const uint8_t* record, int32_t x, int32_t y, const ClipRect& clip, bool grey) {
    if (!IsHolding() || record == nullptr || g_targetBits == nullptr) return false;
    HeldDraw draw;
    draw.kind = HeldKind::Land;
    draw.data = record;
    draw.grey = grey;
    draw.cover = Cover::AllRuns;
    draw.width = kLandTileSize;
    const RenderInternal::LandDiamondReach reach = RenderInternal::LandDiamondReachOf(x, y, clip);
    if (reach.IsEmpty()) return true;
    draw.area = {reach.c0, reach.c1, reach.r0, reach.r1};
    draw.x = x;
    draw.y = y;
    draw.clip = clip;
    HoldDraw(draw);
    return true;
}

bool HoldTexturedTriangle(const uint8_t* texture, int32_t length, const TriangleVertex vertices[3],
                          const ClipRect& clip, bool greyed) {
    if (!IsHolding()) return false;
    HeldTriangle triangle{texture, length, {vertices[0], vertices[1], vertices[2]}, clip, greyed};
    HeldDraw draw;
    draw.kind = HeldKind::Triangle;
    draw.triangle = static_cast<uint32_t>(g_batch.triangles.size());
    g_batch.triangles.push_back(triangle);
    HoldDraw(draw);
    return true;
}

}  // namespace RenderInternal

void DrawArtImage(SpanFunction span, const ArtImage& image, int x, int y) {
    // Runs are still held to the image's own box, so a malformed record cannot draw outside it.
    const int64_t right = int64_t{x} + image.Width();
    const int64_t bottom = int64_t{y} + image.Height();
    const ClipRect box{x, y, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)),
                       static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))};
    DrawClipped(span, image, box, x, y);
}

void DrawArtImageClipped(SpanFunction span, const ArtImage& image, const ClipRect& clip, int x, int y) {
    DrawClipped(span, image, clip, x, y);
}

void DrawArtImageMirrored(SpanFunction span, const ArtImage& image, int x, int y) {
    const int64_t right = int64_t{x} + image.Width();
    const int64_t bottom = int64_t{y} + image.Height();
    const ClipRect box{x, y, static_cast<int32_t>(std::min<int64_t>(right, INT32_MAX)),
                       static_cast<int32_t>(std::min<int64_t>(bottom, INT32_MAX))};
    DrawClippedMirrored(span, image, box, x, y);
}

void DrawArtImageClippedMirrored(SpanFunction span, const ArtImage& image, const ClipRect& clip, int x,
                                 int y) {
    DrawClippedMirrored(span, image, clip, x, y);
}

int DrawArtShadow(const ArtImage& image, const ClipRect& clip, int x, int y) {
    return DrawShadow(image, clip, x, y, false);
}

void DrawArtShadowMirrored(const ArtImage& image, const ClipRect& clip, int x, int y) {
    DrawShadow(image, clip, x, y, true);
}

void ShadeDestPixel(uint16_t* target, uint16_t colour) {
    const int level = std::max(23 - ((colour >> 10) & 31), 0);
    *target = ShadeColor(*target, level);
}

void DrawRleArt(bool mirror, uint16_t hue, int x, int y, const ClipRect& clip, const uint16_t* palette,
                const RleFrame& frame) {
    RenderInternal::DrawHeldDraws();
    if (palette == nullptr || g_targetBits == nullptr || clip.left >= clip.right || clip.top >= clip.bottom)
        return;
    const int number = hue & 0x3FFF;
    const bool partial = (hue & 0x8000) != 0;
    const bool shade = (hue & 0x4000) != 0;
    const uint16_t* ramp = g_hueTable[ClampHueIndex(number - 1)].colours;
    x -= ViewCorner.x;
    y -= ViewCorner.y;

    ForEachRleRun(frame, [&](const RleRun& run) {
        const int64_t row = int64_t{y} + run.yOffset;
        if (row >= clip.bottom) return false;
        if (row < clip.top) return true;
        // The run's target columns [left, left + count); mirrored, its last byte lands leftmost.
        const int64_t left = mirror ? int64_t{x} - run.xOffset - run.count : int64_t{x} + run.xOffset;
        const int64_t first = std::max<int64_t>(left, clip.left);
        const int64_t end = std::min<int64_t>(left + run.count, clip.right);
        for (int64_t column = first; column < end; ++column) {
            const int64_t index = column - left;
            const uint16_t c = palette[run.pixels[mirror ? run.count - 1 - index : index]];
            uint16_t* d = TargetAt(column, row);
            if (number == 0) {
                *d = c;
            } else if (shade) {
                if (!partial || IsGrey(c))
                    ShadeDestPixel(d, c);
                else
                    *d = c;
            } else if (!partial || IsGrey(c)) {
                *d = ramp[(c >> 10) & 31];
            } else {
                *d = c;
            }
        }
        return true;
    });
}

void DrawRleShadow(bool mirror, int x, int y, const ClipRect& clip, const RleFrame& frame) {
    RenderInternal::DrawHeldDraws();
    if (g_targetBits == nullptr || clip.left >= clip.right || clip.top >= clip.bottom) return;
    x -= ViewCorner.x;
    y -= ViewCorner.y;
    ForEachRleRun(frame, [&](const RleRun& run) {
        if ((run.yOffset & 1) != 0) return true;
        const int half = run.yOffset / 2;
        const int64_t row = int64_t{y} + half;
        if (row >= clip.bottom) return false;
        if (row < clip.top) return true;
        const int64_t left =
            mirror ? int64_t{x} - run.xOffset - half - run.count : int64_t{x} + run.xOffset - half;
        const int64_t first = std::max<int64_t>(left, clip.left);
        const int64_t end = std::min<int64_t>(left + run.count, clip.right);
        for (int64_t column = first; column < end; ++column) {
            uint16_t* d = TargetAt(column, row);
            *d = static_cast<uint16_t>((*d >> 1) & 0x3DEF);
        }
        return true;
    });
}

bool RleArtHitTest(int px, int py, bool mirror, int ax, int ay, const RleFrame& frame) {
    bool hit = false;
    ForEachRleRun(frame, [&](const RleRun& run) {
        const int64_t row = int64_t{ay} + run.yOffset;
        if (row > py) return false;
        if (row != py) return true;
        const int64_t left = mirror ? int64_t{ax} - run.xOffset - run.count : int64_t{ax} + run.xOffset;
        hit = px >= left && px < left + run.count;
        return !hit;
    });
    return hit;
}

bool BodyCastsShadow(int body) {
    switch (body) {
        case 21:
        case 52:
        case 95:
        case 150:
        case 151:
        case 221:
            return true;
        default:
            return false;
    }
}

void ReadTimeStampCounter(uint64_t* out) {
    if (out == nullptr) return;
    *out = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}
