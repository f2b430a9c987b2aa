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
// page below it. Only chains that are free of loops and that pass through
// nothing add-page changes (pages, widget annotations) are kept: everything
// else in the input keeps its entries while pages are added.
class InheritanceMemo {
 public:
  struct Found {
    Object* value = nullptr;  // nullptr: no ancestor on the chain holds the key
    std::uint32_t distance = 0;  // steps from the chain's first node to its holder
  };
  struct Chain {
    std::array<Found, kInheritableKeys.size()> keys{};  // only from nodes before a failing one
    bool fails = false;  // the chain reaches an object whose body is not a dictionary
  };

  const Chain* find(const IndirectObject* node) const {
    auto it = chains_.find(node);
    return it == chains_.end() ? nullptr : &it->second;
  }
  void keep(const IndirectObject* node, const Chain& chain) { chains_.emplace(node, chain); }

 private:
  std::unordered_map<const IndirectObject*, Chain> chains_;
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
