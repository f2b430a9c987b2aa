#include "platform/pdf/object/key_set.h"

#include <algorithm>
#include <cstdint>

namespace pdf {

namespace {

// Past this many slots a dictionary has, or will soon have, its hash index:
// a lookup per key is then cheaper than comparing every entry with every key.
constexpr std::size_t kLargestScanned = 16;

}  // namespace

KeySet::KeySet(std::span<const std::string_view> keys) : keys_(keys), images_(keys.size()) {
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (DictionaryKey::image_of(keys[i], images_[i])) continue;
    // No key held in place or on the heap ends in this byte: the scan never
    // matches it, and the key is looked up on its own.
    images_[i] = DictionaryKey::Image{0, std::uint64_t{0xFE} << 56};
    long_keys_.push_back(i);
  }
}

void KeySet::find_in(const Dictionary& dictionary, std::span<Object*> values) const {
  std::fill(values.begin(), values.end(), nullptr);
  if (dictionary.slot_count() > kLargestScanned) {
    for (std::size_t i = 0; i < keys_.size(); ++i) values[i] = dictionary.get(keys_[i]);
    return;
  }
  for (std::size_t slot = 0; slot < dictionary.slot_count(); ++slot) {
    const Dictionary::Entry& entry = dictionary.slot(slot);
    if (entry.value == nullptr) continue;
    for (std::size_t i = 0; i < images_.size(); ++i) {
      if (entry.key.has_image(images_[i])) {
        values[i] = entry.value;
        break;
      }
    }
  }
  for (std::size_t i : long_keys_) values[i] = dictionary.get(keys_[i]);
}

}  // namespace pdf
