// synthterm's key map: what each key does to the selected instrument, the selection,
// the tempo and the running flag. The pattern keys (compose_keys.h) and the recording
// keys (arm_keys.h) are taken first and do nothing else. For the others every row is
// tested independently, so one key can match rows of several tables; all matching
// actions run, in table order:
//   prefixed keys | keys for every kind | the kind's table | tempo keys.
#pragma once

#include <string>
#include <vector>

#include "console/key_help.h"
#include "console/keys.h"
#include "engine/instrument.h"

namespace term {
class RackKeeper;
}

namespace console {

struct Rack {
    std::vector<term::INSTRUMENT*> list;  // display and selection order
    int selector = 0;                     // index of the selected instrument in list
    bool running = true;                  // cleared by "x"
    bool quit_asked = false;              // "x" with changes unsaved asked; the next one quits
    term::RackKeeper* keeper = nullptr;   // told when a rack file is saved or loaded
};

// Applies one key to `selected`, the instrument chosen for this pass.
void apply_key(Rack& rack, term::INSTRUMENT& selected, const Key& key);

// The keys of the tables above that are not parameters (selection, quit, play, tempo,
// Link, function keys), for the key reference; the parameters' keys are in their table.
KeyHelps map_key_help();
// A key as the references name it: "F1", "Tab", "space", "b".
std::string key_name(const Key& key);

}  // namespace console
