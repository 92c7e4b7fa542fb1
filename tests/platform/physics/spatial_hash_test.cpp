#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/physics/spatial_hash.h"

namespace bd {
namespace {

// A fixed sequence of numbers in [0, 1), the same on every machine.
class Numbers {
public:
    float next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return float(state_ >> 40) / float(1u << 24);
    }
    float between(float lo, float hi) { return lo + (hi - lo) * next(); }

private:
    std::uint64_t state_ = 12345;
};

// The grids under test: small cubic cells, and the game's own (wide, flat boxes).
SpatialHash makeGrid(bool gameCells) { return gameCells ? SpatialHash() : SpatialHash(2.0f); }

// Boxes from a speck to far larger than a cell (those go to the oversized list), some sitting
// exactly on cell edges, against queries from a point to the whole field: the hash must give
// exactly the entries whose bounds meet the query, each once.
class SpatialHashQueries : public ::testing::TestWithParam<bool> {
public:
    SpatialHashQueries() : grid(makeGrid(GetParam())), cell(grid.cellSize()) {}

    Aabb randomBox() {
        const glm::vec3 c{numbers.between(-20, 20), numbers.between(-5, 5), numbers.between(-20, 20)};
        const float size = numbers.next() < 0.1f ? numbers.between(5, 30) : numbers.between(0, 3);
        const glm::vec3 half{size * numbers.next(), size * numbers.next(), size * numbers.next()};
        if (numbers.next() < 0.2f) {  // on the edges
            const glm::vec3 corner = glm::floor(c / cell) * cell;
            return {corner, corner + cell};
        }
        return {c - half, c + half};
    }

    void expectQueriesMatchBounds() {
        for (int q = 0; q < 200; ++q) {
            const Aabb area = q % 20 == 0 ? Aabb{glm::vec3(-60), glm::vec3(60)} : randomBox();
            std::vector<std::uint32_t> seen;
            grid.query(area, [&](std::uint32_t id) { seen.push_back(id); });
            std::sort(seen.begin(), seen.end());
            std::vector<std::uint32_t> expected;
            for (std::uint32_t id = 0; id < bounds.size(); ++id)
                if (placements[id].placed && bounds[id].overlaps(area)) expected.push_back(id);
            ASSERT_EQ(seen, expected) << "query " << q;
        }
    }

    void expectPairsMatchBounds() {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> seen;
        grid.pairs([&](std::uint32_t a, std::uint32_t b) { seen.emplace_back(std::min(a, b), std::max(a, b)); });
        std::sort(seen.begin(), seen.end());
        std::vector<std::pair<std::uint32_t, std::uint32_t>> expected;
        for (std::uint32_t a = 0; a < bounds.size(); ++a)
            for (std::uint32_t b = a + 1; b < bounds.size(); ++b)
                if (placements[a].placed && placements[b].placed && (seeking[a] || seeking[b]) &&
                    bounds[a].overlaps(bounds[b]))
                    expected.emplace_back(a, b);
        ASSERT_EQ(seen, expected);
    }

    void moveEverything() {
        // Small moves (mostly the same cells), jumps, growth past the oversized limit and back.
        for (std::uint32_t id = 0; id < bounds.size(); ++id) {
            const float kind = numbers.next();
            if (kind < 0.5f) {
                bounds[id] = bounds[id].translated(glm::vec3(numbers.between(-0.3f, 0.3f)));
            } else if (kind < 0.8f) {
                bounds[id] = randomBox();
            } else {
                const glm::vec3 c = (bounds[id].min + bounds[id].max) * 0.5f;
                const float half = numbers.next() < 0.5f ? 25.0f : 0.2f;
                bounds[id] = {c - half, c + half};
            }
            grid.update(id, bounds[id], placements[id]);
        }
    }

    Numbers numbers;
    SpatialHash grid;
    glm::vec3 cell;
    std::vector<bool> seeking;
    std::vector<Aabb> bounds;
    std::vector<SpatialHash::Placement> placements;
};

TEST_P(SpatialHashQueries, EachMeetingEntryOnceAfterInsertsMovesAndRemovals) {
    const std::uint32_t count = 300;
    bounds.resize(count);
    placements.resize(count);
    for (std::uint32_t id = 0; id < count; ++id) {
        bounds[id] = randomBox();
        grid.insert(id, bounds[id], placements[id]);
    }
    expectQueriesMatchBounds();

    for (int round = 0; round < 3; ++round) {
        moveEverything();
        expectQueriesMatchBounds();
    }

    for (std::uint32_t id = 0; id < count; id += 3) grid.remove(id, placements[id]);
    expectQueriesMatchBounds();
}

// Pairs are wanted only where one side seeks; the choice holds through moves and is dropped
// when an entry is inserted afresh.
TEST_P(SpatialHashQueries, EachMeetingPairWithASeekerOnceThroughMovesFlipsAndRemovals) {
    // The last fifty start crowded into one cell, more than a cell is usually expected to hold.
    const std::uint32_t count = 350, crowd = 300;
    bounds.resize(count);
    placements.resize(count);
    seeking.assign(count, false);
    for (std::uint32_t id = 0; id < count; ++id) {
        const glm::vec3 c{numbers.between(0.2f, 1.8f), numbers.between(0.2f, 1.8f), numbers.between(0.2f, 1.8f)};
        bounds[id] = id < crowd ? randomBox() : Aabb{c - 0.2f, c + 0.2f};
        grid.insert(id, bounds[id], placements[id]);
        seeking[id] = numbers.next() < 0.3f;
        grid.setSeeking(id, seeking[id]);
    }
    expectPairsMatchBounds();

    for (int round = 0; round < 3; ++round) {
        moveEverything();
        for (std::uint32_t id = round; id < count; id += 7) {
            seeking[id] = !seeking[id];
            grid.setSeeking(id, seeking[id]);
        }
        expectPairsMatchBounds();
    }

    for (std::uint32_t id = 0; id < count; id += 3) grid.remove(id, placements[id]);
    expectPairsMatchBounds();
    for (std::uint32_t id = 0; id < count; id += 6) {
        grid.insert(id, bounds[id], placements[id]);
        seeking[id] = false;
    }
    expectPairsMatchBounds();
}

// A scene torn down leaves the grid at once; what follows must not tell the difference from
// entries removed one by one: the same pairs and query answers, in the same order.
TEST_P(SpatialHashQueries, RemovingAllAtOnceLeavesWhatRemovingEachLeaves) {
    SpatialHash twin = makeGrid(GetParam());
    const std::uint32_t count = 200;
    bounds.resize(count);
    placements.resize(count);
    std::vector<SpatialHash::Placement> twinPlacements(count);
    auto insertAll = [&] {
        for (std::uint32_t id = 0; id < count; ++id) {
            bounds[id] = randomBox();
            const bool seeks = numbers.next() < 0.3f;
            for (auto [g, at] : {std::pair{&grid, &placements}, std::pair{&twin, &twinPlacements}}) {
                g->insert(id, bounds[id], (*at)[id]);
                g->setSeeking(id, seeks);
            }
        }
    };
    insertAll();
    for (std::uint32_t id = 0; id < count; ++id) grid.remove(id, placements[id]);
    twin.removeAll();
    twinPlacements.assign(count, {});
    insertAll();
    using Visits = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    auto pairsOf = [](const SpatialHash& g) {
        Visits seen;
        g.pairs([&](std::uint32_t a, std::uint32_t b) { seen.emplace_back(a, b); });
        return seen;
    };
    EXPECT_FALSE(pairsOf(grid).empty());
    EXPECT_EQ(pairsOf(twin), pairsOf(grid));
    for (int q = 0; q < 50; ++q) {
        const Aabb area = q % 10 == 0 ? Aabb{glm::vec3(-60), glm::vec3(60)} : randomBox();
        std::vector<std::uint32_t> inGrid, inTwin;
        grid.query(area, [&](std::uint32_t id) { inGrid.push_back(id); });
        twin.query(area, [&](std::uint32_t id) { inTwin.push_back(id); });
        ASSERT_EQ(inTwin, inGrid) << "query " << q;
    }
}

// Far-off and broken coordinates land in the outermost cells or in cell 0: they neither wrap
// round onto entries far away nor stop the grid answering for the rest.
TEST_P(SpatialHashQueries, FarOffAndBrokenBoundsAreKeptApart) {
    const float far = 1e30f, nan = std::numeric_limits<float>::quiet_NaN();
    bounds = {Aabb{glm::vec3(far), glm::vec3(far)}, Aabb{glm::vec3(-far), glm::vec3(-far) + 1.0f},
              Aabb{glm::vec3(nan), glm::vec3(nan)}, Aabb{glm::vec3(0.5f), glm::vec3(1.5f)},
              Aabb{glm::vec3(-std::numeric_limits<float>::infinity()), glm::vec3(0.7f)}};
    placements.resize(bounds.size());
    seeking.assign(bounds.size(), true);
    for (std::uint32_t id = 0; id < bounds.size(); ++id) {
        grid.insert(id, bounds[id], placements[id]);
        grid.setSeeking(id, true);
    }
    expectQueriesMatchBounds();
    expectPairsMatchBounds();
    std::vector<std::uint32_t> seen;
    grid.query(Aabb{glm::vec3(far * 0.5f), glm::vec3(far * 2.0f)}, [&](std::uint32_t id) { seen.push_back(id); });
    EXPECT_EQ(seen, std::vector<std::uint32_t>{0});
}

INSTANTIATE_TEST_SUITE_P(CellShapes, SpatialHashQueries, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& shape) {
                             return shape.param ? std::string("GameCells") : std::string("SmallCubes");
                         });

}  // namespace
}  // namespace bd
