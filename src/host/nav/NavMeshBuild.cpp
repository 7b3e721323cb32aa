/*
 * Turns a list of triangles into the bytes of one Detour tile by running Recast's stages in a
 * fixed order: height field, filters, compact field, erosion, regions, contours, polygons, sampled
 * heights. Input is checked before Recast sees it, and each stage works on what earlier ones made.
 * The first check or stage that fails puts its reason in `error` and ends the build. The caller's
 * `tile` is written only at the very end, so a failure leaves it as it was.
 */
#include "host/nav/NavMeshBuild.h"

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <fmt/format.h>
#include <cmath>
#include <cstring>
#include <memory>

namespace snowroll::nav {
namespace {

constexpr unsigned short kWalkableFlag = 1;
constexpr int kVertsPerPoly = 6;

// Each Recast type has its own free function; overloads on the pointer type let one deleter serve
// them all, so an early return frees whatever was built so far.
struct FreeRecast {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <typename T>
using Owned = std::unique_ptr<T, FreeRecast>;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool BuildTileData(const NavGeometry& geometry, const NavBuildSettings& s, std::vector<unsigned char>& tile,
                   std::string& error) {
    const int vertexCount = static_cast<int>(geometry.vertices.size());
    const int triangleCount = geometry.triangleCount();
    if (triangleCount == 0) {
        error = "there is no walkable geometry";
        return false;
    }
    for (const Vector3& v : geometry.vertices)
        if (!Finite(v)) {
            error = "a vertex is not a finite number";
            return false;
        }
    for (int index : geometry.triangles)
        if (index < 0 || index >= vertexCount) {
            error = fmt::format("a triangle names vertex {} of {}", index, vertexCount);
            return false;
        }
    // The tests are negated so that a NaN, which fails every such comparison, is refused too. A
    // radius of 0 is allowed.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || !(s.agentRadius >= 0)) {
        error = "the cell and agent sizes must be positive";
        return false;
    }

    // Heights come out as whole cells above the grid's floor, rounded up. The
    // floor sits on a whole number of cells and every surface a hair lower,
    // so a surface at a whole cell's height (a floor at 0) is measured at it
    // rather than a cell above.
    std::vector<Vector3> lowered(geometry.vertices);
    for (Vector3& v : lowered) v.y -= s.cellHeight * 0.01f;
    const float* verts = &lowered[0].x;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Rounding leans to the strict side. With cells 0.25 m wide and high, a height of 1.9 m (7.6
    // cells) becomes 8, a climb of 0.4 m (1.6) becomes 1 and a radius of 0.6 m (2.4) becomes 3.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / s.cellHeight));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / s.cellHeight));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / s.cellSize));
    cfg.maxEdgeLen = static_cast<int>(12.0f / s.cellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region sizes are counted in cells: at a cell size of 0.25 m, 64 cells are 4 square metres
    // and 400 are 25. Isolated patches below the first are dropped; regions below the second are
    // merged into a neighbour where possible.
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = 6.0f * s.cellSize;
    cfg.detailSampleMaxError = s.cellHeight;
    rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
    // With 0.25 m cells a floor at 0 is lowered to -0.0025, so the grid starts at -0.25. The floor
    // then lies 0.99 cells up, rounds to 1 and comes out at 0 again.
    cfg.bmin[1] = std::floor(cfg.bmin[1] / s.cellHeight) * s.cellHeight;
    // Room above the highest surface for an agent to stand.
    cfg.bmax[1] += s.agentHeight;
    // Measured in cells, and in double so that the product cannot overflow, before rcCalcGridSize
    // turns the sizes into ints. Recast keeps polygon corners as 16-bit cell coordinates, hence
    // the limit per side.
    const double spanX = (static_cast<double>(cfg.bmax[0]) - cfg.bmin[0]) / s.cellSize;
    const double spanZ = (static_cast<double>(cfg.bmax[2]) - cfg.bmin[2]) / s.cellSize;
    if (spanX * spanZ > static_cast<double>(s.maxCells) || spanX > 65535 || spanZ > 65535) {
        error = fmt::format("the geometry spans {:.0f} x {:.0f} m, more than the mesh can measure",
                            cfg.bmax[0] - cfg.bmin[0], cfg.bmax[2] - cfg.bmin[2]);
        return false;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    rcContext ctx(false);
    Owned<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
        error = "the height field could not be made";
        return false;
    }
    // Zero is Recast's unwalkable area. The marking call writes only to triangles within the slope
    // limit, so steeper ones keep the zero and are rasterised as obstacles.
    std::vector<unsigned char> areas(static_cast<size_t>(triangleCount), 0);
    rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts, vertexCount, geometry.triangles.data(), triangleCount,
                            areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertexCount, geometry.triangles.data(), areas.data(), triangleCount, *solid,
                              cfg.walkableClimb)) {
        error = "the triangles could not be rasterised";
        return false;
    }
    // No ledge filter: the erosion below already keeps agents a radius from
    // every drop, as an unconnected neighbour counts as an edge, for less time.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    // Must follow the low obstacle filter, which could otherwise make spans with too little
    // headroom walkable again.
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    Owned<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    // Erosion comes before the regions, so the outlines traced later already stand back by the
    // agent's radius. The monotone split needs no distance field, so none is built.
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) ||
        !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) ||
        !rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
        error = "the walkable area could not be divided into regions";
        return false;
    }
    solid.reset();
    Owned<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) {
        error = "the outlines of the walkable area could not be traced";
        return false;
    }
    Owned<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) {
        error = "the walkable polygons could not be made";
        return false;
    }
    if (polys->npolys == 0) {
        error = "no surface is wide, flat and open enough to walk on";
        return false;
    }
    Owned<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
    if (!detail ||
        !rcBuildPolyMeshDetail(&ctx, *polys, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail)) {
        error = "the heights of the walkable polygons could not be sampled";
        return false;
    }
    if (polys->nverts >= 0xffff) {
        error = fmt::format("the walkable surface needs {} corners, more than one mesh holds", polys->nverts);
        return false;
    }
    // Detour's default query filter passes over a polygon whose flags are zero, so walkable ones
    // need a bit set.
    for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkableFlag : 0;

    // The parameters only borrow the arrays of `polys` and `detail`, which must live until
    // dtCreateNavMeshData has copied them. Fields not set here stay zero, so the tile has no
    // off-mesh links.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike their namesakes in `cfg`, which count cells.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    std::memcpy(params.bmin, polys->bmin, sizeof(params.bmin));
    std::memcpy(params.bmax, polys->bmax, sizeof(params.bmax));
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) {
        error = "the mesh data could not be written";
        return false;
    }
    // The buffer belongs to Detour's allocator, so it is copied out and given back with dtFree.
    tile.assign(data, data + size);
    dtFree(data);
    return true;
}

}  // namespace snowroll::nav
