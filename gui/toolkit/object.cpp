// VARN_ENGINE and BASE: ids, the two names and the position.
#include "object.h"

#include <cstdio>
#include <cstring>

// Shared by every object: each construction takes the current value as its id and then raises it,
// so the first object gets 0 and the second 1.
int VARN_ENGINE::counter = 0;

namespace {

// Copies text into a NAME_SIZE field, cut to 79 characters.
void copy_name(char (&field)[NAME_SIZE], const char* text) {
    // The "%s" format keeps a percent sign in a name literal, and snprintf ends the field with NUL
    // even when it cuts.
    std::snprintf(field, NAME_SIZE, "%s", text);
}

// "<prefix>%20lu": the id right-aligned in 20 characters.
void numbered_name(char (&field)[NAME_SIZE], const char* prefix, int id) {
    std::snprintf(field, NAME_SIZE, "%s%20lu", prefix, static_cast<unsigned long>(id));
}

}  // namespace

// object_id is initialised before the body runs, because set_name(nullptr) builds the default name
// from it.
VARN_ENGINE::VARN_ENGINE(const char* name) : object_id(counter++), name{}, instance_name{} {
    set_name(name);
}

int VARN_ENGINE::update() { return 0; }

int VARN_ENGINE::hook(int, int) { return 0; }

void VARN_ENGINE::set_name(const char* text) {
    if (text)
        copy_name(name, text);
    else
        numbered_name(name, "DEFAULT_ITEM_", object_id);
}

void VARN_ENGINE::set_instance_name(const char* text) {
    if (text)
        copy_name(instance_name, text);
    else
        numbered_name(instance_name, "DEFAULT_ITEM_", object_id);
}

BASE::BASE(float x_, float y_, float z_, const char* name_)
    : VARN_ENGINE(name_), x(x_), y(y_), z(z_) {
    numbered_name(name, "BASE_ITEM_", object_id);
}

void BASE::set_position(float x_, float y_, float z_) {
    x = x_;
    y = y_;
    z = z_;
}

void BASE::set_x(float x_) { x = x_; }
void BASE::set_y(float y_) { y = y_; }
void BASE::set_z(float z_) { z = z_; }

int text_position(const char* text, const char* part) {
    // An empty part is found at index 0.
    if (!text || !part) return -1;
    const char* at = std::strstr(text, part);
    return at ? static_cast<int>(at - text) : -1;
}
