#pragma once
// The first play level's courtyard walls as the tests that walk it check
// them: their footprints (Meshes/RoadWalls.colsrc), x and z from and to.
// The north wall's halves leave the gate from x -2 to 2.

struct oSRoadWall
{
	float m_fX0, m_fZ0, m_fX1, m_fZ1;
	char const* m_szName;
};
inline constexpr oSRoadWall c_aRoadWalls[] = {
	{-8.5f, -8.5f, -8.f, 8.5f, "west wall"},
	{8.f, -8.5f, 8.5f, 8.5f, "east wall"},
	{-8.5f, 8.f, -2.f, 8.5f, "north wall, west half"},
	{2.f, 8.f, 8.5f, 8.5f, "north wall, east half"},
	{-8.5f, -8.5f, -3.f, -8.f, "south parapet, west"},
	{3.f, -8.5f, 8.5f, -8.f, "south parapet, east"},
};
// The gate's half width and the north wall's faces [Units: m].
inline constexpr float c_fRoadGateHalfWidth = 2.f;
inline constexpr float c_fRoadNorthWallZ0 = 8.f, c_fRoadNorthWallZ1 = 8.5f;
