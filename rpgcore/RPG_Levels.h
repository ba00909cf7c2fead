#ifndef RPG_LEVELS_H
#define RPG_LEVELS_H
// One value per level 0..3 of the hero's powers, energy and attack bonus.
// A level outside 0..3 reads as the zero value and is not written.
template <class T> class RPG_Levels
{
public:
    static constexpr int COUNT = 4;

    static bool contains(int level) { return level >= 0 && level < COUNT; }
    T get(int level) const { return contains(level) ? m_values[level] : T(); }
    void set(int level, const T& value)
    {
        if (contains(level))
            m_values[level] = value;
    }

private:
    T m_values[COUNT] = {};
};

#endif
