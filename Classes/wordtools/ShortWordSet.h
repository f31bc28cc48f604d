// A set of short texts (up to 7 bytes) packed into 64-bit keys in one open-addressed table:
// the answer-list run asks it about up to 120 letter orderings per word, which a set of
// strings answers an order of magnitude slower.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

class ShortWordSet {
public:
    // Adds `text`; texts that are empty or longer than 7 bytes are not kept.
    void insert(std::string_view text);
    // Whether `text` was added.
    bool contains(std::string_view text) const;
    bool empty() const { return count_ == 0; }
    void clear();

private:
    static uint64_t keyOf(std::string_view text);
    size_t slotOf(uint64_t key) const;
    void grow();

    std::vector<uint64_t> slots_;
    size_t count_ = 0;
};
