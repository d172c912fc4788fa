// Seekable file streams over C runtime file handles: the read-only and the read-write stream of the archives.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

/// A stream over one open file. Paths are the client's disk form ("\" separators, any letter case) and
/// are opened through the path layer; the handle is a C runtime stream that the stream owns and closes.
class FileStream {
public:
    /// Where a seek counts from.
    enum SeekBase : int { kFromCurrent = 0, kFromEnd = 1, kFromStart = 2 };

    virtual ~FileStream();
    FileStream(const FileStream&) = delete;
    FileStream& operator=(const FileStream&) = delete;

    /// Closes the handle when it is open; 0 on success, the system's error value otherwise, -1 when
    /// the stream was already closed.
    virtual int Close();
    /// Moves the position by a signed 64-bit offset from the base; true when the system accepts it.
    virtual bool Seek(int64_t offset, int base);
    /// The low 32 bits of the position. The client never calls it: the archive reader seeks to the
    /// offsets its tables give and never asks where it stands.
    virtual uint32_t Tell32() const;
    virtual int64_t Tell() const;
    /// Reads size * count bytes. True only when every byte was read: a short read is a failure, so no
    /// caller ever takes stale buffer bytes for file content.
    virtual bool Read(void* buffer, size_t size, size_t count);
    virtual uint32_t Size32() const;
    /// The file size taken when the stream was created; 0 when the file did not open.
    virtual uint64_t Size() const;
    /// Replaces the handle (the stream owns and later closes the new one); the size stays as it was.
    /// The client never calls it: a packaged data file's archive reads through the file's mapped view, so
    /// its stream is closed rather than handed the mapping's file.
    virtual void SetHandle(std::FILE* handle);

    std::FILE* GetHandle() const { return handle_; }

protected:
    /// Uses `handle` when it is not null, else opens the path with the C runtime mode.
    FileStream(const std::string& path, std::FILE* handle, const char* mode);

    std::FILE* handle_ = nullptr;
    uint64_t size_ = 0;
};

/// The read-only stream.
class Win32FileStream : public FileStream {
public:
    Win32FileStream(const std::string& path, std::FILE* handle = nullptr);
    ~Win32FileStream() override;
    /// True when the position is not below the size.
    virtual bool IsAtEnd() const;

protected:
    Win32FileStream(const std::string& path, std::FILE* handle, const char* mode);
};

/// The read-write stream: the file must exist; it is opened for reading and writing.
class Win32FileStreamRW : public Win32FileStream {
public:
    Win32FileStreamRW(const std::string& path, std::FILE* handle = nullptr);
    ~Win32FileStreamRW() override;

    virtual bool IsOpen() const;
    /// Writes `length` bytes at the position; `count` is not used. True when every byte was written.
    virtual bool Write(const void* buffer, size_t length, size_t count);
    virtual bool Flush();
    /// Formats into a 1000-byte buffer (longer text is cut) and writes the formatted bytes; nothing on a
    /// closed stream. The client never calls it: it writes no text into a package file.
    virtual void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));
};
