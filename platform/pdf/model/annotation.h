#pragma once
// Annotation records: one per annotation dictionary of the input, shared by
// every page (and form field) that reaches it. A record holds the entries it
// models as the very objects of the dictionary, so writing them back into the
// same dictionary keeps the input's keys, order and values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/pdf/object/object.h"

namespace pdf::model {

// The 28 annotation subtypes, in the order of ISO 32000-1 table 169.
enum class AnnotationSubtype : std::uint8_t {
  Text, Link, FreeText, Line, Square, Circle, Polygon, PolyLine, Highlight, Underline,
  Squiggly, StrikeOut, Caret, Stamp, Ink, Popup, FileAttachment, RichMedia, Sound, Movie,
  Screen, Widget, PrinterMark, TrapNet, Watermark, ThreeD, Projection, Redact,
};
inline constexpr std::size_t kAnnotationSubtypeCount = 28;

struct AnnotationSubtypeInfo {
  std::string_view name;  // the Subtype name as the dictionary gives it ("3D" for ThreeD)
  bool markup;            // carries the markup part
  std::span<const std::string_view> own_keys;  // own fields, in the order they are set
};
const AnnotationSubtypeInfo& subtype_info(AnnotationSubtype subtype);
// The subtype of a Subtype name (compared byte for byte), or nothing.
std::optional<AnnotationSubtype> subtype_by_name(std::string_view name);

// Common fields of every annotation, in the order they are set.
inline constexpr std::array<std::string_view, 12> kCommonAnnotationKeys = {
    "Rect", "Contents", "P", "NM", "M", "F", "AP", "AS", "Border", "C", "StructParent", "OC"};
// Markup fields after T and Popup, in the order they are set.
inline constexpr std::array<std::string_view, 8> kMarkupKeys = {
    "CA", "RC", "CreationDate", "IRT", "Subj", "RT", "IT", "ExData"};

struct Annotation;

struct MarkupPart {
  Object* T = nullptr;
  // The pop-up annotation's record (its subtype is Popup), or nullptr.
  Annotation* Popup = nullptr;
  std::array<Object*, kMarkupKeys.size()> fields{};  // parallel to kMarkupKeys
};

struct SubtypeRecord {
  AnnotationSubtype subtype;
  Annotation* annotation = nullptr;  // the record this subtype record belongs to
  std::optional<MarkupPart> markup;  // present exactly for markup subtypes
  // Parallel to subtype_info(subtype).own_keys; nullptr where the key is absent.
  std::vector<Object*> own;

  // The slot of an own field by key, or nullptr when the subtype has no such
  // field. Used to replace a Widget's Parent.
  Object** own_field(std::string_view key);
  Object* const* own_field(std::string_view key) const { return const_cast<SubtypeRecord*>(this)->own_field(key); }
};

struct Annotation {
  // The indirect object holding the annotation's dictionary: the input's own,
  // or a new one (number 0) for a dictionary given directly in Annots.
  IndirectObject* containing_object = nullptr;
  // Set only once the subtype record is complete; absent when the dictionary
  // has no Subtype.
  std::optional<SubtypeRecord> subtype;
  std::array<Object*, kCommonAnnotationKeys.size()> common{};  // parallel to kCommonAnnotationKeys

  Dictionary* dictionary() const { return as<Dictionary>(containing_object->body); }
};

}  // namespace pdf::model
