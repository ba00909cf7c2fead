// The text form: the counts and records as whitespace-separated numbers,
// whole numbers in C's "%i" forms (decimal, 0x hex, a leading 0 for octal),
// coordinates in the "%f" forms, always with a point as decimal separator.
#include "ZRV_AI_NavMeshFile.h"
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string_view>

namespace {

class WordReader
{
public:
    explicit WordReader(const std::string& text) : m_text(text) {}

    // The next word; empty at the end of the text.
    std::string_view next()
    {
        while (m_pos < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            if (m_text[m_pos++] == '\n')
                ++m_line;
        const size_t start = m_pos;
        while (m_pos < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
        return std::string_view(m_text).substr(start, m_pos - start);
    }
    int line() const { return m_line; }

private:
    const std::string& m_text;
    size_t m_pos = 0;
    int m_line = 1;
};

// The whole word must be the number: "08" or "1.5" is no "%i" number.
bool parseInteger(std::string_view word, long long& value)
{
    const std::string text(word);
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 0);
    return errno == 0 && end == text.c_str() + text.size();
}

bool parseReal(std::string_view word, float& value)
{
    if (word.size() > 1 && word[0] == '+')
        word.remove_prefix(1);
    const char* last = word.data() + word.size();
    const auto [end, result] = std::from_chars(word.data(), last, value);
    return result == std::errc() && end == last;
}

}  // namespace

bool ZRV_AI_NavMeshFile::parseCenm(const std::string& text, Content& content, std::string& error)
{
    WordReader in(text);
    // Reads the word of `what` and parses it; the error names the word and its line.
    const auto number = [&](const std::string& what, auto& value, auto parse) {
        const std::string_view word = in.next();
        if (word.empty())
            error = "the file ends before " + what;
        else if (!parse(word, value))
            error = "line " + std::to_string(in.line()) + ": '" + std::string(word) + "' is not a number for " + what;
        return error.empty();
    };
    const auto index = [&](const std::string& what, std::uint16_t& value) {
        long long stored = 0;
        return number(what, stored, parseInteger) && toIndex(stored, what, value, error);
    };
    const auto count = [&](const char* what, long long& value) {
        return number(std::string("the ") + what + " count", value, parseInteger) && checkCount(what, value, error);
    };

    long long n = 0;
    if (!count("vertex", n))
        return false;
    for (long long i = 0; i < n; ++i) {
        const std::string what = "vertex " + std::to_string(i);
        vector3 v;
        if (!number(what, v.x, parseReal) || !number(what, v.y, parseReal) || !number(what, v.z, parseReal))
            return false;
        content.vertices.push_back(v);
    }
    if (!count("triangle", n))
        return false;
    for (long long i = 0; i < n; ++i) {
        const std::string what = "triangle " + std::to_string(i);
        std::array<std::uint16_t, 3> t;
        for (std::uint16_t& value : t)
            if (!index(what, value))
                return false;
        content.triangles.push_back(t);
    }
    if (!count("edge", n))
        return false;
    for (long long i = 0; i < n; ++i) {
        const std::string what = "edge " + std::to_string(i);
        Edge e;
        if (!index(what, e.triangleA) || !index(what, e.triangleB) || !index(what, e.vertex0) ||
            !index(what, e.vertex1))
            return false;
        content.edges.push_back(e);
    }
    return true;
}
