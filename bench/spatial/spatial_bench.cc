// The visibility pass of a rendered frame over 10,000 elements, about 500 of
// them in view and some of those behind occluders: CPU time per pass.
#include "spatial/nfrustumvisitor.h"
#include "spatial/nspatialpackage.h"
#include "spatial/nspatialsector.h"
#include "kernel/nkernelserver.h"
#include <cstdio>
#include <ctime>
#include <memory>
#include <random>
#include <vector>

namespace {

// The game's visitor: a reused list of the elements seen.
class ListVisitor : public nFrustumVisitor
{
public:
    ListVisitor(const matrix44& projection, const matrix44& camera, const nOcclusionVisitor& occlusion,
                nArray<nSpatialElement*>& list) :
        nFrustumVisitor(projection, camera, occlusion), list(list) {}
    // The list outlives the visitor and still holds what the one before it found, so it is emptied
    // along with the base class's state.
    void Reset() override
    {
        list.Reset();
        nFrustumVisitor::Reset();
    }
    void Visit(nSpatialElement* element) override { list.Append(element); }

private:
    // Owned by the caller, which reads the result after the visitor is gone; it must outlive the
    // visitor.
    nArray<nSpatialElement*>& list;
};

double CpuSeconds()
{
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// A 200 m square with 10,000 objects on a jittered 2 m grid and 40 walls.
std::vector<std::unique_ptr<nSpatialElement>> BuildLevel(nSpatialSector* sector)
{
    // The fixed seed repeats the same level on every run, so times can be compared.
    std::mt19937 random(4711);
    std::uniform_real_distribution<float> jitter(-0.5f, 0.5f), size(0.25f, 0.75f);
    // Owns the elements, while the sector gets raw pointers. The caller must keep the vector as
    // long as the sector is used. Growing it moves only the unique_ptrs, so the addresses handed
    // out stay valid.
    std::vector<std::unique_ptr<nSpatialElement>> elements;
    auto add = [&](unsigned flags, const bbox3& box) {
        elements.push_back(std::make_unique<nSpatialElement>());
        elements.back()->SetFlags(flags);
        elements.back()->SetBox(box);
        sector->AddElement(elements.back().get());
    };
    for (int i = 0; i < 100; ++i)
        for (int k = 0; k < 100; ++k) {
            // Cell i = 10 puts its centre between x = 19.5 and 20.5. With half sizes from 0.25 to
            // 0.75, neighbouring boxes may overlap.
            const vector3 centre(2.0f * float(i) + jitter(random), 0.5f, 2.0f * float(k) + jitter(random));
            const vector3 half(size(random), size(random), size(random));
            add(nSpatialElement::Visible, bbox3(centre - half, centre + half));
        }
    std::uniform_real_distribution<float> place(0.0f, 200.0f);
    for (int w = 0; w < 40; ++w) {
        const vector3 centre(place(random), 2.0f, place(random));
        // Odd walls run 8 m along x and even ones 8 m along z, all 0.5 m thick. A centre at height
        // 2 with half height 2 stands them on the ground, 4 m tall.
        const vector3 half = (w % 2) ? vector3(4.0f, 2.0f, 0.25f) : vector3(0.25f, 2.0f, 4.0f);
        // Walls carry both flags: they hide others and can be reported as seen themselves, so the
        // level has 10,040 elements.
        add(nSpatialElement::Occluder | nSpatialElement::Visible, bbox3(centre - half, centre + half));
    }
    return elements;
}

}  // namespace

int main()
{
    nKernelServer ks;
    nspatialpackage();
    auto* sector = static_cast<nSpatialSector*>(ks.New("nspatialsector", "/run/bench/visual/root"));
    const auto elements = BuildLevel(sector);

    const matrix44 projection = matrix44::perspFovRh(n_deg2rad(60.0f), 4.0f / 3.0f, 0.1f, 50.0f);
    matrix44 camera;
    camera.rotate_y(0.3f);
    // Set after the turn, so the camera stands at exactly this point, the middle of the square.
    camera.set_translation(vector3(100.0f, 1.7f, 100.0f));
    const nVisitorFlags flags(true, false, 0xFFFF);
    nArray<nSpatialElement*> visible(0, 16);

    // The occlusion visitor has to go through the sector first, since the list visitor tests
    // against the occluders it gathered. Both are built anew in each pass, so their setup is part
    // of the measured time.
    auto pass = [&]() {
        nOcclusionVisitor occlusion(camera.get_translation());
        sector->Accept(occlusion, 3, flags);
        ListVisitor visitor(projection, camera, occlusion, visible);
        sector->Accept(visitor, 3, flags);
    };

    // Counts the elements in view with nothing hidden; what the full pass reports below this
    // number was hidden by occluders.
    int inView = 0;
    {
        const nOcclusionVisitor none(camera.get_translation());  // never run: holds no occluders
        ListVisitor visitor(projection, camera, none, visible);
        sector->Accept(visitor, 3, flags);
        inView = visible.Size();
    }
    // Runs once before the clock starts, to fill the list for the line printed next.
    pass();
    std::printf("elements: %d, in the view volume: %d, reported visible: %d\n", sector->GetNumElements(), inView,
                visible.Size());

    const int passes = 2000;
    const double start = CpuSeconds();
    for (int i = 0; i < passes; ++i)
        pass();
    // Seconds per pass, printed as microseconds: 0.4 s for 2000 passes would be 200 us.
    const double perPass = (CpuSeconds() - start) / passes;
    std::printf("visibility_pass_10000: %.1f us\n", perPass * 1e6);
    return 0;
}
