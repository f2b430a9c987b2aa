#pragma once
// The inheritance walk of add-page: the attributes a page takes from its
// ancestors in the input's page tree (ISO 32000-1, 7.7.3.4), placed into the
// page dictionary itself because the output page tree has one node only.

#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>

#include "platform/pdf/object/object.h"

namespace pdf::writer {

inline constexpr std::array<std::string_view, 4> kInheritableKeys = {"Resources", "MediaBox", "CropBox", "Rotate"};

// What the walk from an ancestor up to the end of its chain finds, kept across
// pages so that a deep page tree costs each node once rather than once per
// page below it. Add-page changes only pages (their rebuild) and widget
// annotations (their Parent); a kept chain that passes through such an
// object notes what it relied on and is walked again once that has changed.
class InheritanceMemo {
 public:
  struct Found {
    Object* value = nullptr;     // nullptr: no ancestor on the chain holds the key
    std::uint32_t distance = 0;  // steps from the chain's first node to its holder
  };
  struct Chain {
    std::array<Found, kInheritableKeys.size()> keys{};  // only from nodes before a failing one
    bool fails = false;  // the chain reaches an object whose body is not a dictionary
    // The nearest object on the chain that add-page may change, or nullptr,
    // and the stamp of what the chain relies on in it.
    const IndirectObject* relied_on = nullptr;
    std::uint64_t relied_stamp = 0;
  };
  // What chains rely on in an object that add-page may change: its body and
  // its Parent and inheritable entries as they were, and the same for the
  // next such object up the chain. Noting it again gives a new stamp, so the
  // chains that relied on an older state no longer hold.
  struct Reliance {
    const Object* body = nullptr;
    std::array<const Object*, kInheritableKeys.size() + 1> entries{};
    const IndirectObject* next = nullptr;
    std::uint64_t next_stamp = 0;
    std::uint64_t stamp = 0;
  };

  const Chain* find(const IndirectObject* node) const {
    auto it = chains_.find(node);
    return it == chains_.end() ? nullptr : &it->second;
  }
  const Chain* keep(const IndirectObject* node, const Chain& chain) {
    return &chains_.insert_or_assign(node, chain).first->second;
  }
  const Reliance* reliance(const IndirectObject* node) const {
    auto it = reliances_.find(node);
    return it == reliances_.end() ? nullptr : &it->second;
  }
  void rely_on(const IndirectObject* node, const Reliance& reliance) { reliances_.insert_or_assign(node, reliance); }
  std::uint64_t new_stamp() noexcept { return ++stamps_; }

 private:
  std::unordered_map<const IndirectObject*, Chain> chains_;
  std::unordered_map<const IndirectObject*, Reliance> reliances_;
  std::uint64_t stamps_ = 0;
};

// Walks the chain of Parent entries from `parent`, each ancestor at most once
// and never the page object itself, and appends to `page` each of Resources,
// MediaBox, CropBox and Rotate that it lacks, from the nearest ancestor that
// holds the key (the same object, not a copy), nearer ancestors' keys first.
// The walk goes to the end of the chain, which ends at a value that is not an
// indirect object. Throws pdf::Error("Invalid Parent object") at an ancestor
// whose body is not a dictionary; keys taken before then stay.
void inherit_attributes(InheritanceMemo& memo, const IndirectObject* page_object, Dictionary& page, Object* parent);

}  // namespace pdf::writer
