#pragma once
// oCK7GrassFieldGo: a field of grass over an axis-aligned rectangle of the
// ground plane (world X and Z, at height 0). When it registers it scatters
// a fixed pseudo-random set of points over the rectangle, area × density of
// them, into a dynamic mesh of points (no triangles: the grass material's
// geometry stage makes each point a blade), hangs the mesh under the scene
// graph's root, and gives the material the blade and wind values through
// its material override; every frame, after every other scene step, it
// hands the material the position of hero 1 ("u_forcedCollision"), which
// the blades bend away from.
//
//     oCK7GrassFieldGo* grass = ...;                   // from the level
//     grass->OnGameRegister();                         // mesh, node, values, step
//     ...                                              // each frame: the hero's position
//     grass->OnGameUnregister();
//
// The material reads, besides "u_forcedCollision" (vec3): "u_GrassHeight"
// (the blades' height), "u_GrassWidth" (their width at the root),
// "u_WindDirection" (vec2, (cos, sin) of the wind angle), "u_WindStrength"
// (the lean of a tip, metres) and "u_WindFrequency" (waves a metre along
// the wind). The
// generator is the C library's linear congruential rule from state 0, so
// the same field always makes the same blades. A count that is not a
// number, 0 or less makes no blade; past c_uMaxBladeCount the field is cut
// to it and reported. The object's own position and rotation are not used.
// Main thread only.

#include <cstdint>

#include "Game/Objects/oPosRotGo.h"
#include "Math/Geometry/oBox.h"
#include "Math/Vectors/oVec.h"
#include "Render/Materials/oMaterial.h"
#include "Resource/oLibrary.h"
#include "Resource/oResourceRef.h"

class oCGeometry;
class oCGraphic3dObject;
class oCMesh;
class oCMeshBuffer;
class oI3dGraphNode;
class oIShaderParam;

class oCK7GrassFieldGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCK7GrassFieldGo, oCPosRotGo, 275303599)
public:
	// Four million blades: a 100 m square at 400 a square metre.
	static constexpr uint32_t c_uMaxBladeCount = 4u << 20;
	static constexpr int c_iUpdatePriority = -2147483647 - 1;

	oCK7GrassFieldGo() = default;
	~oCK7GrassFieldGo() override;

	// The position-rotation part, then material, minimum, maximum, density,
	// height, value 1, and from 1.1 wind angle, value 2, value 3, without
	// names. A field that does not read ends with false.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	// The game-object behaviour only: the grass stays visible.
	void SetVisible(bool visible) override { oCPosRotGo::SetVisible(visible); }
	// Left as it is.
	void GetWorldOBox(oCOBox3&) const override {}

	// The material, loaded at once when not empty and given to the mesh.
	void Ui_SetMaterialRef(oCTResourceRef<oCMaterial> const& ref);
	oCTResourceRef<oCMaterial> const& Ui_GetMaterialRef() const { return m_rMaterial; }

	// The blades of the rectangle and density, into the mesh buffer.
	void _BuildMeshBuffer();
	// (cos, sin) of the wind angle, kept and written into its parameter.
	void _ComputeWindDirection();
	// Once a frame: hero 1's position into "u_forcedCollision" (kept without one).
	void _GameUpdate(oSTime const& time);
	// What area × density gives: none for not a number, 0 or less; at most
	// c_uMaxBladeCount (clipped reports when asked).
	static uint32_t ComputeBladeCount(float area, float density, bool& clipped);

	oCTResourceRef<oCMaterial> m_rMaterial;
	oCTResourcePtr<oCMaterial> m_pMaterial;
	oCVec2 m_v2Min = oCVec2(-10.f, -10.f);
	oCVec2 m_v2Max = oCVec2(10.f, 10.f);
	float m_fDensity = 40.f;       // blades a square metre
	float m_fMaxHeight = 0.8f;     // metres
	float m_fShaderValue1 = 0.1f;  // "u_GrassWidth"
	float m_fWindAngle = 0.f;      // radians
	float m_fShaderValue2 = 0.05f; // "u_WindStrength"
	float m_fShaderValue3 = 1.f;   // "u_WindFrequency"
	oCBox3 m_oLocalBox = oCBox3(oCVec3(0.f, 0.f, 0.f), oCVec3(0.f, 0.f, 0.f));
	oI3dGraphNode* m_pNode = nullptr;
	oCGraphic3dObject* m_pGraphicObject = nullptr;
	oCTResourcePtr<oCGeometry> m_pGeometry;
	oCTResourcePtr<oCMesh> m_pMesh;
	oCTResourcePtr<oCMeshBuffer> m_pMeshBuffer;
	oCMaterialOverride m_oMaterialOverride;
	oCVec2 m_v2WindDirection = oCVec2(0.f, 0.f);
	oIShaderParam* m_pHeightParam = nullptr;
	oIShaderParam* m_pValue1Param = nullptr;
	oIShaderParam* m_pWindDirectionParam = nullptr;
	oIShaderParam* m_pValue2Param = nullptr;
	oIShaderParam* m_pValue3Param = nullptr;
	oIShaderParam* m_pForcedCollisionParam = nullptr;

private:
	void _ClearRender();
};
