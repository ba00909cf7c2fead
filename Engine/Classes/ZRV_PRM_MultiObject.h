#ifndef ZRV_PRM_MULTIOBJECT_H
#define ZRV_PRM_MULTIOBJECT_H
// What creators and prototypes ask of a visual block whose model is made of
// sub-objects: whether it is one, and a cursor over the sub-objects' names.
// The visual block implements it beside its parameter-block base.
#include "ZRV_DT_String.h"

class ZRV_PRM_MultiObject
{
public:
    virtual ~ZRV_PRM_MultiObject() = default;
    virtual bool isMultiObject() const = 0;
    // Cursor to the first sub-object.
    virtual void resetCursor() = 0;
    virtual ZRV_DT_String getCurrentName() const = 0;
    // Next sub-object; false at the last one, where the cursor stays.
    virtual bool nextSceneNode() = 0;
};

#endif
