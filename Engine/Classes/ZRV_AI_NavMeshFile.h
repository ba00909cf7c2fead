#ifndef ZRV_AI_NAVMESHFILE_H
#define ZRV_AI_NAVMESHFILE_H
// Fills a navigation mesh from a mesh file, by the file's form.
class AI_NavigationMesh;

class ZRV_AI_NavMeshFile
{
public:
    // False, after telling the user, when the file cannot be read.
    static bool load(const char* file, AI_NavigationMesh& mesh);
};

#endif
