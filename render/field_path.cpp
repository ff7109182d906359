#include "field_path.h"

#include "options.h"

namespace synthrender {

FieldPath parse_field_path(const std::string& text) {
    FieldPath path;
    const auto open = text.find('[');
    path.name = text.substr(0, open);
    if (path.name.empty()) throw UsageError{"bad field '" + text + "'"};
    auto pos = open;
    while (pos != std::string::npos) {
        const auto close = text.find(']', pos);
        long index = 0;
        if (close == std::string::npos ||
            !parse_int(text.substr(pos + 1, close - pos - 1), 0, 1L << 30, &index))
            throw UsageError{"bad index in '" + text + "'"};
        path.indexes.push_back(index);
        pos = close + 1;
        if (pos == text.size()) break;
        if (text[pos] != '[') throw UsageError{"bad field '" + text + "'"};
    }
    return path;
}

}  // namespace synthrender
