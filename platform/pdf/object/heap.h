#pragma once
// The arena that owns every PDF object of a run. Reader and writer allocate
// from it; nothing is freed before the heap goes, so plain pointers stay valid
// and identity is pointer equality. Three exceptions: one Name object stands for
// each distinct name, one Integer for each small value read from the input,
// and references replaced by the resolution walk are reused for the next ones
// read.

#include <array>
#include <bit>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf/object/entry_arena.h"
#include "platform/pdf/object/name_table.h"
#include "platform/pdf/object/object.h"

namespace pdf {

class Heap {
 public:
  Heap() = default;
  Heap(const Heap&) = delete;
  Heap& operator=(const Heap&) = delete;

  Null* null() { return &nulls_.emplace_back(); }
  Boolean* boolean(bool v) { return &booleans_.emplace_back(v); }
  Integer* integer(std::int64_t v) { return &integers_.emplace_back(v); }
  // An integer read from the input: small ones, which documents repeat
  // endlessly (lengths, box corners, flags), are one object each. Only for
  // values nothing will change (the writer changes its own Count only).
  Integer* read_integer(std::int64_t v) {
    if (v < 0 || v >= kSharedIntegers) return integer(v);
    Integer*& shared = shared_integers_[static_cast<std::size_t>(v)];
    if (shared == nullptr) shared = integer(v);
    return shared;
  }
  Real* real(double v) { return &reals_.emplace_back(v); }
  // A real read from the input: documents repeat a few (page sizes, matrix
  // entries) on every page, so one of the last few made is given again for
  // the same bits. Only for values nothing will change.
  Real* read_real(double v) {
    const auto bits = std::bit_cast<std::uint64_t>(v);
    for (Real* recent : recent_reals_) {
      if (recent != nullptr && std::bit_cast<std::uint64_t>(recent->value) == bits) return recent;
    }
    Real* made = real(v);
    recent_reals_[next_recent_real_] = made;
    next_recent_real_ = (next_recent_real_ + 1) % recent_reals_.size();
    return made;
  }
  String* string(std::string_view bytes) { return &strings_.emplace_back(std::string(bytes)); }
  String* string(std::string&& bytes) { return &strings_.emplace_back(std::move(bytes)); }
  String* string(const char* bytes) { return string(std::string_view(bytes)); }
  // One Name object per distinct byte string: names are shared, never changed.
  Name* name(std::string_view bytes) {
    if (Name* known = name_table_.find(bytes)) return known;
    return add_name(std::string(bytes));
  }
  Name* name(std::string&& bytes) {
    if (Name* known = name_table_.find(bytes)) return known;
    return add_name(std::move(bytes));
  }
  Name* name(const char* bytes) { return name(std::string_view(bytes)); }
  Array* array() { return &arrays_.emplace_back(); }
  Array* array(std::vector<Object*> elements) { return &arrays_.emplace_back(std::move(elements)); }
  Dictionary* dictionary() { return &dictionaries_.emplace_back(); }
  // Room for `count` entries in a dictionary that has none yet, cut from the
  // arena: for dictionaries whose size is known once they are read.
  void make_room(Dictionary& dictionary, std::size_t count) {
    if (dictionary.slot_count() == 0 && count != 0) dictionary.use_borrowed_room(entry_arena_.allocate(count), count);
  }
  Reference* reference(std::int64_t number, std::int64_t generation) {
    if (released_references_.empty()) return &references_.emplace_back(number, generation);
    Reference* reused = released_references_.back();
    released_references_.pop_back();
    reused->number = number;
    reused->generation = generation;
    return reused;
  }
  // Takes back a reference that nothing holds any more, for the next one made.
  // The parser puts each reference it reads in exactly one place, and the
  // resolution walk replaces it there with the object it leads to: from then
  // on it is garbage, and a large document makes millions of them.
  void release_reference(Reference* reference) { released_references_.push_back(reference); }
  IndirectObject* indirect(std::int64_t number, std::int64_t generation, Object* body) {
    return &indirects_.emplace_back(number, generation, body);
  }
  Stream* stream(std::int64_t number, std::int64_t generation, Dictionary* dictionary,
                 std::string_view data) {
    return &streams_.emplace_back(number, generation, dictionary, data);
  }

 private:
  Name* add_name(std::string&& bytes) {
    Name* name = &names_.emplace_back(std::move(bytes));
    name_table_.insert(name);
    return name;
  }

  // Before the dictionaries: they destroy their entries in its room.
  EntryArena entry_arena_;
  std::deque<Null> nulls_;
  std::deque<Boolean> booleans_;
  std::deque<Integer> integers_;
  static constexpr std::int64_t kSharedIntegers = 1024;
  std::array<Integer*, kSharedIntegers> shared_integers_{};
  std::deque<Real> reals_;
  std::array<Real*, 8> recent_reals_{};
  std::size_t next_recent_real_ = 0;
  std::deque<String> strings_;
  std::deque<Name> names_;
  NameTable name_table_;
  std::deque<Array> arrays_;
  std::deque<Dictionary> dictionaries_;
  std::deque<Reference> references_;
  std::vector<Reference*> released_references_;
  std::deque<IndirectObject> indirects_;
  std::deque<Stream> streams_;
};

}  // namespace pdf
