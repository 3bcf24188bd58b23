#pragma once
// Where gameplay objects learn of the heroes of their scene. The game
// scene's hero registry is their source; until it answers, none does and
// every question gets "no hero". Tests install a source of their own.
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
// Replaces the source (null: none answers).
void oK7SetHero1PositionSource(oTK7HeroPositionSource source);
