#pragma once
// Where gameplay objects learn of the heroes of their scene: the game
// scene's hero registry answers (any other scene has no hero), unless a
// source of their own is installed (tests).
//
//     oCVec3 at;
//     if (oK7FindHero1Position(GetScene(), at)) ...   // hero 1 registered
//
// Main thread only.

class oCGameScene;
class oCVec3;

// The position of hero 1 of the scene: true with it when the scene has one.
// A null scene has none.
bool oK7FindHero1Position(oCGameScene const* scene, oCVec3& position);

typedef bool (*oTK7HeroPositionSource)(oCGameScene const& scene, oCVec3& position);
// Replaces the source (null: the registry again).
void oK7SetHero1PositionSource(oTK7HeroPositionSource source);
