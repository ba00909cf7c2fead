#ifndef N_SHAPENODE_H
#define N_SHAPENODE_H
// A shader node that draws one group of a mesh. The mesh is shared by name
// through the resource server and filled by its resource loader when one is
// named (e.g. "/sys/stdshapeloader"), else from its file. A mesh that can't
// be loaded draws as a checkered box so that the fault shows.
#include "scene/nabstractshadernode.h"

class nMesh2;

class nShapeNode : public nAbstractShaderNode
{
public:
    ~nShapeNode() override;
    void SetMesh(const char* name);
    const char* GetMesh() const { return meshName.Get(); }
    void SetGroupIndex(int i) { groupIndex = i; }
    int GetGroupIndex() const { return groupIndex; }
    void SetMeshResourceLoader(const char* path);
    const char* GetMeshResourceLoader() const { return meshLoader.Get(); }
    void SetMeshUsage(int flags) { meshUsage = flags; }
    int GetMeshUsage() const { return meshUsage; }
    // The mesh once LoadResources ran, loaded or not; null before.
    nMesh2* GetMeshObject() const;

    bool SaveCmds(nPersistServer* ps) override;
    bool LoadResources() override;
    void UnloadResources() override;
    bool HasGeometry() const override { return true; }
    bool RenderGeometry(nSceneServer* sceneServer, nRenderContext* rc) override;
    bool IsAlphaBlended(const nRenderContext* rc) const override;
    // Hands the node's shader and parameters, with the context's overrides
    // and its "time" and "texindex", to the graphics server, whose
    // DrawMeshGroup then draws with them (the skin renderer does so).
    void ApplyShading(nRenderContext* rc);

protected:
    // Draws a group of the node's mesh (or of `mesh`) with the node's shading
    // and the context's overrides; joints feed the skinned programs.
    bool DrawGroup(nRenderContext* rc, int group, const matrix44* joints, int numJoints, nMesh2* mesh = nullptr);

private:
    void ReleaseMesh();
    void ReportMissingGeometry(const nMesh2* m);
    static nMesh2* MissingMesh();
    static nTexture2* MissingTexture();

    nString meshName;
    nString meshLoader;
    int groupIndex = 0;
    int meshUsage = 1;
    nRef<nMesh2> mesh;
    bool geometryFaultReported = false;
};

#endif
