#pragma once
// A compositor over an empty application folder, with the canvas as the program loads it and a
// random source that always answers 0.
#include "compose/compositor.h"
#include "support/fixtures.h"

namespace km::test {

struct CompositorFixture {
    TempDir dir;
    AppFolder app{dir.path()};
    Portrait p;
    Canvas canvas = Canvas::atLoad();
    ScriptedRandom rng{{0.0}};
    Compositor comp{app, p, canvas, rng};
    CompositorFixture() { makeAppFolders(dir.path()); }
};

} // namespace km::test
