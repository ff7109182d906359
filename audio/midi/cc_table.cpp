/*
 * Lookups find no row and no table, the table count is 0, and apply_cc() refuses every controller.
 */
#include "audio/midi/cc_table.h"

namespace SYNTH_NS {

const CcRow* CcTable::find(int) const { return nullptr; }
const CcTable* cc_tables(int* count) { *count = 0; return nullptr; }
const CcTable* cc_table_of(const INSTRUMENT&) { return nullptr; }
float cc_value(const CcRow&, int) { return 0.0f; }
bool apply_cc(INSTRUMENT&, int, int) { return false; }

}  // namespace SYNTH_NS
