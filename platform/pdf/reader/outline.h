#pragma once
// The document outline as read from the input (ISO 32000-1, 12.3.3). It is
// not carried into the output, but reading it checks it, and its destinations
// and actions join the resolution walk.

#include <cstdint>
#include <deque>
#include <optional>

#include "platform/pdf/model/read_context.h"
#include "platform/pdf/reader/resolution_walk.h"

namespace pdf::reader {

// A container (no Title) or an item (with Title).
struct OutlineNode {
  IndirectObject* object = nullptr;
  bool is_item = false;
  OutlineNode* parent = nullptr;
  OutlineNode* previous = nullptr;  // items only
  OutlineNode* next = nullptr;      // items only
  OutlineNode* first = nullptr;
  OutlineNode* last = nullptr;
  std::optional<std::int64_t> count;
  // Items only: Title and the followed values of Dest, A, C and F.
  String* title = nullptr;
  Object* destination = nullptr;
  Object* action = nullptr;
  Object* color = nullptr;
  Object* flags = nullptr;
};

struct Outline {
  std::deque<OutlineNode> nodes;  // nodes.front() is the root once read
  OutlineNode* root() { return nodes.empty() ? nullptr : &nodes.front(); }
};

// Reads the catalog's Outlines entry; nothing when it is absent or null.
// Throws pdf::Error.
std::optional<Outline> read_outline(model::ReadContext& context, ResolutionWalk& walk, const Dictionary& catalog);

}  // namespace pdf::reader
