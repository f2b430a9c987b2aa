#include "platform/pdf/model/page_reading.h"

#include <memory>
#include <string>

#include "platform/pdf/model/annotation_reading.h"
#include "platform/pdf/model/values.h"
#include "platform/pdf/object/error.h"

namespace pdf::model {
namespace {

std::unique_ptr<Rectangle> read_box(ReadContext& context, const Dictionary& page, std::string_view key) {
  Object* entry = page.get(key);
  if (entry == nullptr) return nullptr;
  const auto* array = as<Array>(resolve_direct(context.follow(entry)));
  if (array == nullptr) throw Error("Page " + std::string(key) + " not an array");
  return std::make_unique<Rectangle>(read_rectangle(*array));
}

}  // namespace

Page read_page(ReadContext& context, Dictionary& page_dictionary) {
  Page page;
  page.page_dictionary = &page_dictionary;
  page.Parent = page_dictionary.get("Parent");

  if (Object* entry = page_dictionary.get("LastModified")) {
    const auto* text = as<String>(resolve_direct(context.follow(entry)));
    if (text == nullptr) throw Error("Page dictionary LastModified != string");
    page.LastModified = std::make_unique<Date>(read_date(text->bytes));
  }

  if (Object* entry = page_dictionary.get("Resources")) {
    Object* followed = context.follow(entry);
    const auto* resources = as<Dictionary>(resolve_direct(followed));
    if (resources == nullptr)
      throw Error("Invalid resource dictionary (" + std::string(kind_word(followed->kind())) + ")");
    page.resources = read_resources(*resources);
  } else if (const Dictionary* inherited = context.inheritance().find(context, page.Parent)) {
    page.resources = read_resources(*inherited);
  }

  page.MediaBox = read_box(context, page_dictionary, "MediaBox");
  page.CropBox = read_box(context, page_dictionary, "CropBox");
  page.BleedBox = read_box(context, page_dictionary, "BleedBox");
  page.TrimBox = read_box(context, page_dictionary, "TrimBox");
  page.ArtBox = read_box(context, page_dictionary, "ArtBox");

  page.BoxColorInfo = page_dictionary.get("BoxColorInfo");
  page.Contents = page_dictionary.get("Contents");

  if (Object* entry = page_dictionary.get("Rotate")) {
    const auto* rotate = as<Integer>(resolve_direct(context.follow(entry)));
    if (rotate == nullptr) throw Error("Invalid Page Rotate object");
    page.Rotate = rotate->value;
  }

  for (std::size_t i = 0; i < kHeldPageKeys.size(); ++i) {
    if (Object* value = page_dictionary.get(kHeldPageKeys[i])) page.held.push_back({static_cast<std::uint8_t>(i), value});
  }

  if (auto annotations = read_annotation_list(context, page_dictionary))
    page.annotations = std::make_unique<std::vector<Annotation*>>(std::move(*annotations));
  return page;
}

}  // namespace pdf::model
