/*
 * Holds one value of a kind chosen at run time, as a type number beside a union whose live member
 * that number selects. Small kinds sit in the union, while vectors, strings and lists are heap
 * objects with exactly one owning value. Construction, assignment and destruction all keep type
 * and payload in step, with clear() as the common way back to the void state. Readers check
 * getType() first, since the typed getters assert the kind and convert nothing.
 */
#ifndef ZRV_DT_PARAMETER_H
#define ZRV_DT_PARAMETER_H
// The game's tagged value: an int, float, bool, vector, string or list of
// values. Heap payloads are owned and deep-copied; a value is two words.
#include "ZRV_DT_String.h"
#include "kernel/narray.h"
#include "kernel/nlog.h"
#include "math/vector3.h"
#include "math/vector4.h"
#include <cmath>
#include <cstdint>
#include <cstring>

// The class frees its own payload, so copying must duplicate it and moving must empty the source;
// a plain copy of the two members would lead to a double delete.
class ZRV_DT_Parameter
{
public:
    // The numbers are fixed: code and files test them as numbers. Kind 2 is
    // unnamed and treated as a plain 32-bit word.
    enum TYPE : int32_t
    {
        T_VOID = 0,
        T_INT = 1,
        T_FLOAT = 3,
        T_BOOL = 4,
        T_VECTOR3 = 5,
        T_VECTOR4 = 6,
        T_STRING = 7,
        T_LIST = 8,
    };
    // Lists hold full values, so a list may contain further lists, and copying one copies the
    // whole tree.
    typedef nArray<ZRV_DT_Parameter> List;

    ZRV_DT_Parameter() { m_payload.ptr = nullptr; }
    // Inline kinds clear the whole payload word first: lists compare elements
    // byte for byte.
    ZRV_DT_Parameter(bool v) : m_type(T_BOOL) { m_payload.ptr = nullptr; m_payload.b = v; }
    ZRV_DT_Parameter(int v) : m_type(T_INT) { m_payload.ptr = nullptr; m_payload.i = v; }
    ZRV_DT_Parameter(float v) : m_type(T_FLOAT) { m_payload.ptr = nullptr; m_payload.f = v; }
    // Also takes string literals: overload resolution prefers this constructor to the bool one,
    // which a pointer could convert to as well.
    ZRV_DT_Parameter(const char* v) : m_type(T_STRING) { m_payload.s = new ZRV_DT_String(v); }
    ZRV_DT_Parameter(const vector3& v) : m_type(T_VECTOR3) { m_payload.v3 = new vector3(v); }
    ZRV_DT_Parameter(const vector4& v) : m_type(T_VECTOR4) { m_payload.v4 = new vector4(v); }
    ZRV_DT_Parameter(const List& v) : m_type(T_LIST) { m_payload.list = new List(v); }

    // Starts out as a void value because copy() first clears its destination, which must then have
    // a valid type.
    ZRV_DT_Parameter(const ZRV_DT_Parameter& other) : ZRV_DT_Parameter() { copy(other); }
    // Moving hands the payload over, so values in a growing array keep their
    // heap objects (the open list of a block points at one).
    ZRV_DT_Parameter(ZRV_DT_Parameter&& other) noexcept : m_type(other.m_type), m_payload(other.m_payload)
    {
        // The source gives up the payload, or both destructors would delete the same object.
        other.m_type = T_VOID;
        other.m_payload.ptr = nullptr;
    }
    ZRV_DT_Parameter& operator=(const ZRV_DT_Parameter& other)
    {
        // Self-assignment must be skipped, because copy() clears the destination before it reads
        // the source.
        if (this != &other)
            copy(other);
        return *this;
    }
    ZRV_DT_Parameter& operator=(ZRV_DT_Parameter&& other) noexcept
    {
        // Without this test a self-move would delete the payload and then clear what is left.
        if (this != &other) {
            clear();
            m_type = other.m_type;
            m_payload = other.m_payload;
            other.m_type = T_VOID;
            other.m_payload.ptr = nullptr;
        }
        return *this;
    }
    ~ZRV_DT_Parameter() { clear(); }

    void clear()
    {
        // Only the heap kinds have something to free. The type must still match the payload here,
        // as it decides which delete runs.
        switch (m_type) {
        case T_VECTOR3: delete m_payload.v3; break;
        case T_VECTOR4: delete m_payload.v4; break;
        case T_STRING: delete m_payload.s; break;
        case T_LIST: delete m_payload.list; break;
        default: break;
        }
        // Resetting both members makes a second clear(), such as the one in the destructor, do
        // nothing.
        m_type = T_VOID;
        m_payload.ptr = nullptr;
    }

    void copy(const ZRV_DT_Parameter& src)
    {
        // Frees the old payload and zeroes the whole union, so a bool copied below leaves its
        // unused bytes at zero, as sameElements() needs.
        clear();
        switch (src.m_type) {
        case T_VOID: return;
        case T_INT:
        case 2:
        // Copying the raw 32-bit word keeps a float's exact bits.
        case T_FLOAT: m_payload.word = src.m_payload.word; break;
        case T_BOOL: m_payload.b = src.m_payload.b; break;
        case T_VECTOR3: m_payload.v3 = new vector3(*src.m_payload.v3); break;
        case T_VECTOR4: m_payload.v4 = new vector4(*src.m_payload.v4); break;
        case T_STRING: m_payload.s = new ZRV_DT_String(*src.m_payload.s); break;
        case T_LIST: m_payload.list = new List(*src.m_payload.list); break;
        default: n_error("ZRV_DT_Parameter::copy: invalid param type!");
        }
        // Set last, so the value counts as void until its new payload is complete.
        m_type = src.m_type;
    }

    int getType() const { return m_type; }

    // The getters demand the exact kind: an int value fails the assertion in getFloat().
    int getInt() const { n_assert(m_type==T_INT); return m_payload.i; }
    float getFloat() const { n_assert(m_type==T_FLOAT); return m_payload.f; }
    bool getBool() const { n_assert(m_type==T_BOOL); return m_payload.b; }
    const vector3& getVector3() const { n_assert(m_type==T_VECTOR3); return *m_payload.v3; }
    const vector4& getVector4() const { n_assert(m_type==T_VECTOR4); return *m_payload.v4; }
    const ZRV_DT_String& getString() const { n_assert(m_type==T_STRING); return *m_payload.s; }
    const List& getList() const { n_assert(m_type==T_LIST); return *m_payload.list; }
    // Gives access to the owned list for changes in place. The reference survives a move of this
    // value but not a clear() or an assignment to it.
    List& getList() { n_assert(m_type==T_LIST); return *m_payload.list; }

    // The text form saved state is written in: "%d", "%.6f", "true" or
    // "false", "%f,%f,%f" (and ",%f" for w), the string itself, a list's
    // elements joined by ";"; empty for the other kinds.
    ZRV_DT_String toString() const
    {
        switch (m_type) {
        // An int 7 gives "7" and a float 0.5 gives "0.500000".
        case T_INT: return nString::Printf("%d", m_payload.i);
        case T_FLOAT: return nString::Printf("%.6f", m_payload.f);
        case T_BOOL: return m_payload.b ? "true" : "false";
        case T_VECTOR3: {
            const vector3& v = *m_payload.v3;
            return nString::Printf("%f,%f,%f", v.x, v.y, v.z);
        }
        case T_VECTOR4: {
            const vector4& v = *m_payload.v4;
            return nString::Printf("%f,%f,%f,%f", v.x, v.y, v.z, v.w);
        }
        case T_STRING: return *m_payload.s;
        case T_LIST: {
            // Elements are converted recursively with the same separator on each level, so (1,
            // true) gives "1;true" and a nested list cannot be told from its parent in the text.
            ZRV_DT_String text;
            for (int i = 0; i < m_payload.list->Size(); i++) {
                if (i > 0)
                    text += ";";
                text += (*m_payload.list)[i].toString();
            }
            return text;
        }
        default: return ZRV_DT_String();
        }
    }

    bool operator==(const ZRV_DT_Parameter& other) const
    {
        // Kinds are not converted for comparison: int 1 and float 1.0 are unequal.
        if (m_type != other.m_type)
            return false;
        switch (m_type) {
        case T_VOID: return true;
        case T_INT:
        case 2: return m_payload.word == other.m_payload.word;
        // Single floats compare exactly, while the vectors below allow a small difference in each
        // component.
        case T_FLOAT: return m_payload.f == other.m_payload.f;
        case T_BOOL: return m_payload.b == other.m_payload.b;
        case T_VECTOR3: return nearlyEqual(&m_payload.v3->x, &other.m_payload.v3->x, 3);
        case T_VECTOR4: return nearlyEqual(&m_payload.v4->x, &other.m_payload.v4->x, 4);
        case T_STRING: return *m_payload.s == *other.m_payload.s;
        case T_LIST: return sameElements(*m_payload.list, *other.m_payload.list);
        default: n_error("ZRV_DT_Parameter::operator==(): invalid variant type!");
        }
    }
    bool operator!=(const ZRV_DT_Parameter& other) const { return !(*this == other); }

private:
    // Reads the vectors as plain arrays, which relies on their components lying one after another
    // from x. With the limit of 0.00001, 1.0 matches 1.000005 but not 1.0001.
    static bool nearlyEqual(const float* a, const float* b, int n)
    {
        for (int i = 0; i < n; i++)
            if (std::fabs(a[i] - b[i]) > 0.00001f)
                return false;
        return true;
    }
    // Elements compare as their two words: heap payloads by identity.
    static bool sameElements(const List& a, const List& b)
    {
        if (a.Size() != b.Size())
            return false;
        // The comparison covers the full union, including bytes the kind does not use. A deep copy
        // of a list with strings in it therefore differs from its source, as each string has a new
        // address.
        for (int i = 0; i < a.Size(); i++)
            if (a[i].m_type != b[i].m_type || std::memcmp(&a[i].m_payload, &b[i].m_payload, sizeof(Payload)) != 0)
                return false;
        return true;
    }

    // The members share storage, and m_type tells which one may be read. The word member overlays
    // the int and the float.
    union Payload
    {
        int32_t i;
        uint32_t word;
        float f;
        bool b;
        vector3* v3;
        vector4* v4;
        ZRV_DT_String* s;
        List* list;
        void* ptr;
    };

    // A plain integer rather than TYPE, so it can also hold the unnamed kind 2.
    int32_t m_type = T_VOID;
    Payload m_payload;
};

#endif
