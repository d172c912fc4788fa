// A write stream over a C runtime file stream, made by the file layer's OpenWriteStream.
#pragma once

#include <cstdint>
#include <cstdio>

class StdioFileStream {
public:
    /// Takes ownership of an open stream.
    explicit StdioFileStream(std::FILE* file);
    virtual ~StdioFileStream();
    StdioFileStream(const StdioFileStream&) = delete;
    StdioFileStream& operator=(const StdioFileStream&) = delete;

    /// Closes the stream; 0 when it was not open.
    virtual int Close();
    virtual bool IsOpen() const;
    /// Base 0 from the position, 1 from the end, 2 from the start; true on success.
    virtual bool Seek(int64_t offset, int base);
    virtual int64_t Tell32() const;
    virtual int64_t Tell() const;
    /// Answers the count of items written.
    virtual size_t Write(const void* buffer, size_t size, size_t count);
    virtual bool Flush();
    /// A formatted write; nothing when the stream is not open.
    virtual void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    std::FILE* file_ = nullptr;
};
