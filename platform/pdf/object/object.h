#pragma once
// The eleven kinds of PDF object. Objects are owned by a Heap and handled as
// plain pointers: identity is pointer equality, sharing is free, and absent
// (no object) is nullptr, distinct from the null object.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/object/dictionary_key.h"

namespace pdf {

enum class Kind : std::uint8_t {
  null,
  boolean,
  integer,
  real,
  string,
  name,
  array,
  dictionary,
  reference,
  indirect_object,
  stream,
};

// The kind as error texts print it ("%T"): null, boolean, ..., indirect object.
std::string_view kind_word(Kind kind);

class Object {
 public:
  Kind kind() const noexcept { return kind_; }
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Set by the reader's resolution walk on what it has walked: a mark in the
  // object (in room the kind leaves free) instead of a set of millions of
  // addresses.
  bool resolution_walked() const noexcept { return resolution_walked_; }
  void mark_resolution_walked() noexcept { resolution_walked_ = true; }

 protected:
  explicit Object(Kind kind) noexcept : kind_(kind) {}
  ~Object() = default;

 private:
  Kind kind_;
  bool resolution_walked_ = false;
};

class Null final : public Object {
 public:
  static constexpr Kind object_kind = Kind::null;
  Null() noexcept : Object(object_kind) {}
};

class Boolean final : public Object {
 public:
  static constexpr Kind object_kind = Kind::boolean;
  explicit Boolean(bool v) noexcept : Object(object_kind), value(v) {}
  bool value;
};

class Integer final : public Object {
 public:
  static constexpr Kind object_kind = Kind::integer;
  explicit Integer(std::int64_t v) noexcept : Object(object_kind), value(v) {}
  std::int64_t value;
};

class Real final : public Object {
 public:
  static constexpr Kind object_kind = Kind::real;
  explicit Real(double v) noexcept : Object(object_kind), value(v) {}
  double value;
};

// Any bytes; no character encoding is implied.
class String final : public Object {
 public:
  static constexpr Kind object_kind = Kind::string;
  explicit String(std::string b) : Object(object_kind), bytes(std::move(b)) {}
  std::string bytes;
};

// The bytes of a name, without the leading slash and with #xx escapes decoded.
class Name final : public Object {
 public:
  static constexpr Kind object_kind = Kind::name;
  explicit Name(std::string b) : Object(object_kind), bytes(std::move(b)) {}
  std::string bytes;
};

class Array final : public Object {
 public:
  static constexpr Kind object_kind = Kind::array;
  Array() : Object(object_kind) {}
  explicit Array(std::vector<Object*> e) : Object(object_kind), elements(std::move(e)) {}
  std::vector<Object*> elements;
};

// A mapping from name bytes to present values that keeps the order in which
// keys were first set. Removed keys leave a hole that iteration skips, so the
// positions of the other entries stay put while a walk holds them. Large
// dictionaries get a hash index so lookups stay O(1).
class Dictionary final : public Object {
 public:
  static constexpr Kind object_kind = Kind::dictionary;
  struct Entry {
    DictionaryKey key;
    Object* value;  // nullptr marks a removed entry
  };

  Dictionary() : Object(object_kind) {}
  ~Dictionary();

  Object* get(std::string_view key) const;
  bool contains(std::string_view key) const { return get(key) != nullptr; }
  // Replaces the value in place, or appends the key at the end of the order.
  void set(std::string_view key, Object* value);
  // The same, taking over a key already made (the parser makes each once).
  void set(DictionaryKey&& key, Object* value);
  // As set, but does nothing when the value is absent.
  void set_if_present(std::string_view key, Object* value) {
    if (value != nullptr) set(key, value);
  }
  void remove(std::string_view key);
  // Makes room for this many entries in all (the parser knows a dictionary's
  // size once it has read it, and sizes it once).
  void reserve(std::size_t count) {
    if (count > capacity_) grow_to(count);
  }
  // Takes room for `capacity` entries that the dictionary does not own (the
  // heap's entry arena, which outlives it). Only while it has no room yet.
  void use_borrowed_room(Entry* room, std::size_t capacity);

  std::size_t size() const noexcept { return live_; }
  bool empty() const noexcept { return live_ == 0; }

  // Slots in key order; a slot whose value is nullptr was removed. Indexing by
  // slot lets a walk keep its place while the dictionary changes in place.
  std::size_t slot_count() const noexcept { return size_; }
  const Entry& slot(std::size_t i) const { return entries_[i]; }
  // Replaces the value of a live slot, keeping its place.
  void set_slot_value(std::size_t i, Object* value);

  // The live entries in key order.
  class Iterator {
   public:
    Iterator(const Dictionary* d, std::size_t i) : d_(d), i_(i) { skip(); }
    const Entry& operator*() const { return d_->entries_[i_]; }
    const Entry* operator->() const { return &d_->entries_[i_]; }
    Iterator& operator++() {
      ++i_;
      skip();
      return *this;
    }
    bool operator==(const Iterator& o) const { return i_ == o.i_; }

   private:
    void skip() {
      while (i_ < d_->size_ && d_->entries_[i_].value == nullptr) ++i_;
    }
    const Dictionary* d_;
    std::size_t i_;
  };
  Iterator begin() const { return Iterator(this, 0); }
  Iterator end() const { return Iterator(this, size_); }

 private:
  // The hash index of a large dictionary: open addressing over entry positions.
  struct Index {
    std::vector<std::uint32_t> slots;
    std::size_t tombstones = 0;  // slots of removed keys, until the next rebuild
  };
  // Room the dictionary owns starts with this header, then the entries: the
  // index lives there, not in the dictionary, which stays at three words.
  // Borrowed room has no header, so a dictionary that needs an index (from
  // index_threshold live keys on) first moves into room of its own.
  struct RoomHeader {
    Index* index;  // nullptr until needed
  };
  static std::size_t room_bytes(std::size_t capacity) { return sizeof(RoomHeader) + capacity * sizeof(Entry); }
  RoomHeader* header() const noexcept { return reinterpret_cast<RoomHeader*>(entries_) - 1; }
  Index* index() const noexcept { return room_borrowed_ || entries_ == nullptr ? nullptr : header()->index; }
  std::int64_t find(std::string_view key) const;
  void rebuild_index();
  void index_insert(std::uint32_t position);
  void compact();
  void grow_to(std::size_t capacity);
  void append(DictionaryKey&& key, Object* value);

  // The counts first: they fill the room after the kind, and with the entries
  // held by a bare pointer and the index in their room a dictionary (millions
  // of them in a large document) takes three words.
  bool room_borrowed_ = false;  // entries_ lies in the heap's entry arena
  std::uint32_t live_ = 0;
  std::uint32_t size_ = 0;  // slots in use: the live entries and the holes of removed ones
  std::uint32_t capacity_ = 0;
  Entry* entries_ = nullptr;
};

// "N G R" of the input: a reference that has not been replaced by its object.
class Reference final : public Object {
 public:
  static constexpr Kind object_kind = Kind::reference;
  Reference(std::int64_t n, std::int64_t g) noexcept : Object(object_kind), number(n), generation(g) {}
  std::int64_t number;
  std::int64_t generation;
};

// An object of the document, written as a value as "N 0 R" with its output number.
class IndirectObject final : public Object {
 public:
  static constexpr Kind object_kind = Kind::indirect_object;
  IndirectObject(std::int64_t n, std::int64_t g, Object* b) noexcept
      : Object(object_kind), number(n), generation(g), body(b) {}
  // The writer's object list position (from 1), 0 while not in the list.
  // First, in the room after the kind.
  std::uint32_t output_position = 0;
  std::int64_t number;
  std::int64_t generation;
  Object* body;  // nullptr: an object with nothing between obj and endobj
};

// A stream: its dictionary and its stored data, still in the encoding of its
// filters. The data is a view into the input buffer until something replaces
// it with bytes of its own (owned_data keeps them alive).
class Stream final : public Object {
 public:
  static constexpr Kind object_kind = Kind::stream;
  Stream(std::int64_t n, std::int64_t g, Dictionary* d, std::string_view stored) noexcept
      : Object(object_kind), number(n), generation(g), dictionary(d), data(stored) {}
  void own_data(std::string bytes) {
    owned_data = std::make_unique<std::string>(std::move(bytes));
    data = *owned_data;
  }
  std::uint32_t output_position = 0;  // first, in the room after the kind
  std::int64_t number;
  std::int64_t generation;
  Dictionary* dictionary;
  std::string_view data;
  // Few streams own their bytes: a pointer keeps the others small.
  std::unique_ptr<std::string> owned_data;
};

// The object as T when it is of T's kind, else nullptr (also for absent).
template <class T>
T* as(Object* object) noexcept {
  return object != nullptr && object->kind() == T::object_kind ? static_cast<T*>(object) : nullptr;
}
template <class T>
const T* as(const Object* object) noexcept {
  return object != nullptr && object->kind() == T::object_kind ? static_cast<const T*>(object) : nullptr;
}
inline bool is(const Object* object, Kind kind) noexcept { return object != nullptr && object->kind() == kind; }

// Resolve to a direct object: unwraps nested indirect objects, at most 20 of
// them; deeper nesting, or an indirect object without a body, gives absent.
Object* resolve_direct(Object* object) noexcept;

// The array conversions; each throws pdf::Error with its own text.
std::vector<double> numbers_strict(const Array& array);         // "Type error"
std::vector<std::int64_t> integers_strict(const Array& array);  // "Type error"
double number_as_real(const Object* object);                     // "Not a number"
std::vector<double> numbers_resolving(const Array& array);       // "Array element not a number"

}  // namespace pdf
