#ifndef N_VISITORFLAGS_H
#define N_VISITORFLAGS_H
// How a sector walks its elements for a visitor.

struct nVisitorFlags
{
    // Cull against the visitor's volume and occluders; when clear every
    // element with the visitor's wanted flags is visited.
    bool test = true;
    // Visit only elements that lie wholly inside the volume.
    bool insideOnly = false;
    // Bit i set: plane i of the visitor's volume is tested. A clear bit
    // counts as passed, as for a box known to lie inside that plane.
    unsigned planeMask = 0xFFFF;

    nVisitorFlags() = default;
    nVisitorFlags(bool test, bool insideOnly, unsigned planeMask)
        : test(test), insideOnly(insideOnly), planeMask(planeMask) {}
};

#endif
