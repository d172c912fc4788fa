// A bounded reader of IFF images: FORMs and chunks entered only when they fit inside what holds them.
#include "assets/legacy/iff_reader.h"

#include <cstring>

namespace {

constexpr uint32_t kFormTag = IffTag("FORM");
// A tag and a size, four bytes each. A FORM's header adds its four-byte type, which makes 12.
constexpr size_t kChunkHeader = 8;
constexpr size_t kFormHeader = 12;

// Goes from the high byte down, so 0x464F524D comes out as "FORM". Bytes outside printable ASCII
// become "?", since the tag may be arbitrary data.
void AppendTag(std::string& out, uint32_t tag) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((tag >> shift) & 0xFF);
        out.push_back(c >= 32 && c < 127 ? c : '?');
    }
}

}  // namespace

// A null image counts as 0 bytes, so the length checks refuse every read before the pointer is
// used.
IffReader::IffReader(const uint8_t* image, size_t size) : image_(image), size_(image != nullptr ? size : 0) {}

void IffReader::SetName(const char* name) { name_ = name != nullptr ? name : ""; }

// Serves FORMs and chunks alike, because a FORM's size counts its type: a chunk at offset 12 with
// size 5 ends at 12 + 8 + 5 = 25.
size_t IffReader::Limit() const {
    if (depth_ == 0) return size_;
    const Entry& top = stack_[depth_ - 1];
    return top.start + kChunkHeader + top.size;
}

// Checks no bounds; callers first make sure that four bytes are left. The bytes 01 00 00 00 give 1
// little-endian and 0x01000000 big-endian.
uint32_t IffReader::Read32At(size_t offset, bool bigEndian) const {
    const uint8_t* p = image_ + offset;
    if (bigEndian) return static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    return static_cast<uint32_t>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
}

void IffReader::Diagnose(const char* message) {
    diagnostic_ = name_ + ": ";
    for (int i = 0; i < depth_; ++i) {
        AppendTag(diagnostic_, stack_[i].tag);
        diagnostic_ += '/';
    }
    diagnostic_ += ' ';
    diagnostic_ += message;
    diagnostic_ += " at ";
    AppendTag(diagnostic_, PeekTag());
}

uint32_t IffReader::PeekTag() const {
    // The position never passes the limit, so this unsigned difference cannot wrap; each step that
    // moves the position keeps that rule.
    if (Limit() - position_ < 4) return 0;
    return Read32At(position_, true);
}

bool IffReader::IsForm(uint32_t formType) const {
    if (Limit() - position_ < kFormHeader || Read32At(position_, true) != kFormTag) return false;
    return formType == 0 || Read32At(position_ + 8, true) == formType;
}

// Tag 0 is refused because `PeekTag` also answers 0 when the element has run out.
bool IffReader::IsChunk(uint32_t tag) const { return tag != 0 && PeekTag() == tag; }

// Needs at least 8 bytes left at `start`, which both callers have checked; otherwise the
// subtraction would wrap. The limit is still the parent's here, as the new entry is not yet on the
// stack. The position is left to the caller.
bool IffReader::Push(size_t start, uint32_t size, uint32_t tag, bool form) {
    // The element must lie wholly inside what holds it, and the stack has room for 64 open levels.
    if (size > Limit() - start - kChunkHeader) {
        Diagnose("element passes the end of its parent");
        failed_ = true;
        return false;
    }
    if (depth_ == kStackCapacity) {
        Diagnose("nesting deeper than 64 levels");
        failed_ = true;
        return false;
    }
    stack_[depth_++] = Entry{start, size, tag, form};
    return true;
}

// A FORM that is not there leaves only a diagnostic, so a caller may try and go on; a malformed
// one also sets the failure flag.
bool IffReader::EnterForm(uint32_t formType) {
    if (!IsForm(formType)) {
        Diagnose("expected FORM");
        return false;
    }
    const uint32_t size = Read32At(position_ + 4, true);
    // With size 2 the FORM would end at start + 10 while the position moved to start + 12, past
    // the limit.
    if (size < 4) {  // the size counts the form type
        Diagnose("FORM too small for its type");
        failed_ = true;
        return false;
    }
    // The type is taken from the image, not from the argument, which may be 0; `ExitForm` later
    // compares against it.
    if (!Push(position_, size, Read32At(position_ + 8, true), true)) return false;
    lastFormSize_ = size;
    position_ += kFormHeader;
    return true;
}

bool IffReader::EnterChunk(uint32_t tag) {
    if (tag == 0 || Limit() - position_ < kChunkHeader || Read32At(position_, true) != tag) {
        Diagnose("expected chunk");
        return false;
    }
    const uint32_t size = Read32At(position_ + 4, true);
    if (!Push(position_, size, tag, false)) return false;
    lastChunkSize_ = size;
    position_ += kChunkHeader;
    return true;
}

// Levels must close innermost first and by the matching kind of exit. On a mismatch the stack
// stays as it was.
bool IffReader::Pop(uint32_t tag, bool form, Entry& entry) {
    if (depth_ == 0) {
        Diagnose("nothing to leave");
        failed_ = true;
        return false;
    }
    entry = stack_[depth_ - 1];
    if (entry.form != form || (tag != 0 && entry.tag != tag)) {
        Diagnose(form ? "leaving a FORM that is not open" : "leaving a chunk that is not open");
        failed_ = true;
        return false;
    }
    --depth_;
    return true;
}

bool IffReader::ExitForm(uint32_t formType) {
    Entry entry;
    if (!Pop(formType, true, entry)) return false;
    // Jumps to the end from the stored start, so whatever was left unread inside is passed over.
    position_ = entry.start + kChunkHeader + entry.size;
    return true;
}

bool IffReader::ExitChunk(uint32_t tag, bool checkExtra) {
    // Has to come before the pop, which would make `BytesLeft` measure the parent. Leftover bytes
    // do not count as a failure.
    if (checkExtra && depth_ > 0 && BytesLeft() != 0) Diagnose("bytes left in chunk");
    Entry entry;
    if (!Pop(tag, false, entry)) return false;
    // After the pop the limit is the parent's. A chunk at 12 with size 5 ends at 25, and the next
    // element starts at 26.
    position_ = entry.start + kChunkHeader + entry.size;
    // The pad byte after an odd size, where the parent still has it.
    if ((entry.size & 1) != 0 && position_ < Limit()) ++position_;
    return true;
}

bool IffReader::SkipElement() {
    if (Limit() - position_ < kChunkHeader) {
        Diagnose("no element to skip");
        failed_ = true;
        return false;
    }
    const uint32_t size = Read32At(position_ + 4, true);
    // The same fit test as in `Push`, but nothing is put on the stack, so skipping works even with
    // 64 levels open.
    if (size > Limit() - position_ - kChunkHeader) {
        Diagnose("element passes the end of its parent");
        failed_ = true;
        return false;
    }
    position_ += kChunkHeader + size;
    if ((size & 1) != 0 && position_ < Limit()) ++position_;
    return true;
}

// False at depth 0 even at the end of the image, so a loop on it needs an open element.
bool IffReader::AtEnd() const { return depth_ >= 1 && position_ == Limit(); }

uint32_t IffReader::BytesLeft() const { return depth_ == 0 ? 0 : static_cast<uint32_t>(Limit() - position_); }

uint32_t IffReader::ReadU32(bool bigEndian) {
    if (depth_ == 0 || BytesLeft() < 4) {
        Diagnose("read past the element");
        failed_ = true;
        return 0;
    }
    const uint32_t value = Read32At(position_, bigEndian);
    position_ += 4;
    return value;
}

void IffReader::ReadString(char* target, size_t capacity) {
    // Terminated before any check, so a refused read leaves an empty text. A null target or
    // capacity 0 only skips the text.
    if (target != nullptr && capacity > 0) *target = 0;
    if (depth_ == 0 || BytesLeft() == 0) {
        Diagnose("read past the element");
        failed_ = true;
        return;
    }
    const size_t left = BytesLeft();
    const auto* start = image_ + position_;
    const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, left));
    const size_t length = end != nullptr ? static_cast<size_t>(end - start) : left;
    if (end == nullptr) Diagnose("text runs to the end of the element");
    if (target != nullptr && capacity > 0) {
        // With capacity 4, "HELLO" is kept as "HEL", yet the position moves 6 bytes, past the
        // whole text and its terminator.
        const size_t kept = length < capacity - 1 ? length : capacity - 1;
        std::memcpy(target, start, kept);
        target[kept] = 0;
    }
    position_ += end != nullptr ? length + 1 : length;
}

// The result points into the image and lives as long as it does. A terminator is therefore
// required, where `ReadString` can add its own.
const char* IffReader::SkipString() {
    if (depth_ == 0 || BytesLeft() == 0) {
        Diagnose("read past the element");
        failed_ = true;
        return nullptr;
    }
    const auto* start = image_ + position_;
    const auto* end = static_cast<const uint8_t*>(std::memchr(start, 0, BytesLeft()));
    if (end == nullptr) {
        Diagnose("text without terminator");
        failed_ = true;
        return nullptr;
    }
    position_ += static_cast<size_t>(end - start) + 1;
    return reinterpret_cast<const char*>(start);
}

// Returns a pointer into the image, not a copy. Asking for 0 bytes succeeds inside an open
// element, even at its end.
const uint8_t* IffReader::TakeBytes(uint32_t n) {
    if (depth_ == 0 || BytesLeft() < n) {
        Diagnose("read past the element");
        failed_ = true;
        return nullptr;
    }
    const uint8_t* bytes = image_ + position_;
    position_ += n;
    return bytes;
}
