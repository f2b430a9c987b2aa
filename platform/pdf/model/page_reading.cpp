/*
 * Builds a Page record from one input page dictionary. A single KeySet pass fills an array of
 * entry slots indexed by PageKey, and read_page then takes each modelled entry from its slot.
 * Entries it must check (LastModified, Resources, the boxes, Rotate) are followed through the
 * ReadContext and tested; the others are kept as written. Resources fall back to the inheritance
 * search, and the annotation list is read last. Checks run in field order, so the first failing
 * entry's pdf::Error is the one thrown.
 */
#include "platform/pdf/model/page_reading.h"

#include <array>
#include <memory>
#include <string>

#include "platform/pdf/model/annotation_reading.h"
#include "platform/pdf/model/values.h"
#include "platform/pdf/object/error.h"
#include "platform/pdf/object/key_set.h"

namespace pdf::model {
namespace {

// The page entries the reader looks at, found in one pass over the page
// dictionary: the fields first, then the held keys in their order.
enum PageKey : std::size_t {
  kParent,
  kLastModified,
  kResources,
  kMediaBox,
  kCropBox,
  kBleedBox,
  kTrimBox,
  kArtBox,
  kBoxColorInfo,
  kContents,
  kRotate,
  // The held keys take the slots after the fields: held key i sits at slot kFirstHeld + i, and i
  // is what HeldEntry::key stores.
  kFirstHeld,
};
// Eleven fields plus seventeen held keys give 28 slots.
constexpr std::size_t kPageKeyCount = kFirstHeld + kHeldPageKeys.size();
constexpr std::array<std::string_view, kPageKeyCount> kPageKeys = [] {
  // These eleven names must stay in PageKey order, since the enum values index this array; the
  // loop then copies the held keys after them.
  std::array<std::string_view, kPageKeyCount> keys = {"Parent",  "LastModified", "Resources",    "MediaBox",
                                                      "CropBox", "BleedBox",     "TrimBox",      "ArtBox",
                                                      "BoxColorInfo", "Contents", "Rotate"};
  for (std::size_t i = 0; i < kHeldPageKeys.size(); ++i) keys[kFirstHeld + i] = kHeldPageKeys[i];
  return keys;
}();

// Gives back the input array itself, not a Rectangle; read_rectangle is called only for its check.
// Following and resolving first lets a box given by reference to an indirect array pass, as the
// tests' MediaBox 4 0 R does.
const Array* read_box(ReadContext& context, Object* entry, std::string_view key) {
  if (entry == nullptr) return nullptr;
  const auto* array = as<Array>(resolve_direct(context.follow(entry)));
  if (array == nullptr) throw Error("Page " + std::string(key) + " not an array");
  read_rectangle(*array);  // throws for anything but four numbers
  return array;
}

}  // namespace

Page read_page(ReadContext& context, Dictionary& page_dictionary) {
  // Static, so the key set is built once and shared by every page read.
  static const KeySet page_keys(kPageKeys);
  std::array<Object*, kPageKeyCount> entries;
  page_keys.find_in(page_dictionary, entries);

  Page page;
  page.page_dictionary = &page_dictionary;
  // Kept as the entry stands, unchecked; the inheritance search below is given this same value.
  page.Parent = entries[kParent];

  if (Object* entry = entries[kLastModified]) {
    const auto* text = as<String>(resolve_direct(context.follow(entry)));
    if (text == nullptr) throw Error("Page dictionary LastModified != string");
    page.LastModified = std::make_unique<Date>(read_date(text->bytes));
  }

  // An own Resources entry wins over inheritance, and one that is not a dictionary throws instead
  // of falling back. The message names the kind of the followed object, before resolve_direct, so
  // a reference to an integer object reports "indirect object".
  if (Object* entry = entries[kResources]) {
    Object* followed = context.follow(entry);
    const auto* resources = as<Dictionary>(resolve_direct(followed));
    if (resources == nullptr)
      throw Error("Invalid resource dictionary (" + std::string(kind_word(followed->kind())) + ")");
    page.resources = read_resources(context.color_spaces(), *resources);
  } else if (const Dictionary* inherited = context.inheritance().find(context, page.Parent)) {
    page.resources = read_resources(context.color_spaces(), *inherited);
  }

  page.MediaBox = read_box(context, entries[kMediaBox], "MediaBox");
  page.CropBox = read_box(context, entries[kCropBox], "CropBox");
  page.BleedBox = read_box(context, entries[kBleedBox], "BleedBox");
  page.TrimBox = read_box(context, entries[kTrimBox], "TrimBox");
  page.ArtBox = read_box(context, entries[kArtBox], "ArtBox");

  // BoxColorInfo and Contents are kept unfollowed and unchecked.
  page.BoxColorInfo = entries[kBoxColorInfo];
  page.Contents = entries[kContents];

  if (Object* entry = entries[kRotate]) {
    // Only an Integer passes; a real such as 90.0 is refused.
    const auto* rotate = as<Integer>(resolve_direct(context.follow(entry)));
    if (rotate == nullptr) throw Error("Invalid Page Rotate object");
    page.Rotate = rotate->value;
  }

  // Pushing in index order keeps held in kHeldPageKeys order, the order the writer sets them.
  for (std::size_t i = 0; i < kHeldPageKeys.size(); ++i) {
    if (Object* value = entries[kFirstHeld + i]) page.held.push_back({static_cast<std::uint8_t>(i), value});
  }

  // No Annots key yields no list, leaving annotations nullptr; an Annots key yields a list,
  // possibly empty.
  if (auto annotations = read_annotation_list(context, page_dictionary))
    page.annotations = std::make_unique<std::vector<Annotation*>>(std::move(*annotations));
  return page;
}

}  // namespace pdf::model
