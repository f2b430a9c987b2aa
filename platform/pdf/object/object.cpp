/*
 * Implements kind names, the insertion-ordered Dictionary and the array number conversions. A
 * dictionary keeps its entries in one block, owned or borrowed from the heap's arena, and scans
 * them linearly until it holds index_threshold live keys; from then on an open-addressing index of
 * entry positions, held in the owned block's header, answers lookups. set and remove locate keys
 * through find; remove leaves a hole and a tombstone, and compact and rebuild_index renumber or
 * reindex once holes or load grow too large.
 */
#include "platform/pdf/object/object.h"

#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>

#include "platform/pdf/object/error.h"
#include "platform/pdf/object/key_hash.h"

namespace pdf {

std::string_view kind_word(Kind kind) {
  switch (kind) {
    case Kind::null: return "null";
    case Kind::boolean: return "boolean";
    case Kind::integer: return "integer";
    case Kind::real: return "real";
    case Kind::string: return "string";
    case Kind::name: return "name";
    case Kind::array: return "array";
    case Kind::dictionary: return "dictionary";
    case Kind::reference: return "reference";
    case Kind::indirect_object: return "indirect object";
    case Kind::stream: return "stream";
  }
  return "unknown";
}

namespace {

// Small dictionaries are searched linearly; from this size on they get an index.
constexpr std::size_t index_threshold = 12;
// empty_slot ends a probe; removed_slot marks a removed key that probes step over, since keys
// placed after it may lie further on.
constexpr std::uint32_t empty_slot = 0xFFFFFFFFu;
constexpr std::uint32_t removed_slot = 0xFFFFFFFEu;

std::size_t hash_key(std::string_view key) { return static_cast<std::size_t>(key_hash(key)); }

}  // namespace

// Returns the entry's position, or -1 when the key is absent or present only as a hole.
std::int64_t Dictionary::find(std::string_view key) const {
  const Index* index = this->index();
  if (index == nullptr) {
    DictionaryKey::Image image;
    if (DictionaryKey::image_of(key, image)) {
      for (std::size_t i = 0; i < size_; ++i) {
        if (entries_[i].key.has_image(image) && entries_[i].value != nullptr) return static_cast<std::int64_t>(i);
      }
      return -1;
    }
    // Sizes and first bytes settle most mismatches without a call to memcmp.
    const std::size_t size = key.size();
    for (std::size_t i = 0; i < size_; ++i) {
      const Entry& entry = entries_[i];
      if (entry.key.size() != size || entry.value == nullptr) continue;
      // A zero-length key matches the first live zero-length entry without reading key[0].
      if (size == 0 || (entry.key[0] == key[0] && std::memcmp(entry.key.data(), key.data(), size) == 0))
        return static_cast<std::int64_t>(i);
    }
    return -1;
  }
  const std::vector<std::uint32_t>& slots = index->slots;
  // Slot counts are powers of two, so the mask wraps probes; append keeps fewer than half the
  // slots in use, so a probe always reaches empty_slot.
  const std::size_t mask = slots.size() - 1;
  for (std::size_t probe = hash_key(key) & mask;; probe = (probe + 1) & mask) {
    const std::uint32_t at = slots[probe];
    if (at == empty_slot) return -1;
    if (at != removed_slot && entries_[at].key == key) return at;
  }
}

Object* Dictionary::get(std::string_view key) const {
  const std::int64_t at = find(key);
  return at < 0 ? nullptr : entries_[static_cast<std::size_t>(at)].value;
}

void Dictionary::index_insert(std::uint32_t position) {
  Index& index = *this->index();
  std::vector<std::uint32_t>& slots = index.slots;
  const std::size_t mask = slots.size() - 1;
  // Reuses the first empty or removed slot on the probe path; reusing a removed one lowers the
  // tombstone count that append checks.
  std::size_t probe = hash_key(entries_[position].key) & mask;
  while (slots[probe] != empty_slot && slots[probe] != removed_slot) probe = (probe + 1) & mask;
  if (slots[probe] == removed_slot) --index.tombstones;
  slots[probe] = position;
}

void Dictionary::rebuild_index() {
  // A load of at most one quarter after a rebuild leaves room for as many
  // insertions and removals as there are live keys before the next one.
  std::size_t capacity = 32;
  while (capacity < std::size_t{live_} * 4 + 4) capacity *= 2;
  if (room_borrowed_) grow_to(capacity_);  // the index lives in owned room
  if (header()->index == nullptr) header()->index = new Index;
  Index& index = *header()->index;
  index.slots.assign(capacity, empty_slot);
  index.tombstones = 0;
  // Only live positions are indexed and no entry moves, so slot numbers held by a walk stay valid.
  for (std::size_t i = 0; i < size_; ++i) {
    if (entries_[i].value != nullptr) index_insert(static_cast<std::uint32_t>(i));
  }
}

Dictionary::~Dictionary() {
  std::destroy_n(entries_, size_);
  // Borrowed room stays with the arena and an empty dictionary has none; owned room is freed from
  // its header, where it was allocated.
  if (room_borrowed_ || entries_ == nullptr) return;
  delete header()->index;
  ::operator delete(header());
}

void Dictionary::grow_to(std::size_t capacity) {
  if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("dictionary too large");
  static_assert(alignof(RoomHeader) >= alignof(Entry) && sizeof(RoomHeader) % alignof(Entry) == 0);
  auto* header = static_cast<RoomHeader*>(::operator new(room_bytes(capacity)));
  // The index moves with the entries and positions do not change, so its slots stay valid; from
  // borrowed room index() is nullptr and the new header starts without one.
  header->index = index();
  auto* grown = reinterpret_cast<Entry*>(header + 1);
  std::uninitialized_move_n(entries_, size_, grown);
  std::destroy_n(entries_, size_);
  // Borrowed room stays with the arena.
  if (!room_borrowed_ && entries_ != nullptr) ::operator delete(this->header());
  room_borrowed_ = false;
  entries_ = grown;
  capacity_ = static_cast<std::uint32_t>(capacity);
}

void Dictionary::use_borrowed_room(Entry* room, std::size_t capacity) {
  // Ignored, without error, once the dictionary has room or when no room is given.
  if (capacity_ != 0 || room == nullptr) return;
  if (capacity > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("dictionary too large");
  entries_ = room;
  capacity_ = static_cast<std::uint32_t>(capacity);
  room_borrowed_ = true;
}

void Dictionary::set(std::string_view key, Object* value) {
  // An absent value is ignored, since nullptr in an entry marks a hole.
  if (value == nullptr) return;
  const std::int64_t at = find(key);
  if (at >= 0) {
    entries_[static_cast<std::size_t>(at)].value = value;
    return;
  }
  append(DictionaryKey(key), value);
}

void Dictionary::set(DictionaryKey&& key, Object* value) {
  if (value == nullptr) return;
  const std::int64_t at = find(key.view());
  if (at >= 0) {
    entries_[static_cast<std::size_t>(at)].value = value;
    return;
  }
  append(std::move(key), value);
}

void Dictionary::append(DictionaryKey&& key, Object* value) {
  // Growth by half again: a dictionary read at its size and then given a key
  // or two (a page its inherited attributes) stays close to that size.
  if (size_ == capacity_) grow_to(std::size_t{size_} + size_ / 2 + 1);
  std::construct_at(entries_ + size_, Entry{std::move(key), value});
  ++size_;
  ++live_;
  if (const Index* index = this->index()) {
    // Keep the load (tombstones included) at most one half.
    if ((live_ + index->tombstones) * 2 >= index->slots.size()) {
      rebuild_index();
    } else {
      index_insert(size_ - 1);
    }
  } else if (live_ >= index_threshold) {
    rebuild_index();
  }
}

void Dictionary::set_slot_value(std::size_t i, Object* value) {
  // A hole or an out-of-range slot is left as it is, so live_ stays right.
  if (value != nullptr && i < size_ && entries_[i].value != nullptr) entries_[i].value = value;
}

void Dictionary::remove(std::string_view key) {
  const std::int64_t at = find(key);
  if (at < 0) return;
  entries_[static_cast<std::size_t>(at)].value = nullptr;
  --live_;
  if (Index* index = this->index()) {
    std::vector<std::uint32_t>& slots = index->slots;
    const std::size_t mask = slots.size() - 1;
    // find just found this position on the key's probe path, so the loop below stops at its slot.
    std::size_t probe = hash_key(key) & mask;
    while (slots[probe] != static_cast<std::uint32_t>(at)) probe = (probe + 1) & mask;
    slots[probe] = removed_slot;
    ++index->tombstones;
  }
  // Holes are dropped once they outnumber the live entries; positions change
  // only then, which walks that hold slot numbers never trigger (they set, not remove).
  const std::uint32_t removed = size_ - live_;
  // Example: of 200 keys, the 101st removal leaves 101 holes and 99 live keys and compacts to 99
  // slots; the floor of 16 spares small dictionaries.
  if (removed > 16 && removed > live_) compact();
}

void Dictionary::compact() {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size_; ++i) {
    if (entries_[i].value == nullptr) continue;
    if (kept != i) entries_[kept] = std::move(entries_[i]);
    ++kept;
  }
  std::destroy(entries_ + kept, entries_ + size_);
  size_ = static_cast<std::uint32_t>(kept);
  if (index() != nullptr) rebuild_index();
}

Object* resolve_direct(Object* object) noexcept {
  // Each pass unwraps one level; a value still indirect on the 21st pass gives nullptr, so 20
  // wrappers resolve and 21 do not. A missing body makes object nullptr, which as rejects, so
  // nullptr returns.
  for (int unwrapped = 0; unwrapped <= 20; ++unwrapped) {
    auto* indirect = as<IndirectObject>(object);
    if (indirect == nullptr) return object;
    if (unwrapped == 20) return nullptr;
    object = indirect->body;
  }
  return nullptr;
}

std::vector<double> numbers_strict(const Array& array) {
  std::vector<double> numbers;
  numbers.reserve(array.elements.size());
  for (const Object* e : array.elements) {
    if (auto* i = as<Integer>(e)) {
      // Only integers and reals pass; an indirect object wrapping a number throws too.
      numbers.push_back(static_cast<double>(i->value));
    } else if (auto* r = as<Real>(e)) {
      numbers.push_back(r->value);
    } else {
      throw Error("Type error");
    }
  }
  return numbers;
}

std::vector<std::int64_t> integers_strict(const Array& array) {
  std::vector<std::int64_t> numbers;
  numbers.reserve(array.elements.size());
  for (const Object* e : array.elements) {
    auto* i = as<Integer>(e);
    if (i == nullptr) throw Error("Type error");
    numbers.push_back(i->value);
  }
  return numbers;
}

double number_as_real(const Object* object) {
  if (auto* i = as<Integer>(object)) return static_cast<double>(i->value);
  if (auto* r = as<Real>(object)) return r->value;
  throw Error("Not a number");
}

std::vector<double> numbers_resolving(const Array& array) {
  std::vector<double> numbers;
  numbers.reserve(array.elements.size());
  for (Object* e : array.elements) {
    try {
      // A failed resolution yields nullptr, which number_as_real rejects; its text is replaced by
      // this function's own.
      numbers.push_back(number_as_real(resolve_direct(e)));
    } catch (const Error&) {
      throw Error("Array element not a number");
    }
  }
  return numbers;
}

}  // namespace pdf

// Millions of dictionaries in a large document: keep each at three words.
static_assert(sizeof(void*) != 8 || sizeof(pdf::Dictionary) == 24);
