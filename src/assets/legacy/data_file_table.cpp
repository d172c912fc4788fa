// The fixed table of the 68 legacy data files and the inner names of their package records.
#include "assets/legacy/data_file_table.h"

#include <cstdio>

#include "base/threads/text_utils.h"

namespace {

// row, record size, file name, required, found, packaged, copy on read, writable
DataFileDesc g_dataFileTable[kDataFileCount] = {
    {0, 196, "map0LegacyMUL.kzp", 1, 0, 1, 0, 0},
    {1, 12, "staidx0.mul", 1, 0, 0, 0, 0},
    {2, -1, "statics0.mul", 1, 0, 0, 0, 0},
    {3, 12, "anim.idx", 1, 0, 0, 0, 0},
    {4, -1, "anim.mul", 1, 0, 0, 0, 0},
    {5, -1, "soundLegacyMUL.kzp", 1, 0, 1, 0, 0},
    {6, -1, "artLegacyMUL.kzp", 1, 0, 1, 0, 1},
    {7, -1, "gumpartLegacyMUL.kzp", 1, 0, 1, 0, 1},
    {8, 12, "texidx.mul", 1, 0, 0, 0, 0},
    {9, -1, "texmaps.mul", 1, 0, 0, 0, 0},
    {10, 12, "skills.idx", 1, 0, 0, 0, 0},
    {11, -1, "skills.mul", 1, 0, 0, 0, 0},
    {12, 12, "stadifi0.mul", 0, 0, 0, 0, 0},
    {13, -1, "stadif0.mul", 0, 0, 0, 0, 0},
    {14, 12, "stadifi1.mul", 0, 0, 0, 0, 0},
    {15, -1, "stadif1.mul", 0, 0, 0, 0, 0},
    {16, 12, "stadifi2.mul", 0, 0, 0, 0, 0},
    {17, -1, "stadif2.mul", 0, 0, 0, 0, 0},
    {18, 12, "stadifi3.mul", 0, 0, 0, 0, 0},
    {19, -1, "stadif3.mul", 0, 0, 0, 0, 0},
    {20, 12, "stadifi4.mul", 0, 0, 0, 0, 0},
    {21, -1, "stadif4.mul", 0, 0, 0, 0, 0},
    {22, 196, "mapdif0.mul", 0, 0, 0, 0, 0},
    {23, 196, "mapdif1.mul", 0, 0, 0, 0, 0},
    {24, 196, "mapdif2.mul", 0, 0, 0, 0, 0},
    {25, 196, "mapdif3.mul", 0, 0, 0, 0, 0},
    {26, 196, "mapdif4.mul", 0, 0, 0, 0, 0},
    {27, 196, "map2LegacyMUL.kzp", 1, 0, 1, 0, 0},
    {28, 12, "staidx2.mul", 0, 0, 0, 0, 0},
    {29, -1, "statics2.mul", 0, 0, 0, 0, 0},
    {30, 12, "anim2.idx", 0, 0, 0, 0, 0},
    {31, -1, "anim2.mul", 0, 0, 0, 0, 0},
    {32, 12, "anim3.idx", 0, 0, 0, 0, 0},
    {33, -1, "anim3.mul", 0, 0, 0, 0, 0},
    {34, 196, "map3LegacyMUL.kzp", 1, 0, 1, 0, 0},
    {35, 12, "staidx3.mul", 0, 0, 0, 0, 0},
    {36, -1, "statics3.mul", 0, 0, 0, 0, 0},
    {37, 12, "anim4.idx", 0, 0, 0, 0, 0},
    {38, -1, "anim4.mul", 0, 0, 0, 0, 0},
    {39, 196, "map4LegacyMUL.kzp", 1, 0, 1, 0, 0},
    {40, 12, "staidx4.mul", 0, 0, 0, 0, 0},
    {41, -1, "statics4.mul", 0, 0, 0, 0, 0},
    {42, 12, "anim5.idx", 0, 0, 0, 0, 0},
    {43, -1, "anim5.mul", 0, 0, 0, 0, 0},
    {44, 196, "map1LegacyMUL.kzp", 1, 0, 1, 0, 0},
    {45, 12, "staidx1.mul", 1, 0, 0, 0, 0},
    {46, -1, "statics1.mul", 1, 0, 0, 0, 0},
    {47, 196, "map5LegacyMUL.kzp", 1, 0, 1, 0, 0},
    {48, 12, "staidx5.mul", 0, 0, 0, 0, 0},
    {49, -1, "statics5.mul", 0, 0, 0, 0, 0},
    {50, 196, "map0xLegacyMUL.kzp", 0, 0, 1, 0, 0},
    {51, 12, "staidx0x.mul", 0, 0, 0, 0, 0},
    {52, -1, "statics0x.mul", 0, 0, 0, 0, 0},
    {53, 196, "map1xLegacyMUL.kzp", 0, 0, 1, 0, 0},
    {54, 12, "staidx1x.mul", 0, 0, 0, 0, 0},
    {55, -1, "statics1x.mul", 0, 0, 0, 0, 0},
    {56, 1, "facet00.mul", 1, 0, 0, 0, 0},
    {57, 1, "facet01.mul", 1, 0, 0, 0, 0},
    {58, 1, "facet02.mul", 1, 0, 0, 0, 0},
    {59, 1, "facet03.mul", 1, 0, 0, 0, 0},
    {60, 1, "facet04.mul", 1, 0, 0, 0, 0},
    {61, 1, "facet05.mul", 1, 0, 0, 0, 0},
    {62, 196, "map2xLegacyMUL.kzp", 0, 0, 1, 0, 0},
    {63, 12, "staidx2x.mul", 0, 0, 0, 0, 0},
    {64, -1, "statics2x.mul", 0, 0, 0, 0, 0},
    {65, 196, "map5xLegacyMUL.kzp", 0, 0, 1, 0, 0},
    {66, 12, "staidx5x.mul", 0, 0, 0, 0, 0},
    {67, -1, "statics5x.mul", 0, 0, 0, 0, 0},
};

}  // namespace

// Hands out a pointer into the table itself, not a copy. The opening, reopening and shut-down code
// sets and clears `found` through it, so each later lookup of the row sees the change. The caller
// must not free it.
DataFileDesc* GetDataFileDesc(int row) {
    // Callers lean on the null: `ReadDataRecord` and the write functions pass their row straight
    // in and take null as "no such row".
    if (row < 0 || row >= kDataFileCount) return nullptr;
    return &g_dataFileTable[row];
}

// Scans the rows in order and stops at the first match, so "anim.mul" gives 4. A match says only
// that the table knows the name; whether the file was opened is told by the row's `found`.
bool FindDataFileByName(const char* fileName, int* outRow) {
    if (fileName != nullptr) {
        for (const DataFileDesc& desc : g_dataFileTable) {
            if (TextEquals(desc.fileName, fileName)) {
                // The row is optional: a caller that only asks whether the name is known may pass
                // null.
                if (outRow != nullptr) *outRow = desc.row;
                return true;
            }
        }
    }
    // A null name ends here as well as an unknown one. The -1 lies outside the table, so
    // `GetDataFileDesc` answers it with null.
    if (outRow != nullptr) *outRow = -1;
    return false;
}

// `ReadDataRecord` splits a record number into entry and block for these rows only: block 5000 is
// block 904 of entry 1. A map package missing from this list would have its block numbers looked
// up as entry numbers.
bool IsMapRow(int row) {
    switch (row) {
        // Record size alone does not decide it: the "mapdif" rows 22-26 also have 196-byte
        // records, but they are plain files without package entries.
        case 0: case 27: case 34: case 39: case 44: case 47: case 50: case 53: case 62: case 65:
            return true;
        default:
            return false;
    }
}

const char* GetPackageFolderName(int row) {
    switch (row) {
        // Rows 0 and 50 can share inner names without clashing, because each row has its own
        // archive and its own cache.
        case 0: case 50: return "map0";
        case 44: case 53: return "map1";
        case 27: case 62: return "map2";
        case 34: return "map3";
        case 39: return "map4";
        case 47: case 65: return "map5";
        case kSoundRow: return "sound";
        case kArtRow: return "art";
        case kGumpArtRow: return "gumpart";
        // Every packaged row of the table has a case above, so this is reached only for plain
        // files and numbers outside the table.
        default: return "";
    }
}

// Reads and writes both hash this text to find an entry, so a change to its spelling makes lookups
// miss. For a map row the reader passes the entry number, not the block number. `out` must have
// room for kPackedNameSize bytes.
void BuildPackedRecordName(int row, int32_t recordNumber, char* out) {
    // The art rows name their records as images; every other row as plain data.
    if (row == kArtRow || row == kGumpArtRow) {
        // The number is padded with zeros to eight digits: art record 16384 becomes
        // "build/artlegacymul/00016384.tga".
        std::snprintf(out, kPackedNameSize, "%s%s%s%08i.tga", "build/", GetPackageFolderName(row), "legacymul/",
                      static_cast<int>(recordNumber));
    } else {
        std::snprintf(out, kPackedNameSize, "%s%s%s%08i.dat", "build/", GetPackageFolderName(row), "legacymul/",
                      static_cast<int>(recordNumber));
    }
}
