#ifndef N_SPHEREVISITOR_H
#define N_SPHEREVISITOR_H
// The sphere test of nAabbTree::QuerySphere: an element is found when the
// sphere around its box (the box's centre, half its diagonal as radius)
// meets the query sphere, i.e. the two centres are at most the sum of the
// radii apart. It finds a little more than the boxes the sphere touches.
#include "spatial/naabbtree.h"

class nSphereVisitor
{
public:
    nSphereVisitor(const vector3& centre, float radius) : centre(centre), radius(radius) {}

    // The centre of every element box below lies inside the node's box, at
    // most the node's radius from the sphere around its own box.
    bool EntersNode(const nAabbTree::Node& node) const;
    bool Holds(const nSpatialElement& element) const;

private:
    vector3 centre;
    float radius;
};

#endif
