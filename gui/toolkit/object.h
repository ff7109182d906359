// Object model: VARN_ENGINE (identity and two names) and BASE (a position), the roots
// of every on-screen object of synthdesk: panels and the sprites on them.
//
// How a panel uses it: INSTRUMENT_GUI derives from BASE (and virtually from the
// engine's INSTRUMENT). BASE(x, y, 0, name) gives the panel its top-left reference point;
// the panel then overwrites object_id with the number start-up passes to it. Widgets
// are renamed with set_name() to switch their picture ("CHK_1_ON" <-> "CHK_1_OFF").
//
// Names are fixed 80-byte fields: a longer text is cut to its first 79 characters.
// Nothing here touches GL or SDL; nothing here allocates.
#pragma once

constexpr int NAME_SIZE = 80;  // bytes of every object or picture name, NUL included

class VARN_ENGINE {
  public:
    explicit VARN_ENGINE(const char* name = nullptr);
    VARN_ENGINE(const VARN_ENGINE&) = delete;
    VARN_ENGINE& operator=(const VARN_ENGINE&) = delete;

    // Virtual operations, in this order.
    virtual ~VARN_ENGINE() = default;
    virtual int update();            // change tracking; here nothing, returns 0
    virtual int hook(int a, int b);  // reserved: nothing calls it; returns 0

    void set_name(const char* name);           // null: "DEFAULT_ITEM_%20lu" with the id
    void set_instance_name(const char* name);  // null: same rule as set_name

    static int counter;  // the next object's id; 0 at program start, ids never reused

    int object_id;                  // taken from counter at construction
    char name[NAME_SIZE];           // the object's name; for a sprite, the picture shown
    char instance_name[NAME_SIZE];  // "ITEM_INSTRUMENT_n" for layout items; "" until set
};

class BASE : public VARN_ENGINE {
  public:
    // Renames the object "BASE_ITEM_%20lu" with its id, whatever name is given.
    BASE(float x, float y, float z, const char* name = nullptr);

    virtual void set_position(float x, float y, float z);  // stores all three
    virtual void set_x(float x);
    virtual void set_y(float y);
    virtual void set_z(float z);

    float x;  // window pixels, to the right
    float y;  // window pixels, downward
    float z;  // depth handed to drawing; 0 for everything the program creates
};

// Index of the first occurrence of part in text, -1 if none (or if either is null).
int text_position(const char* text, const char* part);
