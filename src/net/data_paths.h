// Data-file paths, the facet table of data-file rows, and the out-of-memory end of the program.
#pragma once

/// The root folder (`FileManager::getCurrentDir`), a "\" and the file name, joined in one static text that
/// the next call overwrites. The separator is left out when the folder is empty or already ends with "\";
/// an empty result becomes "./". Main thread only.
const char* MakeDataFilePath(const char* fileName);

/// True for the facets 0-5.
bool IsValidFacet(int facet);

/// Chooses between the two sets of the facet table: the plain map rows (false, the start value) or the
/// alternative map rows of facets 0, 1, 2 and 5 (true).
void SetAlternativeFacetRows(bool alternative);
bool UsesAlternativeFacetRows();

/// The data-file rows of a facet: A the statics data row, B the statics index row, C the map row.
/// A facet outside 0-5 logs the fatal message "Unknown facet %d.\n".
int GetFacetFileIdA(int facet);
int GetFacetFileIdB(int facet);
int GetFacetFileIdC(int facet);

/// Shows the "Out of memory" message box and ends the process with exit code 1 (no clean-ups run).
[[noreturn]] void ReportOutOfMemory();
