#ifndef RPG_RANDOM_H
#define RPG_RANDOM_H
// The one random generator of the game's rules: the role-playing server
// seeds it once, and every draw of the rules and of the game goes through it.
class RPG_Random
{
public:
    static void seed(unsigned int value);
    // A whole number from 0 to RAND_MAX.
    static int next();
};

#endif
