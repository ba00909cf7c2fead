#ifndef N_D3DXSHAPES_H
#define N_D3DXSHAPES_H
// Builders of the standard shapes, under the names the standard-shape
// loader calls. All are centred on the origin, with outward normals and
// counter-clockwise front faces: the box spans width (x), height (y) and
// depth (z); the sphere has its poles on z; the cylinder runs along z with
// radius 1 at -z; the teapot stands on y. Null when the device is null,
// the sizes are negative or the tessellation is too small or too large
// for 16-bit indices.
#include "mesh/nshapemesh.h"

class nGfxDevice;

nShapeMesh* D3DXCreateBox(nGfxDevice* device, float width, float height, float depth);
nShapeMesh* D3DXCreateSphere(nGfxDevice* device, float radius, int slices, int stacks);
nShapeMesh* D3DXCreateCylinder(nGfxDevice* device, float radius1, float radius2, float length, int slices, int stacks);
nShapeMesh* D3DXCreateTeapot(nGfxDevice* device);

#endif
