/*
 * Wraps a std::string and adds the engine's conversions, formatting and path helpers. Null C
 * strings count as empty in construction, Set, appending and comparison, but the searching methods
 * and the forms that take a length need a real pointer. Lengths and positions are ints counted in
 * bytes.
 */
#ifndef N_STRING_H
#define N_STRING_H
// The engine's string: owned text, copied on copy.
#include <string>
#include <vector>
#include <cstdarg>

class nString
{
public:
    nString() = default;
    nString(const char* s) : str(s ? s : "") {}
    nString(const std::string& s) : str(s) {}
    // Copies exactly len bytes, so the source needs no terminator and may contain zero bytes.
    nString(const char* s, size_t len) : str(s, len) {}

    // The pointer holds only until the string is changed or destroyed.
    const char* Get() const { return str.c_str(); }
    const std::string& Std() const { return str; }
    // Gives direct write access to the text; pointers from Get may be invalid after a change
    // through it.
    std::string& Std() { return str; }
    int Length() const { return int(str.size()); }
    bool IsEmpty() const { return str.empty(); }
    // Means only "not empty"; the content isn't checked.
    bool IsValid() const { return !str.empty(); }
    void Set(const char* s) { str = s ? s : ""; }
    // len must not be negative, as the cast would turn it into a huge size.
    void Set(const char* s, int len) { str.assign(s, size_t(len)); }
    void Clear() { str.clear(); }

    void Append(const char* s) { if (s) str += s; }
    void Append(const nString& s) { str += s.str; }
    void AppendInt(int i);
    void AppendFloat(float f);
    nString& operator+=(const char* s) { Append(s); return *this; }
    nString& operator+=(const nString& s) { Append(s); return *this; }
    friend nString operator+(const nString& a, const nString& b) { return nString(a.str + b.str); }
    friend nString operator+(const nString& a, const char* b) { return nString(a.str + (b ? b : "")); }

    bool operator==(const nString& o) const { return str == o.str; }
    bool operator!=(const nString& o) const { return str != o.str; }
    // A null pointer equals an empty string, in line with the constructor.
    bool operator==(const char* o) const { return str == (o ? o : ""); }
    bool operator!=(const char* o) const { return !(*this == o); }
    bool operator<(const nString& o) const { return str < o.str; }
    // No range check: i may run from 0 to Length(), where the last one reads the terminator.
    char operator[](int i) const { return str[size_t(i)]; }

    // printf-style formatting, replacing the content.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Uses up args; the caller still owes the va_end and can't read from it again. A formatting
    // error leaves the string empty.
    void FormatV(const char* fmt, va_list args);
    static nString Printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

    // An empty s is found in any string.
    bool Contains(const char* s) const { return str.find(s) != std::string::npos; }
    int FindChar(char c, int start = 0) const;
    // Position of the last character that is any one of chars, not of chars as a whole.
    int FindLastOf(const char* chars) const;
    nString SubString(int from, int count) const;
    // Replaces every occurrence of `what` by `with`.
    nString Substitute(const char* what, const char* with) const;
    void ToLower();
    void ToUpper();
    // Trims both ends only; inner characters stay.
    void Strip(const char* chars = " \t\r\n");
    // Splits at any character of `separators`; empty tokens are dropped.
    std::vector<nString> Tokenize(const char* separators) const;

    int AsInt() const;
    float AsFloat() const;
    bool AsBool() const;

    // File-name helpers; "/", "\" and ":" all separate path parts.
    const char* GetExtension() const;
    // Ignores case and expects ext without the dot; a name without an extension never matches.
    bool CheckExtension(const char* ext) const;
    void StripExtension();
    nString ExtractFileName() const;
    nString ExtractDirName() const;
    void ConvertBackslashes();

private:
    std::string str;
};

#endif
