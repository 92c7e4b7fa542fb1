#pragma once

namespace bd {
class SceneObject;
class World;
}  // namespace bd

namespace scenes {
// Registers every scene of the game with the world.
void registerAll(bd::World& world);
void buildLaunchScene(bd::World& world);
void buildGameScene(bd::World& world);
void buildScoreHud(bd::World& world, bd::SceneObject& canvas);
void buildTower(bd::World& world);
void buildRunnerScene(bd::World& world);
}  // namespace scenes
