// A generated level with 100 guards on an open 60 x 60 m floor, the hero at
// its edge so that the nearest guards see, aim and shoot while the others
// wander: CPU time of each level frame run headless (median and 99th percentile).
#include "demo_bench_home.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

namespace {

// CELLS times 2 m has to equal twice HALF: 30 cells make the 60 m floor.
constexpr int CELLS = 30;       // of 2 m
constexpr float HALF = 30.0f;   // the floor spans -30 to 30 in x and z
constexpr int GUARDS = 100;

// The floor as one grid of cells, border edges facing inward.
void writeMesh(const std::string& path)
{
    // The file holds three sections, each led by its count: vertices, triangles as three vertex
    // indices, and edges as two triangles and two vertices.
    std::ofstream out(path);
    // Row by row with 31 vertices a row: vertex(2, 1) is 33.
    const auto vertex = [](int x, int z) { return z * (CELLS + 1) + x; };
    out << (CELLS + 1) * (CELLS + 1) << "\n";
    for (int z = 0; z <= CELLS; ++z)
        for (int x = 0; x <= CELLS; ++x)
            out << (2.0f * float(x) - HALF) << " 0 " << (2.0f * float(z) - HALF) << "\n";
    out << 2 * CELLS * CELLS << "\n";
    // Two triangles a cell: half 0 has the corner (x, z), half 1 the corner (x + 1, z + 1).
    // triangle(2, 1, 1) is 2 * 32 + 1 = 65. The loop below must write them in this same order, or
    // the edges name the wrong triangles.
    const auto triangle = [](int x, int z, int half) { return 2 * (z * CELLS + x) + half; };
    for (int z = 0; z < CELLS; ++z)
        for (int x = 0; x < CELLS; ++x)
            out << vertex(x, z) << " " << vertex(x, z + 1) << " " << vertex(x + 1, z) << "\n"
                << vertex(x + 1, z) << " " << vertex(x, z + 1) << " " << vertex(x + 1, z + 1) << "\n";
    // Diagonals, then the sides between cells and along the outside.
    std::vector<std::string> edges;
    // A diagonal lies between the two halves of its own cell, so both triangles exist.
    for (int z = 0; z < CELLS; ++z)
        for (int x = 0; x < CELLS; ++x)
            edges.push_back(std::to_string(triangle(x, z, 0)) + " " + std::to_string(triangle(x, z, 1)) + " " +
                            std::to_string(vertex(x, z + 1)) + " " + std::to_string(vertex(x + 1, z)));
    // Runs to CELLS inclusive, for 31 lines of 30 sides; the first line has no cell below it and
    // the last none above.
    for (int z = 0; z <= CELLS; ++z) {
        for (int x = 0; x < CELLS; ++x) {
            // The side from (x, z) to (x + 1, z): below it the upper half of cell (x, z - 1).
            const int below = z > 0 ? triangle(x, z - 1, 1) : -1, above = z < CELLS ? triangle(x, z, 0) : -1;
            // The first triangle is always a real one; -1 can stand only in second place and marks
            // the outside. At z = 0 that is (above, -1), at z = 30 (below, -1).
            const int a = above >= 0 ? above : below, b = above >= 0 ? below : -1;
            // The two vertices follow the winding of the first triangle. Half 0 runs from (x + 1,
            // z) to (x, z), while half 1 of the cell below runs the other way, so the order flips
            // with the choice.
            const bool fromAbove = above >= 0;
            edges.push_back(std::to_string(a) + " " + std::to_string(b) + " " +
                            std::to_string(fromAbove ? vertex(x + 1, z) : vertex(x, z)) + " " +
                            std::to_string(fromAbove ? vertex(x, z) : vertex(x + 1, z)));
        }
    }
    // The same scheme for the sides along z, with the cell to the right preferred as first
    // triangle.
    for (int x = 0; x <= CELLS; ++x) {
        for (int z = 0; z < CELLS; ++z) {
            const int left = x > 0 ? triangle(x - 1, z, 1) : -1, right = x < CELLS ? triangle(x, z, 0) : -1;
            const int a = right >= 0 ? right : left, b = right >= 0 ? left : -1;
            const bool fromRight = right >= 0;
            edges.push_back(std::to_string(a) + " " + std::to_string(b) + " " +
                            std::to_string(fromRight ? vertex(x, z) : vertex(x, z + 1)) + " " +
                            std::to_string(fromRight ? vertex(x, z + 1) : vertex(x, z)));
        }
    }
    // 900 diagonals and twice 930 sides make 2760 edges. They are gathered first because the count
    // precedes them.
    out << edges.size() << "\n";
    for (const std::string& e : edges)
        out << e << "\n";
}

void creator(std::ofstream& out, const std::string& name, const char* prototype, float x, float y, float z)
{
    // Leaves the new node selected, so the caller can add children to it and must then write
    // sel('..') itself.
    out << "new('zrvprmcreator', '" << name << "')\nsel('" << name << "')\n"
        << "call('setparamvector3', 'position', " << x << ", " << y << ", " << z << ")\n"
        << "call('setparamstring', 'prototype', '" << prototype << "')\n";
}

void writeLevel(const std::string& path)
{
    std::ofstream out(path);
    // The enable and disable distances of 100 and 200 exceed the floor's diagonal of about 85 m,
    // so distance switches off no guard on the floor.
    out << "-- $parser:nluaserver$ $class:zrvlevel$\n"
           "call('setlevelname', 'Crowd')\n"
           "call('setactivecamera', 'herocam')\n"
           "new('zrvaispace', 'ai')\nsel('ai')\n"
           "call('setnavigationmesh', 'levels:crowd.cenm')\n"
           "call('setautoenabledisablepivotname', 'zorvan')\n"
           "call('setautoenable', true)\ncall('setautodisable', true)\n"
           "call('setautoenabledistance', 100)\ncall('setautodisabledistance', 200)\n"
           "sel('..')\n"
           "new('zrvrpgspace', 'rpg')\n"
           "new('zrvpckspace', 'pick')\n"
           "new('nroot', 'creators')\nsel('creators')\n";
    creator(out, "herocam", "prototypes:camera_zorvan.n2", 0, 3, -26);
    out << "sel('..')\n";
    creator(out, "zorvan", "prototypes:zorvan.n2", 0, 0.9f, -24);
    out << "sel('..')\n";
    creator(out, "sun", "prototypes:light_sun.n2", 5, 10, 5);
    out << "sel('..')\n";
    creator(out, "ground", "prototypes:ground.n2", 0, 0, 0);
    out << "sel('..')\n";
    for (int i = 0; i < GUARDS; ++i) {
        const std::string name = "guard" + std::to_string(i);
        // Ten columns and ten rows, 3 m apart. Guard 37 is in column 7, row 3, at x 7.8 and z
        // -7.1. The front row, at z -16.1, is nearly 8 m from the hero's line at -24.
        const float x = -13.5f + 3.0f * float(i % 10) + 0.3f, z = -16.5f + 3.0f * float(i / 10) + 0.4f;
        creator(out, name, "prototypes:guard.n2", x, 0.9f, z);
        // The guard is still selected, so the actor block goes inside it. The first sel('..')
        // leaves the block, the second the guard, which makes the gun below a sibling of the
        // guard.
        out << "new('zrvprmactor', 'actor')\nsel('actor')\n"
               "call('beginlist', 'gameobject')\ncall('beginset')\ncall('addparamstring', 'gun')\n"
               "call('addparamstring', '" << name << "_gun')\ncall('endset')\ncall('endlist')\nsel('..')\n"
               "sel('..')\n";
        // The name must match the one in the guard's set above, such as guard37_gun.
        creator(out, name + "_gun", "prototypes:guns/guard_pistol.n2", x, 1.0f, z);
        out << "sel('..')\n";
    }
    out << "sel('..')\n";
}

std::string prepareHome()
{
    // The copy has to exist first, as both files go into its levels folder.
    std::string dir = copyDemoHome();
    writeMesh(dir + "/levels/crowd.cenm");
    writeLevel(dir + "/levels/crowd.n2");
    return dir;
}

}  // namespace

int main()
{
    const int frames = 1000;
    const double frameTime = 0.016;
    std::string home = prepareHome();
    std::vector<double> times;
    {
        // The engine lives in this block only, so it is gone before its home folder is removed.
        auto engine = std::make_unique<ZRV_Engine>();
        engine->boot();
        ZRV_Level* level = openLevel(*engine, "levels:crowd.n2", "bench_demo100");
        nTimeServer::Instance()->SetFixedStep(frameTime);
        // Settling in: the guards wake up, take their guns and first look round.
        const int settling = 60;
        // These 60 frames, 0.96 s of level time, are run but not recorded; the measured frames
        // carry on the numbering from 60.
        for (int i = 0; i < settling; i++)
            timedFrame(level, frameTime, i);
        times.reserve(frames);
        for (int i = 0; i < frames; i++)
            times.push_back(timedFrame(level, frameTime, settling + i));
        engine->findGame()->close();
        engine->finish();
    }
    // Setting the variable to any value keeps the folder with the generated level and the log.
    if (!getenv("ZRV_BENCH_KEEP"))
        std::filesystem::remove_all(home);
    std::sort(times.begin(), times.end());
    printf("frames: %d at %.3f s with %d guards\n", frames, frameTime, GUARDS);
    // Of 1000 sorted times this is index 990, with nine slower or equal frames after it; the
    // median is index 500.
    printf("demo_100_p99_frame: %.4f ms\n", times[size_t(frames * 99 / 100)]);
    printf("demo_100_median_frame: %.4f ms\n", times[size_t(frames / 2)]);
    return 0;
}
