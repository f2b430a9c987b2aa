/*
 * Maps each annotation subtype to its Subtype name, whether it carries the markup part, and the
 * keys of its own fields, all through one table indexed by the enum's value. subtype_info indexes
 * that table directly, while subtype_by_name scans it and turns the matching position back into a
 * subtype. own_field finds a key's position in the subtype's key list and returns the slot at that
 * position in the record's parallel own vector. Because both lookups turn positions into subtypes,
 * the table's rows must stay in the enum's order.
 */
#include "platform/pdf/model/annotation.h"

#include <algorithm>

namespace pdf::model {
namespace {

using Keys = std::span<const std::string_view>;

// Each list is in the order its fields are set, and the vector of a record's own slots follows it.
// Some lists serve several subtypes: kSquareCircle serves Square and Circle, kPolygonLine serves
// Polygon and PolyLine, and kTextMarkup serves the four text markup subtypes.
constexpr std::string_view kText[] = {"Open", "Name", "State", "StateModel"};
constexpr std::string_view kLink[] = {"A", "Dest", "H", "PA", "QuadPoints", "BS"};
constexpr std::string_view kFreeText[] = {"DA", "Q", "RC", "DS", "CL", "IT", "BE", "RD", "BS", "LE"};
constexpr std::string_view kLine[] = {"L", "BS", "LE", "IC", "LL", "LLE", "Cap", "IT", "LLO", "CP", "Measure", "CO"};
constexpr std::string_view kSquareCircle[] = {"BS", "IC", "BE", "RD"};
constexpr std::string_view kPolygonLine[] = {"Vertices", "LE", "BS", "IC", "BE", "IT", "Measure"};
constexpr std::string_view kTextMarkup[] = {"QuadPoints"};
constexpr std::string_view kCaret[] = {"RD", "Sy"};
constexpr std::string_view kName[] = {"Name"};
constexpr std::string_view kInk[] = {"InkList", "BS"};
constexpr std::string_view kPopup[] = {"Parent", "Open"};
constexpr std::string_view kFileAttachment[] = {"FS", "Name"};
constexpr std::string_view kRichMedia[] = {"RichMediaSettings", "RichMediaContent"};
constexpr std::string_view kSound[] = {"Sound", "Name"};
constexpr std::string_view kMovie[] = {"T", "Movie", "A"};
constexpr std::string_view kScreen[] = {"T", "MK", "A", "AA"};
constexpr std::string_view kWidget[] = {"H", "MK", "A", "AA", "BS", "Parent"};
constexpr std::string_view kPrinterMark[] = {"MN"};
constexpr std::string_view kWatermark[] = {"FixedPrint"};
constexpr std::string_view k3D[] = {"3DD", "3DV", "3DA", "3DI", "3DB"};
constexpr std::string_view kRedact[] = {"QuadPoints", "IC", "RO", "OverlayText", "Repeat", "DA", "Q"};

// Indexed by AnnotationSubtype.
const AnnotationSubtypeInfo kSubtypes[kAnnotationSubtypeCount] = {
    {"Text", true, kText},
    {"Link", false, kLink},
    {"FreeText", true, kFreeText},
    {"Line", true, kLine},
    {"Square", true, kSquareCircle},
    {"Circle", true, kSquareCircle},
    {"Polygon", true, kPolygonLine},
    {"PolyLine", true, kPolygonLine},
    {"Highlight", true, kTextMarkup},
    {"Underline", true, kTextMarkup},
    {"Squiggly", true, kTextMarkup},
    {"StrikeOut", true, kTextMarkup},
    {"Caret", true, kCaret},
    {"Stamp", true, kName},
    {"Ink", true, kInk},
    {"Popup", false, kPopup},
    {"FileAttachment", true, kFileAttachment},
    {"RichMedia", false, kRichMedia},
    {"Sound", true, kSound},
    {"Movie", false, kMovie},
    {"Screen", false, kScreen},
    {"Widget", false, kWidget},
    {"PrinterMark", false, kPrinterMark},
    {"TrapNet", false, Keys{}},
    {"Watermark", false, kWatermark},
    {"3D", false, k3D},
    {"Projection", true, Keys{}},
    {"Redact", true, kRedact},
};

}  // namespace

// No range check: the subtype must be one of the 28 enumerators, since its value is the row index.
const AnnotationSubtypeInfo& subtype_info(AnnotationSubtype subtype) {
  return kSubtypes[static_cast<std::size_t>(subtype)];
}

// Compares byte for byte over all 28 rows, so "text" or "Annot" gives nothing.
std::optional<AnnotationSubtype> subtype_by_name(std::string_view name) {
  for (std::size_t i = 0; i < kAnnotationSubtypeCount; ++i)
    if (kSubtypes[i].name == name) return static_cast<AnnotationSubtype>(i);
  return std::nullopt;
}

// For Link and "Dest" the key sits at position 1, so the result is &own[1]; that slot holds
// nullptr when the dictionary lacks Dest.
Object** SubtypeRecord::own_field(std::string_view key) {
  const Keys keys = subtype_info(subtype).own_keys;
  const auto it = std::find(keys.begin(), keys.end(), key);
  // Also gives nullptr while own does not yet match the key list, as before hold_own_fields fills
  // it. TrapNet and Projection have no own keys, so every key gives nullptr for them.
  if (it == keys.end() || own.size() != keys.size()) return nullptr;
  return &own[static_cast<std::size_t>(it - keys.begin())];
}

}  // namespace pdf::model
