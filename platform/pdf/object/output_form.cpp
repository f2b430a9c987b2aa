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

// Bytes that need no escape are appended in runs, not one by one.
void append_name(std::string_view bytes, std::string& out) {
  out.push_back('/');
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (!name_byte_needs_escape(c)) continue;
    out.append(bytes.substr(run, i - run));
    const char escape[3] = {'#', hex_digits[c >> 4], hex_digits[c & 0xF]};
    out.append(escape, 3);
    run = i + 1;
  }
  out.append(bytes.substr(run));
}

namespace {

// The letter after the backslash for the eight bytes that get one, else 0.
char string_escape(char c) {
  switch (c) {
    case '\n': return 'n';
    case '\r': return 'r';
    case '\t': return 't';
    case '\b': return 'b';
    case '\f': return 'f';
    case '(': return '(';
    case ')': return ')';
    case '\\': return '\\';
    default: return 0;
  }
}

}  // namespace

void append_literal_string(std::string_view bytes, std::string& out) {
  out.push_back('(');
  std::size_t run = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char letter = string_escape(bytes[i]);
    if (letter == 0) continue;
    out.append(bytes.substr(run, i - run));
    const char escape[2] = {'\\', letter};
    out.append(escape, 2);
    run = i + 1;
  }
  out.append(bytes.substr(run));
  out.push_back(')');
}

namespace {

// An object of the document as a value: its output number and " 0 R". One
// outside the writer's object list has no number (0), and a reference must
// name an object that the file holds: it is written null, which is what
// readers make of a reference to a missing object.
void append_object_as_value(std::uint32_t position, std::string& out) {
  if (position == 0) {
    out.append("null");
    return;
  }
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
      append_object_as_value(static_cast<const IndirectObject*>(object)->output_position, out);
      break;
    case Kind::stream:
      append_object_as_value(static_cast<const Stream*>(object)->output_position, out);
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
