#ifndef ZRV_RESOURCES_H
#define ZRV_RESOURCES_H
// Resources loaded from object files exist once, shared, under a fixed root,
// named after their file path: the name rule, its inverse and the
// finder-or-loaders. The game object offers these as its own operations.
#include "ZRV_DT_String.h"

class nRoot;
class nString;
class ZRV_PRM_Prototype;
class ZRV_PRM_Creator;

class ZRV_Resources
{
public:
    static constexpr const char* ROOT_CREATORS = "/resources/creators";
    static constexpr const char* ROOT_PROTOTYPES = "/resources/prototypes";
    static constexpr const char* ROOT_MODELS = "/resources/models";
    static constexpr const char* ROOT_ANIMS = "/resources/anims";
    static constexpr const char* ROOT_SYSTEM = "/resources/system";
    static constexpr const char* ROOT_LEVELS = "/levels";

    // Creates the resource roots and the level root when missing.
    static void createRoots();
    // The root at that path, created when missing.
    static nRoot* getRoot(const char* path);

    static void makeNameFromFPath(const char* assign, const ZRV_DT_String& path, ZRV_DT_String& name);
    static void makeFPathFromName(const char* assign, const ZRV_DT_String& name, ZRV_DT_String& path);
    // The file server's test; a missing file is reported in a box when asked.
    static bool fileExists(const ZRV_DT_String& path, bool report);

    // Finds the object named after the file under the root, or loads it
    // there. The result carries one reference for the caller. With a module
    // given, an object of another class is released and null returned.
    // With `reason` given, a failure is not shown in a box but described
    // there for the caller to report.
    static nRoot* loadResource(nRoot* root, const char* assign, const ZRV_DT_String& path, const char* module,
                               nString* reason = nullptr);

    static ZRV_PRM_Prototype* loadPrototype(const ZRV_DT_String& path);
    static nRoot* loadModel(const ZRV_DT_String& path);
    // loadModel, then the resources of the model's scene nodes, ahead of the
    // first frame that shows it.
    static nRoot* preloadModel(const ZRV_DT_String& path);
    static nRoot* loadAnimMixer(const ZRV_DT_String& path);
    static nRoot* loadAnimEditor(const ZRV_DT_String& path);
    static nRoot* loadStateMachine(const ZRV_DT_String& path);
    // Loads an object file as the object at `name`; the fatal data checks
    // of its commands fail the load instead of ending the game.
    static nRoot* loadTolerant(const char* file, const char* name);
    // A "zrvlevel" object under "/levels", or null (with the reason when asked).
    static nRoot* loadLevel(const ZRV_DT_String& path, nString* reason = nullptr);
    // The shared, initialised and loaded creator of a prototype file.
    static ZRV_PRM_Creator* getCreator(const ZRV_DT_String& path);
};

#endif
