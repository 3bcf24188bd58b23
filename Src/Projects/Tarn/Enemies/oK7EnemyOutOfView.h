#pragma once
// Moving an enemy that appears in the camera's view to a nearby place out
// of it from which it can walk back. Seen within a margin of 1 m, the
// enemy's ground point P (snapped below by its physics) is projected just
// outside each side plane of the frustum (2.5 m out, nearest first, top and
// far planes left out); along each plane, the candidates C, C + D, C - D,
// ... C ± 7D (D the plane's normal crossed with the camera's up) are tried
// in turn: the first one with ground below, out of view and with a path to
// P on the enemy's navigation mesh (searched in X and Z only at its ends)
// takes the enemy, orientation kept.
//
//     oK7MoveEnemyOutOfView(enemy);                        // the game camera
//     oK7MoveEnemyOutOfView(enemy, frustum, oCVec3::YAxis); // a given view
//
// It gives up, leaving the enemy where it is, at the first missing piece.
// Main thread only.

#include "Math/Vectors/oVec.h"

class oCEntity;
class oCFrustum;

struct oSK7OutOfView
{
	enum EType
	{
		Moved = 0,
		NotSeen,     // out of view already: nothing to do
		NoPhysics,   // no game physics component
		NoCandidate, // the frustum has no side plane
		NoProfile,   // no path-finding profile
		NoNavMesh,   // the profile finds no mesh, or the request cannot use it
		NoPoint,     // no candidate qualified
		NoCamera,    // no game scene with a game camera
	};
};

oSK7OutOfView::EType oK7MoveEnemyOutOfView(oCEntity& entity, oCFrustum const& frustum, oCVec3 const& up);
oSK7OutOfView::EType oK7MoveEnemyOutOfView(oCEntity& entity);
