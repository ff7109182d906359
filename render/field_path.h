// "Name", "Name[3]" or "Name[2][5]": a field and its indexes as typed on the command line.
#pragma once

#include <string>
#include <vector>

namespace synthrender {

struct FieldPath {
    std::string name;
    std::vector<long> indexes;
};

// Throws UsageError when the text is not of that form.
FieldPath parse_field_path(const std::string& text);

}  // namespace synthrender
