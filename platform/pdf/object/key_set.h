#pragma once
// A fixed list of keys looked up together in one dictionary. The model reads
// a page or an annotation by asking for a dozen or more keys, most of them
// absent; one pass over a small dictionary's entries answers them all, where
// a lookup per key passes over the entries once per key.

#include <span>
#include <string_view>
#include <vector>

#include "platform/pdf/object/dictionary_key.h"
#include "platform/pdf/object/object.h"

namespace pdf {

class KeySet {
 public:
  // The keys must be distinct and outlive the set (string literals, constant arrays).
  explicit KeySet(std::span<const std::string_view> keys);

  std::size_t size() const noexcept { return keys_.size(); }
  // values[i] becomes dictionary.get(keys[i]), for each i below size().
  void find_in(const Dictionary& dictionary, std::span<Object*> values) const;

 private:
  std::span<const std::string_view> keys_;
  std::vector<DictionaryKey::Image> images_;  // parallel to keys_
  std::vector<std::size_t> long_keys_;        // keys with no image: too long to be held in place
};

}  // namespace pdf
