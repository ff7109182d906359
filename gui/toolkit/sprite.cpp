// RECTANGLE, SPRITE and LABEL without drawing: construction, change tracking, the hit
// rule and the label fields. Drawing is in sprite_draw.cpp (GL).
#include "sprite.h"

#include <climits>
#include <cmath>
#include <cstring>

int trunc_to_int(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483520.0f) return INT_MAX;  // largest float below 2^31
    if (v <= -2147483648.0f) return INT_MIN;
    return static_cast<int>(v);
}

RECTANGLE::RECTANGLE(float x_, float y_, float z_, float w, float h, float d, const char* name_)
    : BASE(x_, y_, z_, name_), width(w), height(h), depth(d) {}

SPRITE::SPRITE(const char* name_, int x_, int y_, int attr1, int attr2, int attr3, float scale_,
               int angle_, int attr4)
    : RECTANGLE(static_cast<float>(x_), static_cast<float>(y_), 0, 0, 0, 0),
      last_x(x_),
      last_y(y_),
      scale(scale_),
      angle(angle_),
      last_angle(angle_),
      attr{attr1, attr2, attr3, attr4},
      requested_picture(name_ ? name_ : ""),
      current_picture(name_ ? name_ : "") {
    set_name(name_);
}

int SPRITE::update() {
    if (angle != last_angle) {
        last_angle = angle;
        changed = 1;
    }
    if (last_x != trunc_to_int(x)) {
        last_x = trunc_to_int(x);
        changed = 1;
    }
    if (last_y != trunc_to_int(y)) {
        last_y = trunc_to_int(y);
        changed = 1;
    }
    if (requested_picture != current_picture) {
        current_picture = requested_picture;
        picture_changed = 1;
        changed = 1;
    }
    return 0;
}

// The sensitive area is the drawn picture, 2 width x 2 height centred on (x, y), edges
// inclusive: |px - trunc(x)| <= trunc(width), the same along y. A click anywhere on a
// knob or key reaches it.
int SPRITE::contains(int px, int py) const {
    const long long dx = static_cast<long long>(px) - trunc_to_int(x);
    const long long dy = static_cast<long long>(py) - trunc_to_int(y);
    const long long w = trunc_to_int(width), h = trunc_to_int(height);
    return (-w <= dx && dx <= w && -h <= dy && dy <= h) ? 1 : 0;
}

LABEL::LABEL(const char* text, int x_, int y_, int a, int b, int c)
    : SPRITE("IMG_001", 100, 100, 0, 0, 0, 1.0f, 0, 0), label_attr{a, b, c} {
    set_position(static_cast<float>(x_), static_cast<float>(y_), 0);
    set_text(text);
    attr[0] = 1;
    attr[1] = 0;
}

int LABEL::update() { return 0; }

void LABEL::set_text(const char*) {}

namespace {

// The text between the (n-1)th and the nth ';' (n counted from 1 for the first field);
// "" when the name has fewer than n ';'.
std::string label_field(const char* name, int n) {
    if (!name) return "";
    const char* start = name;
    for (int i = 1; i < n; ++i) {
        start = std::strchr(start, ';');
        if (!start) return "";
        ++start;
    }
    const char* end = std::strchr(start, ';');
    if (!end) return "";
    return std::string(start, end);
}

}  // namespace

std::string label_text(const char* instance_name) { return label_field(instance_name, 2); }
std::string label_link(const char* instance_name) { return label_field(instance_name, 3); }
std::string label_flag(const char* instance_name) { return label_field(instance_name, 4); }
