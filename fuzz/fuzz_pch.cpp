// The source that the fuzz targets' shared precompiled header is built with; it holds nothing of its own.
