// The legacy data files: the table's start-up, record reads by row and number, and the server's record patches.
#pragma once

#include <cstdint>

/// A reader names a data file by its row in the data-file table (data_file_table.h) and a record by its
/// number, and receives a pointer into the file's mapped view or into a package entry. The pointer stays
/// valid while the file is mapped (the whole run, except that the write paths remap the files they
/// write); the caller never frees it. Records are never copied on the way, except compressed package
/// entries, which are inflated once into a buffer that the layer keeps for the whole run.
///
/// Everything here runs on the main thread; nothing is locked.

/// Releases anything held and composes the cache file name ("%scache%d.kz" of the root folder and the
/// instance number). Its exit-time partner is `ShutdownDataFiles`.
void InitDataFileTable();
/// Releases every row's mapping and package reader, deletes the cache file and returns the layer to its
/// state before `OpenDataFiles` (so a later `OpenDataFiles` probes again).
void ShutdownDataFiles();
/// Probes every row by its bare name in the current directory (a missing required file ends the program
/// with the install message), then maps the files and reads the packages. Runs once.
void OpenDataFiles();
/// Probes and maps one row's file again after it changed on disk, as `OpenDataFiles` did (a missing file
/// leaves the row not found, whatever its required flag says): its view, package reader and cached
/// entries are replaced and the record generation moves on; the other rows stay. Pointers into the old
/// view are stale. Nothing before `OpenDataFiles` or for a row outside the table. Serves tests: the client
/// maps its files once, while tests and fuzzers rewrite a row's file and map it again.
void ReopenDataFileRow(int row);

/// Record `recordNumber` of a row: a package entry (map rows: block n & 0xFFF of entry n >> 12) or, for
/// other rows, the fixed-size record. `*outLength` is set to 0 first and to the record's length only for
/// package records of rows other than the map rows. Null when there is no such record.
const uint8_t* ReadDataRecord(int row, int32_t recordNumber, int32_t* outLength = nullptr);
/// A number that changes whenever what a record pointer shows may have changed: the files were opened,
/// released, remapped or written. Callers that keep something derived from a record (decoded images) keep
/// it only while the number stays.
uint32_t GetDataRecordGeneration();
/// Record n through a 12-byte index entry {offset, length, extra}: a pointer into the data row's view,
/// or null. The redirect of `SelectArtFileSetOnce` applies to the animation pair (rows 3/4). When the
/// entry is read, `*outLength` and `*outExtra` receive its length and extra; an absent record (negative
/// offset) or one that does not lie wholly inside the data file gives null with length 0 and the extra.
const uint8_t* ReadIndexedRecord(int indexRow, int dataRow, int32_t recordNumber, int32_t* outLength,
                                 uint32_t* outExtra);
/// Record n of a fixed-size row: n * record size from the start of the view, or null when the row was
/// not found or the record does not lie wholly inside the file.
const uint8_t* GetFixedRecord(int row, int32_t recordNumber);
/// The row was found and, with `needData`, its base (view or package reader) exists.
bool IsDataFileAvailable(int row, bool needData);
/// Animation file set 1 (second set) and 2 (third set): both of the set's data files are present and its
/// feature bit (0x08, 0x10 of the server's feature mask) is set; sets 3 and 4 always; any other number never.
bool IsAnimationSetAvailable(int set);
/// The same operation under the names other subsystems' texts use.
inline bool IsAnimFileSetAvailable(int set) { return IsAnimationSetAvailable(set); }
inline bool IsFacetAvailable(int set) { return IsAnimationSetAvailable(set); }
/// Stores the animation file set (1-4; 0 none) for the next read of the animation pair.
void SelectArtFileSetOnce(uint8_t fileSet);

/// Writes record n of an index/data pair and remaps both files. The number must lie in 0..count (count
/// = entries in the index file; n == count appends an entry). A longer record is appended to the data
/// file, one that fits is written in place, a length of 0 or less marks the record absent. Pointers kept
/// into the old views are stale afterwards. False when a file cannot be updated or a write fails.
bool WriteIndexedRecord(int indexRow, int dataRow, int32_t recordNumber, uint32_t extra, const void* data,
                        int32_t length);
/// Hands a record's bytes to the package's entry write and flushes the package. Package entries are not
/// rewritten, so the answer is false and the package keeps its contents.
bool WritePackedRecord(int row, int32_t recordNumber, const void* data, int32_t length);
/// Writes one fixed-size record (packaged rows go to `WritePackedRecord`); remaps the file.
/// The client never calls it: the server patches skill and art records only, through the writes above.
bool WriteFixedRecord(int row, int32_t recordNumber, const void* data);

/// A server art patch: `length` is the number of bytes at `data`, -1 to erase. Land art (below 0x4000)
/// is a 2048-byte record; item art takes the length that its own header gives, which must lie within
/// the bytes received. Then the world redraws the graphic (`AssetsBoundary::redrawLandTiles`,
/// `redrawItemObjects`). Art numbers above 0xFFFF are ignored.
void PatchArtRecord(const void* data, uint32_t artNumber, int32_t length, uint32_t extra);

/// The cache file name composed by `InitDataFileTable` (deleted by `ShutdownDataFiles`). Serves tests:
/// the layer itself keeps the name.
const char* GetDataFileCacheName();
