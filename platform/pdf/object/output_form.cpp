#include "platform/pdf/object/output_form.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace pdf {

void append_integer(std::int64_t value, std::string& out) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_real(double value, std::string& out) {
  // The C library's "%.6f" rounds the exact binary value half to even and
  // never uses an exponent; a negative value that rounds to zero keeps its sign.
  char buffer[400];
  if (!std::isfinite(value)) value = 0.0;  // no reader path makes one
  const int n = std::snprintf(buffer, sizeof buffer, "%.6f", value);
  if (n > 0) out.append(buffer, static_cast<std::size_t>(n));
}

namespace {

bool name_byte_needs_escape(unsigned char c) {
  if (c < 0x21 || c > 0x7E) return true;
  switch (c) {
    case '#': case '%': case '(': case ')': case '/': case '<':
    case '>': case '[': case ']': case '{': case '}':
      return true;
    default:
      return false;
  }
}

constexpr char hex_digits[] = "0123456789abcdef";

}  // namespace

void append_name(std::string_view bytes, std::string& out) {
  out.push_back('/');
  for (const char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (name_byte_needs_escape(c)) {
      out.push_back('#');
      out.push_back(hex_digits[c >> 4]);
      out.push_back(hex_digits[c & 0xF]);
    } else {
      out.push_back(ch);
    }
  }
}

void append_literal_string(std::string_view bytes, std::string& out) {
  out.push_back('(');
  for (const char ch : bytes) {
    switch (ch) {
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '(': out.append("\\("); break;
      case ')': out.append("\\)"); break;
      case '\\': out.append("\\\\"); break;
      default: out.push_back(ch);
    }
  }
  out.push_back(')');
}

namespace {

void append_number_reference(std::uint32_t position, std::string& out) {
  append_integer(position, out);
  out.append(" 0 R");
}

// Output form over direct values. Nesting of direct values is bounded by the
// parser, so the recursion depth is bounded too.
void append_value(const Object* object, std::string& out) {
  if (object == nullptr) return;
  switch (object->kind()) {
    case Kind::null: out.append("null"); break;
    case Kind::boolean: out.append(static_cast<const Boolean*>(object)->value ? "true" : "false"); break;
    case Kind::integer: append_integer(static_cast<const Integer*>(object)->value, out); break;
    case Kind::real: append_real(static_cast<const Real*>(object)->value, out); break;
    case Kind::string: append_literal_string(static_cast<const String*>(object)->bytes, out); break;
    case Kind::name: append_name(static_cast<const Name*>(object)->bytes, out); break;
    case Kind::array: {
      out.push_back('[');
      bool first = true;
      for (const Object* e : static_cast<const Array*>(object)->elements) {
        if (!first) out.push_back(' ');
        first = false;
        append_value(e, out);
      }
      out.push_back(']');
      break;
    }
    case Kind::dictionary: {
      out.append("<<");
      for (const auto& entry : *static_cast<const Dictionary*>(object)) {
        append_name(entry.key, out);
        out.push_back(' ');
        append_value(entry.value, out);
      }
      out.append(">>");
      break;
    }
    case Kind::reference: {
      const auto* r = static_cast<const Reference*>(object);
      append_integer(r->number, out);
      out.push_back(' ');
      append_integer(r->generation, out);
      out.append(" R");
      break;
    }
    case Kind::indirect_object:
      append_number_reference(static_cast<const IndirectObject*>(object)->output_position, out);
      break;
    case Kind::stream:
      append_number_reference(static_cast<const Stream*>(object)->output_position, out);
      break;
  }
}

void append_text(const Object* object, std::string& out) {
  if (object == nullptr) return;
  switch (object->kind()) {
    case Kind::string: out.append(static_cast<const String*>(object)->bytes); break;
    case Kind::name: out.append(static_cast<const Name*>(object)->bytes); break;
    case Kind::array: {
      out.push_back('[');
      bool first = true;
      for (const Object* e : static_cast<const Array*>(object)->elements) {
        if (!first) out.append(", ");
        first = false;
        append_text(e, out);
      }
      out.push_back(']');
      break;
    }
    case Kind::dictionary: {
      out.append("Dict(");
      for (const auto& entry : *static_cast<const Dictionary*>(object)) {
        out.push_back('"');
        out.append(entry.key);
        out.append("\": ");
        append_text(entry.value, out);
        out.append(", ");
      }
      out.push_back(')');
      break;
    }
    case Kind::reference: {
      const auto* r = static_cast<const Reference*>(object);
      out.append("Ref(");
      append_integer(r->number, out);
      out.push_back(' ');
      append_integer(r->generation, out);
      out.push_back(')');
      break;
    }
    case Kind::indirect_object:
      out.append("IObject:");
      append_integer(static_cast<const IndirectObject*>(object)->number, out);
      break;
    case Kind::stream: {
      const auto* s = static_cast<const Stream*>(object);
      out.append("Object stream ");
      append_integer(s->number, out);
      out.append(": ");
      append_text(s->dictionary, out);
      break;
    }
    default: append_value(object, out);
  }
}

}  // namespace

void append_output_form(const Object* object, std::string& out) { append_value(object, out); }

std::string output_form(const Object* object) {
  std::string out;
  append_value(object, out);
  return out;
}

std::string text_form(const Object* object) {
  std::string out;
  append_text(object, out);
  return out;
}

}  // namespace pdf
