/*
 * Gives mesh tests a fixture that registers the mesh classes after the base set-up and creates
 * named meshes through the resource server.
 */
#ifndef MESH_FIXTURE_H
#define MESH_FIXTURE_H
// The resource fixture with the mesh package on top.
#include "../resource/resource_fixture.h"
#include "mesh/nmeshpackage.h"
#include "mesh/nmesh2.h"

class MeshFixture : public ResourceFixture
{
protected:
    void SetUp() override
    {
        ResourceFixture::SetUp();
        nmeshpackage();
    }
    nMesh2* NewMesh(const char* name)
    {
        // The cast is unchecked, so the class named here must derive from nMesh2.
        return static_cast<nMesh2*>(nResourceServer::Instance()->NewResource("nd3d9mesh", name, nResource::Mesh));
    }
};

#endif
