/*
 * Carries an instrument's state between the host and the engine's record functions, which work on
 * stdio streams, by way of streams in memory. save() lets the engine write into a growing buffer
 * and stores the result as one chunk. restore() checks the chunk's type and size before the engine
 * reads it, and marks the ports for adoption once the load is done.
 */
#include "plugins/lv2/state.h"

#include <cstdio>
#include <cstdlib>

#include "engine/fields.h"
#include "plugins/lv2/instance.h"

namespace plugin {

namespace {

LV2_State_Status save(LV2_Handle handle, LV2_State_Store_Function store, LV2_State_Handle host,
                      uint32_t, const LV2_Feature* const*) {
    auto& self = *static_cast<Instance*>(handle);
    char* data = nullptr;
    size_t size = 0;
    FILE* memory = open_memstream(&data, &size);
    if (memory == nullptr) return LV2_STATE_ERR_UNKNOWN;
    self.instrument().save_state(memory);
    const bool written = std::fflush(memory) == 0 && std::ferror(memory) == 0;
    // open_memstream settles data and size at a flush or close, so they are used after this point.
    std::fclose(memory);
    LV2_State_Status status = LV2_STATE_ERR_UNKNOWN;
    if (written) {
        status = store(host, self.urids().record, data, size, self.urids().atom_chunk,
                       LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
    }
    // The stream's buffer is the caller's to free, also when the write failed and nothing was
    // stored.
    std::free(data);
    return status;
}

// A record of another size is another kind's (or another program's): refused whole.
LV2_State_Status restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle host, uint32_t, const LV2_Feature* const*) {
    auto& self = *static_cast<Instance*>(handle);
    size_t size = 0;
    uint32_t type = 0;
    uint32_t flags = 0;
    const void* data = retrieve(host, self.urids().record, &size, &type, &flags);
    if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
    const auto expected = static_cast<size_t>(desk::record_fields(self.instrument()).record_size);
    if (type != self.urids().atom_chunk || size != expected) return LV2_STATE_ERR_BAD_TYPE;
    FILE* memory = fmemopen(const_cast<void*>(data), size, "rb");
    if (memory == nullptr) return LV2_STATE_ERR_UNKNOWN;
    self.instrument().load_state(memory);
    std::fclose(memory);
    // Without this the next block would apply any port value that differs from the last one
    // applied, and on a first block the whole set, over the knobs just loaded.
    self.adopt_ports();
    return LV2_STATE_SUCCESS;
}

const LV2_State_Interface kState = {save, restore};

}  // namespace

const LV2_State_Interface* state_interface() { return &kState; }

}  // namespace plugin
