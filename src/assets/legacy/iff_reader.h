// A reader that walks an IFF image in memory: FORMs and chunks with big-endian tags and sizes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

/// Four characters as a big-endian tag ("FORM" is 0x464F524D).
constexpr uint32_t IffTag(const char (&text)[5]) {
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
}

/// Walks one image. A FORM is "FORM", a size n + 4 and a form type, then n bytes of nested elements; a
/// chunk is a tag, a size n and n bytes of data, with one pad byte after an odd n. Tags and sizes are
/// big-endian; numbers inside chunks are little-endian unless asked otherwise.
///
/// The reader never leaves the image: an element is entered only when it lies wholly inside the element
/// that holds it (or the image), a 65th open level is refused, and every read stays inside the innermost
/// open element. A refused read gives 0 (or an empty text), keeps the position and sets the sticky
/// failure flag. Each refusal or inconsistency also leaves a diagnostic text (file name, the path of open
/// tags, the message and the tag at the position) that nothing shows. The image belongs to the caller
/// and must outlive the reader.
class IffReader {
public:
    static constexpr int kStackCapacity = 64;

    IffReader(const uint8_t* image, size_t size);

    /// Keeps a copy of the file name for the diagnostics.
    void SetName(const char* name);

    /// The element at the position is a FORM (of that type, unless the type is 0).
    bool IsForm(uint32_t formType) const;
    /// The tag is not 0 and the element at the position has it.
    bool IsChunk(uint32_t tag) const;
    /// The four bytes at the position, big-endian; 0 when fewer are left.
    uint32_t PeekTag() const;

    /// Pushes the FORM and moves past its type. False when it is not there or does not fit.
    bool EnterForm(uint32_t formType);
    /// Pushes the chunk and moves past its size. False for tag 0, another tag, or a chunk that does not fit.
    bool EnterChunk(uint32_t tag);
    /// Pops the innermost element (its type or tag must match unless 0) and moves to its end.
    bool ExitForm(uint32_t formType);
    /// The same for a chunk, moving past its pad byte when it has one; with the check flag, bytes still
    /// left in the chunk leave a diagnostic.
    bool ExitChunk(uint32_t tag, bool checkExtra);
    /// Moves past the element at the position, FORM or chunk, as a chunk of its size with its pad byte.
    bool SkipElement();

    /// Depth at least 1 and the position at the end of the innermost element.
    bool AtEnd() const;
    /// Bytes from the position to the end of the innermost element; 0 at depth 0.
    uint32_t BytesLeft() const;
    int Depth() const { return depth_; }
    /// The size of the FORM or chunk last entered.
    uint32_t LastFormSize() const { return lastFormSize_; }
    uint32_t LastChunkSize() const { return lastChunkSize_; }

    /// Reads four bytes and moves past them.
    uint32_t ReadU32(bool bigEndian = false);
    /// Copies a zero-terminated text into a buffer of `capacity` bytes and moves past its terminator. A
    /// text longer than capacity - 1 bytes is cut (its rest is skipped); a text that runs to the end of
    /// the element ends there.
    void ReadString(char* target, size_t capacity);
    /// Moves past a zero-terminated text and returns it; null (position kept) when no terminator lies
    /// inside the element. The client never calls it: its readers keep every text they pass.
    const char* SkipString();
    /// The bytes at the position and a move past n of them, for readers of their own records; null when
    /// fewer than n are left.
    const uint8_t* TakeBytes(uint32_t n);

    /// Some read or step was refused since construction.
    bool Failed() const { return failed_; }
    const std::string& LastDiagnostic() const { return diagnostic_; }

private:
    struct Entry {
        size_t start = 0;  ///< offset of the element's tag
        uint32_t size = 0;
        uint32_t tag = 0;  ///< the form type of a FORM, else the chunk's tag
        bool form = false;
    };

    /// Offset of the end of the innermost element, or of the image.
    size_t Limit() const;
    bool Push(size_t start, uint32_t size, uint32_t tag, bool form);
    bool Pop(uint32_t tag, bool form, Entry& entry);
    uint32_t Read32At(size_t offset, bool bigEndian) const;
    void Diagnose(const char* message);

    std::string name_;
    const uint8_t* image_;
    size_t size_;
    size_t position_ = 0;
    uint32_t lastFormSize_ = 0;
    uint32_t lastChunkSize_ = 0;
    Entry stack_[kStackCapacity];
    int depth_ = 0;
    bool failed_ = false;
    std::string diagnostic_;
};
