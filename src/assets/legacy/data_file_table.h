// The fixed table of the 68 legacy data files and the inner names of their package records.
#pragma once

#include <cstddef>
#include <cstdint>

/// One row of the data-file table. Everything but `found` is fixed in the program.
struct DataFileDesc {
    int32_t row;         ///< equals the row's position (0-67)
    int32_t recordSize;  ///< 196 map rows, 12 index files, 1 facet images, -1 variable-length data files
    char fileName[40];   ///< relative to the data folder, NUL-terminated
    uint8_t required;    ///< 1: the client cannot run without the file
    uint8_t found;       ///< set to 1 by `OpenDataFiles` when the file opens
    uint8_t packaged;    ///< 1: the file is a ".kzp" package
    uint8_t copyOnRead;  ///< 1: package records are read into buffers instead of being pointed at
    uint8_t writable;    ///< 1: the file is opened for reading and writing
};

inline constexpr int kDataFileCount = 68;

// Rows that callers name directly.
inline constexpr int kAnimIndexRow = 3;
inline constexpr int kAnimDataRow = 4;
inline constexpr int kSoundRow = 5;
inline constexpr int kArtRow = 6;
inline constexpr int kGumpArtRow = 7;
inline constexpr int kTextureIndexRow = 8;
inline constexpr int kTextureDataRow = 9;
inline constexpr int kSkillsIndexRow = 10;
inline constexpr int kSkillsDataRow = 11;
inline constexpr int kFacetImageRow = 56;  ///< the image of facet f is row 56 + f

/// Size of the buffer that `BuildPackedRecordName` fills.
inline constexpr size_t kPackedNameSize = 200;

/// The row, or null outside 0-67.
DataFileDesc* GetDataFileDesc(int row);

/// Compares the name with the 68 file names exactly (case-sensitive): the row and true, or -1 and false.
bool FindDataFileByName(const char* fileName, int* outRow);

/// True for the map package rows, whose package entries hold 4096 blocks of 196 bytes each.
bool IsMapRow(int row);

/// The folder part of a packaged row's inner names ("map0", "art", ...); empty for rows without one.
/// The "x" map rows share the names of their plain rows.
const char* GetPackageFolderName(int row);

/// The inner package name of a record: "build/<folder>legacymul/<number>" with ".tga" for the art and
/// gump art rows and ".dat" for every other row, e.g. "build/map0legacymul/00000003.dat". The text is
/// cut to the kPackedNameSize-byte buffer.
void BuildPackedRecordName(int row, int32_t recordNumber, char* out);
