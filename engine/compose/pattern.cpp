#include "engine/compose/pattern.h"

#include <cstring>

namespace synth {

bool Pattern::same_cells(const Pattern& other) const {
    if (row != other.row) return false;
    for (size_t i = 0; i < cells.size(); ++i)
        if (std::memcmp(&cells[i], &other.cells[i], sizeof(float)) != 0) return false;
    return velocities == other.velocities && attrs == other.attrs;
}

}  // namespace synth
