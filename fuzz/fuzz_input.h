#pragma once
// One fuzz input read as a stream of values. Past its end every read gives zeros and a take gives what is
// left, so a harness never measures lengths itself. A value of several bytes takes them in order, first byte
// first: two reads written in one expression would leave that order to the compiler, and an input would then
// mean one thing to one build and another to the next.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    bool More() const { return at_ < size_; }
    bool Done() const { return at_ >= size_; }

    uint8_t U8() { return at_ < size_ ? data_[at_++] : 0; }
    /// Low byte first.
    uint16_t U16() {
        const uint16_t low = U8();
        return static_cast<uint16_t>(low | U8() << 8);
    }
    /// High byte first, as packets carry their numbers.
    uint16_t U16BigEndian() {
        const uint16_t high = U8();
        return static_cast<uint16_t>(high << 8 | U8());
    }
    /// Low half first.
    uint32_t U32() {
        const uint32_t low = U16();
        return low | static_cast<uint32_t>(U16()) << 16;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }

    /// Up to `n` bytes: fewer where the input ends first.
    std::vector<uint8_t> Take(size_t n) {
        n = n < size_ - at_ ? n : size_ - at_;
        std::vector<uint8_t> out(data_ + at_, data_ + at_ + n);
        at_ += n;
        return out;
    }
    std::string TakeText(size_t n) {
        const std::vector<uint8_t> bytes = Take(n);
        return std::string(bytes.begin(), bytes.end());
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
