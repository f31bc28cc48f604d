/*
 * Each text becomes one nonzero integer, stored by linear probing in a table where 0 marks a free
 * slot. Growth keeps the table at most half full, so a probe always ends; slotOf needs a non-empty
 * table whose size is a power of two, because it wraps with a mask.
 */
#include "wordtools/ShortWordSet.h"

uint64_t ShortWordSet::keyOf(std::string_view text) {
    if (text.empty() || text.size() > 7)
        return 0;
    // The length goes into the top byte, so "a" and "a\0" cannot meet.
    uint64_t key = static_cast<uint64_t>(text.size()) << 56;
    // "ab" gives 0x0200000000006261: length 2 on top, first letter lowest.
    for (size_t i = 0; i < text.size(); ++i)
        key |= static_cast<uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    return key;
}

size_t ShortWordSet::slotOf(uint64_t key) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
    while (slots_[slot] != 0 && slots_[slot] != key)
        slot = (slot + 1) & mask;
    return slot;
}

void ShortWordSet::grow() {
    std::vector<uint64_t> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 1024 : old.size() * 2, 0);
    count_ = 0;
    // A slot depends on the table size, so every key is placed anew.
    for (uint64_t key : old) {
        if (key != 0) {
            slots_[slotOf(key)] = key;
            ++count_;
        }
    }
}

void ShortWordSet::insert(std::string_view text) {
    const uint64_t key = keyOf(text);
    if (key == 0)
        return;
    // True for the empty table too, which creates it; with 1024 slots it is first true at 512 keys
    // (1026 > 1024).
    if ((count_ + 1) * 2 > slots_.size())
        grow();
    uint64_t& slot = slots_[slotOf(key)];
    if (slot == 0) {
        slot = key;
        ++count_;
    }
}

bool ShortWordSet::contains(std::string_view text) const {
    const uint64_t key = keyOf(text);
    return key != 0 && !slots_.empty() && slots_[slotOf(key)] == key;
}

void ShortWordSet::clear() {
    slots_.clear();
    count_ = 0;
}
