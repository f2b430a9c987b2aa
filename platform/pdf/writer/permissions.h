#pragma once
// The rights a protected document grants, as the standard security handler's
// user access permissions (ISO 32000-1, table 22).

namespace pdf::writer {

struct Permissions {
  bool print = false;                      // bit 3
  bool modify = false;                     // bit 4
  bool extract = false;                    // bit 5: copy text and graphics
  bool annotate = false;                   // bit 6
  bool fill_forms = false;                 // bit 9
  bool extract_for_accessibility = false;  // bit 10
  bool assemble = false;                   // bit 11: insert, rotate, delete pages
  bool print_high_quality = false;         // bit 12
};

}  // namespace pdf::writer
