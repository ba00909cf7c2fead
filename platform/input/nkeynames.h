#ifndef N_KEYNAMES_H
#define N_KEYNAMES_H
// The keyboard's key words of bindings and of the input feed. A key code is
// the SDL scancode of the key, so keys are named by their place on the
// keyboard whatever its layout.
class nKeyNames
{
public:
    // Number of possible key codes; every code is below it.
    static constexpr int NumKeys = 512;
    // The key code of a word; -1 for an unknown word.
    static int GetKey(const char* name);
    // The word of a key code; null for a key without a word.
    static const char* GetName(int key);
    // F1 to F12 type no text, so they stay live while the console has the keyboard.
    static bool IsFunctionKey(int key);
};

#endif
