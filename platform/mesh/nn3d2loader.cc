/*
 * Parses a text mesh line by line into the base loader's arrays. Parse strips comments, splits a
 * line into tokens and insists on the type line first; ParseLine then acts on the keyword. Counts
 * are only stored while parsing, and CheckFileData compares them with the data at the end, so
 * count lines may stand before or after the data. The vertex components are the exception and must
 * precede the vertices.
 */
#include "mesh/nn3d2loader.h"
#include "file/nfileserver2.h"
#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

bool ToInt(const nString& token, int& out)
{
    char* end = nullptr;
    // strtol sets errno on overflow but does not reset it, so an old error would otherwise refuse
    // a good number.
    errno = 0;
    // The whole token must be a number, so "12x" fails. The explicit bounds matter where long is
    // wider than int.
    long v = std::strtol(token.Get(), &end, 10);
    if (errno || end == token.Get() || *end || v < -2147483647L || v > 2147483647L)
        return false;
    out = int(v);
    return true;
}

bool ToFloat(const nString& token, float& out)
{
    char* end = nullptr;
    out = std::strtof(token.Get(), &end);
    // Something must have been read and nothing left over: "1.5x" fails.
    return end != token.Get() && !*end;
}

}

bool nN3d2Loader::Open()
{
    std::string text;
    if (!nFileServer2::Instance()->ReadFile(filename.Get(), text))
        return Fail("nN3d2Loader", "file not found or unreadable");
    // A failed parse can leave half-filled arrays, which Close empties.
    if (!Parse(text) || !CheckFileData("nN3d2Loader")) {
        Close();
        return false;
    }
    // Comes last because the base needs the file's components and width to work out the requested
    // layout.
    return nMeshLoader::Open();
}

bool nN3d2Loader::Parse(const std::string& text)
{
    bool typeSeen = false;
    size_t pos = 0;
    int lineNo = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        nString line(text.substr(pos, end - pos));
        // Steps over the line break. For a last line without one, this passes the end of the text
        // and stops the loop.
        pos = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the file.
        lineNo++;
        int hash = line.FindChar('#');
        if (hash >= 0)
            line = line.SubString(0, hash);
        // With '\r' as a separator, files with Windows line ends parse the same way.
        std::vector<nString> tokens = line.Tokenize(" \t\r");
        if (tokens.empty())
            continue;
        nString error;
        if (tokens[0] == "type") {
            typeSeen = tokens.size() == 2 && tokens[1] == "n3d2";
            if (!typeSeen)
                error = "type must be n3d2";
        } else if (!typeSeen) {
            error = "the file must begin with 'type n3d2'";
        } else {
            // The return value is not used here: only a filled error stops the parse, so each
            // failing path in ParseLine has to set one.
            ParseLine(tokens, error);
        }
        if (!error.IsEmpty())
            return Fail("nN3d2Loader", nString::Printf("line %d: %s", lineNo, error.Get()).Get());
    }
    if (!typeSeen)
        return Fail("nN3d2Loader", "empty file");
    return true;
}

bool nN3d2Loader::ParseLine(const std::vector<nString>& tokens, nString& error)
{
    const nString& key = tokens[0];
    size_t args = tokens.size() - 1;
    if (key == "numgroups" || key == "numvertices" || key == "numtris" || key == "numedges") {
        int value = 0;
        if (args != 1 || !ToInt(tokens[1], value) || value < 0) {
            error = "bad count";
            return false;
        }
        int& target = key == "numgroups" ? numGroups : key == "numvertices" ? numVertices
            : key == "numtris" ? numTriangles : numEdges;
        target = value;
    } else if (key == "vertexcomps") {
        // Starts afresh, so a second vertexcomps line replaces the first instead of adding to it.
        fileVertexComponents = 0;
        for (size_t i = 1; i < tokens.size(); i++) {
            int bit = nMesh2::GetComponentByName(tokens[i].Get());
            if (!bit) {
                error = nString("unknown vertex component '") + tokens[i] + "'";
                return false;
            }
            fileVertexComponents |= bit;
        }
        fileVertexWidth = nMesh2::GetWidthOfComponents(fileVertexComponents);
    } else if (key == "g") {
        int v[6];
        // The token count is tested before the token is read, which keeps a short line from
        // reading past the end. The triangle and edge branches do the same.
        for (size_t i = 0; i < 6; i++)
            if (args != 6 || !ToInt(tokens[i + 1], v[i])) {
                error = "a group needs six integers";
                return false;
            }
        nMeshGroup g;
        if (!MakeGroup(v, g)) {
            error = "bad group";
            return false;
        }
        groupArray.Append(g);
    } else if (key == "v") {
        // Width 0 means no components are known yet, so the number of floats cannot be checked.
        if (fileVertexWidth == 0 || args != size_t(fileVertexWidth)) {
            error = "a vertex needs 'vertexcomps' first and one float per component value";
            return false;
        }
        for (size_t i = 1; i < tokens.size(); i++) {
            float f;
            if (!ToFloat(tokens[i], f)) {
                error = "bad float";
                return false;
            }
            fileVertices.push_back(f);
        }
    } else if (key == "t") {
        // Only the sign is checked here; the upper bound waits for CheckFileData, as the vertex
        // count may come later in the file.
        for (size_t i = 1; i <= 3; i++) {
            int index;
            if (args != 3 || !ToInt(tokens[i], index) || index < 0) {
                error = "a triangle needs three vertex indices";
                return false;
            }
            fileIndices.push_back(uint32_t(index));
        }
    } else if (key == "e") {
        int v[4];
        // The values are stored in 16 bits. The order is two faces, then two vertices: "e 0 65535
        // 4 5" joins vertices 4 and 5 and has face 0 on one side only.
        for (size_t i = 0; i < 4; i++)
            if (args != 4 || !ToInt(tokens[i + 1], v[i]) || v[i] < 0 || v[i] > 0xFFFF) {
                error = "an edge needs four values from 0 to 65535";
                return false;
            }
        fileEdges.push_back(nMesh2::Edge{{uint16_t(v[0]), uint16_t(v[1])}, {uint16_t(v[2]), uint16_t(v[3])}});
    } else {
        error = nString("unknown keyword '") + key + "'";
        return false;
    }
    return true;
}
