/*
 * Builds a field of grass as one vertex per blade and keeps its material fed with values.
 * Registration creates the node, graphic object, geometry, mesh and mesh buffer, links them, adds
 * the shader parameters to the material override and then fills the buffer. From then on the
 * scheduled step only rewrites the hero position; the blades themselves stay put. Unregistering
 * removes the step and then frees the render objects through _ClearRender, which the destructor
 * also calls.
 */
#include "Tarn/Objects/oK7GrassFieldGo.h"

#include <cmath>

#include "Engine/Scene/oGameScene.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Reflection/oRegisterMember.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Scene/oSceneGraph.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oTriangleMeshInstances.h"
#include "Tarn/Scene/oK7Heroes.h"
#include "Threading/oScheduler.h"

namespace
{
	oCGfxId const c_oForceColParamId("u_forcedCollision");
	oCGfxId const c_oHeightParamId("u_GrassHeight");
	oCGfxId const c_oValue1ParamId("u_GrassWidth");
	oCGfxId const c_oWindDirectionParamId("u_WindDirection");
	oCGfxId const c_oValue2ParamId("u_WindStrength");
	oCGfxId const c_oValue3ParamId("u_WindFrequency");

	// Register and Unregister are both called through this one type, so the step that is removed
	// is the step that was added.
	typedef oCTGameAtomArrayScheduleStep<oCK7GrassFieldGo, &oCK7GrassFieldGo::_GameUpdate, oCK7GrassFieldGo::c_iUpdatePriority,
		oCK7GrassFieldGo::c_uClassId, false>
		oTGrassStep;

	// The game-object flag the level's placed objects carry in the editor.
	constexpr uint32_t c_uLevelObjectMetaFlag = 4;

	// The cast is unchecked, so the parameter must come from AddParamFloat. Writing m_tValue
	// directly bypasses any setter, hence the explicit SetModified. A null parameter is ignored.
	void oSetFloat(oIShaderParam* param, float value)
	{
		if (param)
		{
			static_cast<oCFloatShaderParam*>(param)->m_tValue = value;
			param->SetModified();
		}
	}
} // namespace

void oCK7GrassFieldGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Tarn Grass Field");
	meta.SetVersion(oCVersion(1, 1));
	meta.AddFlags(c_uLevelObjectMetaFlag);
}
oREGISTER_CLASS(oCK7GrassFieldGo)

oCK7GrassFieldGo::~oCK7GrassFieldGo() { _ClearRender(); }

bool oCK7GrassFieldGo::Serialize(oISerializer& s)
{
	if (!oCPosRotGo::Serialize(s))
		return false;
	// Saving writes the 1.1 layout; loading follows the minor version stored with the class. Data
	// from 1.0 ends after value 1, and the wind fields then keep the values they already have. The
	// fields carry no names, so their order is the format.
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!m_rMaterial.Serialize(s, nullptr) ||
		!oSTSerialize<oCVec2>::Serialize(s, m_v2Min, nullptr) || !oSTSerialize<oCVec2>::Serialize(s, m_v2Max, nullptr) ||
		!s.Serialize(m_fDensity, nullptr) || !s.Serialize(m_fMaxHeight, nullptr) || !s.Serialize(m_fShaderValue1, nullptr))
		return false;
	if (minor >= 1 &&
		(!s.Serialize(m_fWindAngle, nullptr) || !s.Serialize(m_fShaderValue2, nullptr) || !s.Serialize(m_fShaderValue3, nullptr)))
		return false;
	return true;
}

void oCK7GrassFieldGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	oCGameScene* scene = GetScene();
	if (!scene)
		return;
	// The rectangle is in world coordinates: the node stays at the origin.
	oCBasic3dGraphNode* node = oNew<oCBasic3dGraphNode>();
	m_pNode = node;
	m_pGraphicObject = oNew<oCGraphic3dObject>();
	m_pGeometry = g_oGeometryLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pMesh = g_oMeshLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pMeshBuffer = g_oMeshBufferLibrary.Request(c_rrDynamicResourceRef, oCRscRequest(oCRscRequest::Default));
	m_pMesh->Lock();
	m_pMesh->SetMeshBuffer(m_pMeshBuffer);
	// An empty reference requests nothing, and the mesh is given whatever m_pMaterial already
	// holds.
	if (!m_rMaterial.IsEmpty())
		m_pMaterial = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
	m_pMesh->SetMaterial(m_pMaterial);
	m_pMesh->Unlock();
	m_pGeometry->_AddMesh(m_pMesh);
	m_pGraphicObject->SetGeometry(m_pGeometry);
	node->AttachObject(*m_pGraphicObject);
	scene->GrabSceneGraph().AttachToRootNode(*node);
	node->SetVisible(true);

	// The material's shaders name these: the override carries them, with the
	// vertex stage (its values shape the blades, lit or not).
	oCShaderParamSet& params = m_oMaterialOverride.m_oVxParams;
	m_pHeightParam = params.AddParamFloat(c_oHeightParamId);
	m_pValue1Param = params.AddParamFloat(c_oValue1ParamId);
	m_pWindDirectionParam = params.AddParamVec2(c_oWindDirectionParamId);
	m_pValue2Param = params.AddParamFloat(c_oValue2ParamId);
	m_pValue3Param = params.AddParamFloat(c_oValue3ParamId);
	oSetFloat(m_pHeightParam, m_fMaxHeight);
	oSetFloat(m_pValue1Param, m_fShaderValue1);
	_ComputeWindDirection();
	oSetFloat(m_pValue2Param, m_fShaderValue2);
	oSetFloat(m_pValue3Param, m_fShaderValue3);
	m_pForcedCollisionParam = params.AddParamVec3(c_oForceColParamId);
	// The graphic object gets a pointer to a member of this object, not a copy, so it must be
	// deleted before the override is cleared or destroyed.
	m_pGraphicObject->GrabBaseOverrides().m_apOverrides[0] = &m_oMaterialOverride;

	// Comes after the geometry and graphic object are linked, because the build also refreshes
	// both of their bounding boxes.
	_BuildMeshBuffer();
	_ComputeWindDirection();
	oTGrassStep::Register(scene->GrabScheduler(), *this);
}

void oCK7GrassFieldGo::OnGameUnregister()
{
	// The step goes first, so no update is scheduled for a field whose parameters are gone.
	if (oCGameScene* scene = GetScene())
		oTGrassStep::Unregister(scene->GrabScheduler(), *this);
	_ClearRender();
	oCPosRotGo::OnGameUnregister();
}

// Can run twice, from OnGameUnregister and again from the destructor: every pointer is nulled
// after use, so the second pass finds nothing to free. The graphic object is detached and deleted
// before the node it hangs on. m_pMaterial is kept.
void oCK7GrassFieldGo::_ClearRender()
{
	if (m_pGraphicObject)
	{
		if (m_pGraphicObject->GetNode())
			m_pGraphicObject->GetNode()->DetachObject(*m_pGraphicObject);
		oDelete(m_pGraphicObject);
		m_pGraphicObject = nullptr;
	}
	if (m_pNode)
	{
		m_pNode->DetachFromParent();
		oDelete(static_cast<oCBasic3dGraphNode*>(m_pNode));
		m_pNode = nullptr;
	}
	m_pGeometry.Clear();
	m_pMesh.Clear();
	m_pMeshBuffer.Clear();
	// These point at parameters added to the override's set, so they are dropped before that set
	// is cleared.
	m_pHeightParam = m_pValue1Param = m_pWindDirectionParam = m_pValue2Param = m_pValue3Param = nullptr;
	m_pForcedCollisionParam = nullptr;
	m_oMaterialOverride.Clear();
}

void oCK7GrassFieldGo::Ui_SetMaterialRef(oCTResourceRef<oCMaterial> const& ref)
{
	m_rMaterial = ref;
	if (!m_rMaterial.IsEmpty())
		m_pMaterial = oCMaterial::Request(m_rMaterial, oCRscRequest(oCRscRequest::DefaultMaterial));
	// Before registration there is no mesh; OnGameRegister hands over the material later.
	if (m_pMesh)
	{
		m_pMesh->Lock();
		m_pMesh->SetMaterial(m_pMaterial);
		m_pMesh->Unlock();
	}
}

uint32_t oCK7GrassFieldGo::ComputeBladeCount(float area, float density, bool& clipped)
{
	clipped = false;
	// With the default 20 by 20 rectangle and density 40, n is 400 * 40 = 16000. A result below 1,
	// such as 0.5, gives no blade, and so does a rectangle with one side reversed, whose area is
	// negative.
	float const n = area * density;
	// NaN fails the comparison: no blade either.
	if (!(n >= 1.f))
		return 0;
	// Tested before the cast, since converting a float too large for uint32_t is undefined.
	// Infinity lands here too, and a count exactly at the limit also sets clipped.
	if (n >= float(c_uMaxBladeCount))
	{
		clipped = true;
		return c_uMaxBladeCount;
	}
	return uint32_t(n);
}

void oCK7GrassFieldGo::_BuildMeshBuffer()
{
	float const minX = m_v2Min.m_fX, minZ = m_v2Min.m_fY, maxX = m_v2Max.m_fX, maxZ = m_v2Max.m_fY;
	// The vertices all lie at height 0, so the box takes its top from m_fMaxHeight; a box made
	// from the points alone would be flat. It is updated even when there is no mesh buffer yet.
	m_oLocalBox = oCBox3(oCVec3(minX, 0.f, minZ), oCVec3(maxX, m_fMaxHeight, maxZ));
	if (!m_pMeshBuffer)
		return;
	float const sx = maxX - minX, sz = maxZ - minZ;
	bool clipped = false;
	uint32_t const n = ComputeBladeCount(sx * sz, m_fDensity, clipped);
	if (clipped)
		oReportError("Tarn", "grass field '%s': %g blades asked, %u made", GetGoName().GetPtr(), double(sx * sz * m_fDensity),
			unsigned(n));

	m_pMeshBuffer->Lock();
	oSTriangleMesh& mesh = m_pMeshBuffer->GrabMeshes().GrabSingle();
	m_pMeshBuffer->InvalidateAllLockFlags();
	mesh.ClearContentKeepAlloc();
	oSVertex* vertices = n ? mesh.AddVertices(n) : nullptr;
	// The C library's rule from state 0: the same field, the same blades.
	uint32_t state = 0;
	float const scale = 1.f / 32767.f;
	for (uint32_t i = 0; i < n; ++i)
	{
		// Unsigned arithmetic wraps modulo 2^32, which the generator relies on. From state 0 the
		// first draw is 2531011 >> 16 = 38, so rx is about 0.0012 and x about -9.98 in the default
		// field; the second draw is 7719, so z is about -5.29. Each blade takes two draws, x then
		// z, and changing that order moves the blades.
		state = state * 214013u + 2531011u;
		float const rx = float((state >> 16) & 0x7FFFu) * scale;
		state = state * 214013u + 2531011u;
		float const rz = float((state >> 16) & 0x7FFFu) * scale;
		oSVertex& v = vertices[i];
		v = oSVertex();
		v.m_v3Position = oCVec3(minX + rx * sx, 0.f, minZ + rz * sz);
		v.m_v3Normal = oCVec3(0.f, 1.f, 0.f);
		// Runs from 0 to 1 across the rectangle. The divisions are by non-zero sides, because a
		// count of at least 1 needs a non-zero area.
		v.m_v2TexCoord = oCVec2((v.m_v3Position.m_fX - minX) / sx, (v.m_v3Position.m_fZ - minZ) / sz);
	}
	m_pMeshBuffer->Unlock();
	// The boxes are refreshed from the inside out: buffer, then geometry, then graphic object.
	m_pMeshBuffer->SetBBox(m_oLocalBox);
	if (m_pGeometry)
		m_pGeometry->RecomputeBBox();
	if (m_pGraphicObject)
		m_pGraphicObject->RecomputeGfxObjectBBox();
}

void oCK7GrassFieldGo::_ComputeWindDirection()
{
	// Angle 0 gives (1, 0), along world X; a quarter turn gives (0, 1), along Z. The direction is
	// stored even when no parameter exists yet.
	m_v2WindDirection = oCVec2(std::cos(m_fWindAngle), std::sin(m_fWindAngle));
	if (m_pWindDirectionParam)
	{
		static_cast<oCVec2ShaderParam*>(m_pWindDirectionParam)->m_tValue = m_v2WindDirection;
		m_pWindDirectionParam->SetModified();
	}
}

void oCK7GrassFieldGo::_GameUpdate(oSTime const&)
{
	oCVec3 hero;
	// The parameter is tested first, so the hero is not looked up when there is nowhere to write
	// the position.
	if (!m_pForcedCollisionParam || !oK7FindHero1Position(GetScene(), hero))
		return;
	static_cast<oCVec3ShaderParam*>(m_pForcedCollisionParam)->m_tValue = hero;
	m_pForcedCollisionParam->SetModified();
}
