#pragma once
// The output document in the making: the object list, the writer's own
// objects 1 to 3, the security state, the pending Parent entries, and the final
// write that numbers, encrypts and writes everything front to back.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/byte_sink.h"
#include "platform/clock.h"
#include "platform/crypto.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/object/heap.h"
#include "platform/pdf/object/object.h"
#include "platform/pdf/writer/box_arrays.h"
#include "platform/pdf/writer/inheritance.h"
#include "platform/pdf/writer/permissions.h"
#include "platform/pdf/writer/security.h"

namespace pdf::writer {

// Names the writing software in the document information.
inline constexpr char producer_text[] = "varobel 0.1.0";
inline constexpr char creator_text[] = "varobel";

class Document {
 public:
  // Starts a document: the information dictionary (object 1), the catalog
  // (object 2) and an empty page tree root (object 3).
  Document(Heap& heap, const platform::Clock& clock, platform::RandomSource& random);
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  Heap& heap() const noexcept { return heap_; }

  // The object list, in output order; an object's position (from 1) is its
  // output number, kept in its output_position. Only indirect objects and
  // streams belong to it. append() gives false, changing nothing, for an
  // object already listed or of another kind.
  bool append(Object* object);
  bool listed(const Object* object) const noexcept;
  const std::vector<Object*>& objects() const noexcept { return objects_; }
  // Takes every object after the first `count` off the list again, each no
  // longer listed (add-page withdraws a page whose gathering failed).
  void withdraw_objects(std::size_t count) noexcept;

  IndirectObject* information() const noexcept { return information_; }
  IndirectObject* catalog() const noexcept { return catalog_; }
  // The one page tree node, whose Kids the pages are appended to and whose
  // Count they raise. kids() and count() give nullptr when the entry is not
  // (or no longer) of its kind.
  IndirectObject* page_tree_root() const noexcept { return page_tree_root_; }
  Dictionary* page_tree() const noexcept { return as<Dictionary>(page_tree_root_->body); }
  Array* kids() const noexcept;
  Integer* count() const noexcept;

  // Dictionaries whose Parent names something that may not be written; the
  // final write first settles them.
  std::vector<Dictionary*>& pending_parents() noexcept { return pending_parents_; }
  // Sets to null every noted Parent entry whose value is neither null nor listed.
  void settle_pending_parents();

  // What add-page learnt of the input's ancestor chains, kept across pages.
  InheritanceMemo& inheritance_memo() noexcept { return inheritance_memo_; }
  // The page boxes' arrays, shared by the pages with equal boxes.
  BoxArrays& box_arrays() noexcept { return box_arrays_; }

  // The standard security handler, revision 3, 128-bit RC4: computes the
  // security state and appends the encryption dictionary's object. On failure
  // nothing is added, and the final write refuses to write an unprotected copy.
  Status set_up_encryption(std::string_view user_password, std::string_view owner_password,
                           const Permissions& permissions);
  bool encrypted() const noexcept { return security_.has_value(); }
  const SecurityState* security() const noexcept { return security_ ? &*security_ : nullptr; }
  IndirectObject* encryption_object() const noexcept { return encryption_object_; }

  // Writes the whole document to the sink, never seeking it. Gives the sink's
  // failure text once a write to it has failed (no further byte goes to it).
  Status write(platform::ByteSink& sink);

 private:
  IndirectObject* append_new(Dictionary* body);
  void set_direct_length(Stream& stream);
  Dictionary* trailer() const;

  Heap& heap_;
  const platform::Clock& clock_;
  platform::RandomSource& random_;
  std::vector<Object*> objects_;
  IndirectObject* information_ = nullptr;
  IndirectObject* catalog_ = nullptr;
  IndirectObject* page_tree_root_ = nullptr;
  std::vector<Dictionary*> pending_parents_;
  InheritanceMemo inheritance_memo_;
  BoxArrays box_arrays_;
  std::optional<SecurityState> security_;
  IndirectObject* encryption_object_ = nullptr;
  bool encryption_failed_ = false;
};

}  // namespace pdf::writer
