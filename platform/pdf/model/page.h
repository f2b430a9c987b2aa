#pragma once
// The page handle: what the reader reads from one input page dictionary and
// the writer puts back into that same dictionary when it adds the page.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/pdf/model/annotation.h"
#include "platform/pdf/model/resources.h"
#include "platform/pdf/object/object.h"

namespace pdf::model {

// A date of the form D:YYYYMMDDHHmmSS with an optional offset, fields held as
// written (no range checks).
struct Date {
  std::int64_t year = 0;
  std::int64_t month = 0;
  std::int64_t day = 0;
  std::int64_t hour = 0;
  std::int64_t minute = 0;
  std::int64_t second = 0;
  char offset_sign = '+';  // '+', '-' or 'Z'
  std::int64_t offset_hours = 0;
  std::int64_t offset_minutes = 0;
};

// The four numbers of a box array in the array's order; corners are not
// normalised.
struct Rectangle {
  double llx = 0;
  double lly = 0;
  double urx = 0;
  double ury = 0;
};

// Page entries held unchanged after Rotate, in the order the writer sets them.
inline constexpr std::array<std::string_view, 17> kHeldPageKeys = {
    "Group", "Thumb", "B", "Dur", "Trans", "AA", "Metadata", "PieceInfo", "StructParents",
    "ID", "PZ", "SeparationInfo", "Tabs", "TemplateInstantiated", "PresSteps", "UserUnit", "VP"};

struct Page {
  // The input's indirect object holding the page dictionary.
  IndirectObject* page_object = nullptr;
  // The input's own page dictionary, shared, keys in input order.
  Dictionary* page_dictionary = nullptr;

  // Fields in the order the writer puts them back. The date, absent from
  // most pages, is held out of line (nullptr when absent), so that the
  // records of a document of many pages stay small.
  Object* Parent = nullptr;  // the Parent entry as it was when the page was read
  std::unique_ptr<Date> LastModified;
  Resources resources;  // own, inherited, or empty: always present
  // The boxes are the input's arrays, each found to hold four numbers
  // (nullptr when absent). Nothing changes a number in an array, so the
  // writer reads the same rectangle from it (read_rectangle) that the reader
  // checked, and no page holds a copy of its own.
  const Array* CropBox = nullptr;
  const Array* MediaBox = nullptr;
  const Array* BleedBox = nullptr;
  const Array* TrimBox = nullptr;
  const Array* ArtBox = nullptr;
  Object* BoxColorInfo = nullptr;
  Object* Contents = nullptr;
  std::optional<std::int64_t> Rotate;
  // The held entries the page has, in kHeldPageKeys order: the key's place in
  // kHeldPageKeys and the value (most pages have none, so no fixed array).
  struct HeldEntry {
    std::uint8_t key;
    Object* value;
  };
  // A list held out of line: one pointer in the records of pages without any.
  class HeldEntries {
   public:
    void push_back(HeldEntry entry) {
      if (list_ == nullptr) list_ = std::make_unique<std::vector<HeldEntry>>();
      list_->push_back(entry);
    }
    std::size_t size() const { return list_ == nullptr ? 0 : list_->size(); }
    const HeldEntry& operator[](std::size_t i) const { return (*list_)[i]; }
    const HeldEntry* begin() const { return list_ == nullptr ? nullptr : list_->data(); }
    const HeldEntry* end() const { return list_ == nullptr ? nullptr : list_->data() + list_->size(); }

   private:
    std::unique_ptr<std::vector<HeldEntry>> list_;
  };
  HeldEntries held;
  // Absent (nullptr) without an Annots key; present (possibly empty) with one.
  // A record may stand more than once. Held out of line: one pointer in the
  // records of pages without annotations.
  std::unique_ptr<std::vector<Annotation*>> annotations;
};

}  // namespace pdf::model
