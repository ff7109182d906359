#include "plugins/lv2/state.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/tables/field_payload.h"
#include "engine/tables/fields.h"
#include "engine/tables/state_record.h"
#include "plugins/lv2/instance.h"

namespace plugin {

namespace {

// The instrument's fields by name (field_payload.h), so a project outlives a change of
// the fields; under the key the first release kept its whole state record.
LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle host,
                      uint32_t, const LV2_Feature* const*) {
    auto& self = *static_cast<Instance*>(handle);
    const std::vector<uint8_t> fields = desk::encode_fields(self.instrument());
    return store(host, self.urids().record, fields.data(), fields.size(), self.urids().atom_chunk,
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

// Fields of another kind, damaged ones, or an earlier release's record of another size
// (another kind's, or another program's) are refused whole.
bool apply_saved(desk::INSTRUMENT& instrument, const uint8_t* data, size_t size) {
    if (desk::is_field_payload(data, size)) {
        desk::FieldPayload payload;
        if (!desk::decode_fields(data, size, &payload).empty() ||
            payload.kind != instrument.kind_name)
            return false;
        desk::apply_fields(instrument, payload);
        return true;
    }
    if (size != static_cast<size_t>(desk::record_fields(instrument).record_size)) return false;
    desk::apply_state_record(instrument, data, size);
    return true;
}

LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle host, uint32_t, const LV2_Feature* const*) {
    auto& self = *static_cast<Instance*>(handle);
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(host, self.urids().record, &size, &type, &flags);
    if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
    if (type != self.urids().atom_chunk ||
        !apply_saved(self.instrument(), static_cast<const uint8_t*>(data), size))
        return LV2_STATE_ERR_BAD_TYPE;
    self.adopt_ports();
    return LV2_STATE_SUCCESS;
}

const LV2_State_Interface kState = {save, restore};

}  // namespace

const LV2_State_Interface* state_interface() { return &kState; }

}  // namespace plugin
