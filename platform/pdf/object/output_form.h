#pragma once
// The two forms of every kind: the output form, the exact bytes the writer puts
// into the document, and the text form, which error texts embed.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pdf/object/object.h"

namespace pdf {

// Appends the output form of a value. An indirect object or stream met as a
// value is written "N 0 R" with its output position, or null when it has none
// (it is not among the objects written).
void append_output_form(const Object* object, std::string& out);
std::string output_form(const Object* object);

// The pieces of the output form, for serialisers that treat some values
// differently (the writer's encrypting serialiser).
void append_integer(std::int64_t value, std::string& out);
void append_real(double value, std::string& out);
void append_name(std::string_view bytes, std::string& out);
void append_literal_string(std::string_view bytes, std::string& out);

std::string text_form(const Object* object);

}  // namespace pdf
