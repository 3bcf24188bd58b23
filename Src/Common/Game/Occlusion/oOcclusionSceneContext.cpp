/*
 * Collects the occluders of a scene and, at each culler set-up, turns those in the frustum into
 * hiding volumes. An occluder finds the context through its scene and enters its list; the two
 * then hold plain pointers to each other, and whichever is destroyed first clears the link. The
 * set-up relies on each occluder's stored world box, which is computed on registration, after a
 * load and after the initial position or rotation is set.
 */
#include "Game/Occlusion/oOcclusionSceneContext.h"

#include <cmath>

#include "Engine/Objects/oGoCategory.h"
#include "Engine/Scene/oGameScene.h"
#include "Kernel/Editor/oTester.h"
#include "Math/Vectors/oAxisFreedom.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- oCOcclusionSceneContext -----------------------------------------------------------

void oCOcclusionSceneContext::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCOcclusionSceneContext)

oCOcclusionSceneContext::oCOcclusionSceneContext()
{
	// The lambda captures nothing and gets the context back through the owner argument. The culler
	// is a member, so that pointer stays valid for as long as the culler exists.
	m_oCuller.SetSetupCall(this, [](void* owner, oCPlanesetsRenderCuller&, oSRenderCullerSetup const& setup) {
		static_cast<oCOcclusionSceneContext*>(owner)->_CullerSetup(setup);
	});
}

oCOcclusionSceneContext::~oCOcclusionSceneContext()
{
	// An occluder that outlives the context would otherwise call into it from
	// _UnregisterFromContext.
	for (oCQuadOccluderGo* occluder : m_apOccluders)
		occluder->m_pContext = nullptr;
}

void oCOcclusionSceneContext::RegisterQuadOccluderGo(oCQuadOccluderGo& occluder)
{
	// Twice in the list, one unregistration would leave an entry to a
	// destroyed occluder for the next set-up.
	m_apOccluders.AddCopyIfNotFound(&occluder);
}

void oCOcclusionSceneContext::UnregisterQuadOccluderGo(oCQuadOccluderGo& occluder)
{
	m_apOccluders.FindAndRemove(&occluder);
}

void oCOcclusionSceneContext::_CullerSetup(oSRenderCullerSetup const& setup)
{
	// Volumes and kept boxes run in parallel: entry k of both belongs to the same occluder. Add
	// and remove in both, or the tests below compare the wrong pair.
	oCTVector<oCPlaneSet>& volumes = m_oCuller.GrabOccluders();
	volumes.Truncate(0);
	m_aKeptBoxes.Truncate(0);
	oCPlaneSet const& frustum = m_oCuller.GetFrustumPlanes();
	for (oCQuadOccluderGo const* occluder : m_apOccluders)
	{
		oCBox3 const& box = occluder->GetWorldBox();
		if (frustum.IsBoxOutside(box))
			continue;
		oCPlaneSet volume;
		if (!volume.ComputeFromXYQuad(setup.m_v3Eye, occluder->GetWorldMatrix(), occluder->m_v2HalfSize))
			continue;
		bool dropped = false;
		// Runs from the end down, so a removal at k only shifts entries that were tested already.
		// With three kept and k = 1, entry 2 moves to 1, the length becomes 2 and the next test is
		// entry 0.
		for (unsigned k = volumes.GetLength(); k-- > 0;)
		{
			if (volumes[k].IsBoxInside(box))
			{
				dropped = true;
				break;
			}
			if (volume.IsBoxInside(m_aKeptBoxes[k]))
			{
				// Shifted down in place: a removal that shrank the storage
				// would allocate again next frame.
				unsigned const last = volumes.GetLength() - 1;
				for (unsigned j = k; j < last; ++j)
				{
					volumes[j] = volumes[j + 1];
					m_aKeptBoxes[j] = m_aKeptBoxes[j + 1];
				}
				volumes.Truncate(last);
				m_aKeptBoxes.Truncate(last);
			}
		}
		if (dropped)
			continue;
		volumes.AddCopy(volume);
		m_aKeptBoxes.AddCopy(box);
	}
}

// --- oCQuadOccluderGo ------------------------------------------------------------------

void oCQuadOccluderGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Quad occluder");
	meta.SetVersion(oCVersion(1, 1));
	meta.SetIcon(oCTStrLiteral<char>("Editor/Icon/icon_occluder_32.png"));
	oSGameObjectClass::SetMetaClassCategory(meta, oGameObjectMetaClassCategory::Render());
	oREGISTER_ATTRIBUTE(meta, oCQuadOccluderGo, m_v2HalfSize, 0x2255BD2);
	oREGISTER_PROPERTY(meta, oCQuadOccluderGo, _UiGetActiveInEdition, _UiSetActiveInEdition, 0xBE77020);
}
oREGISTER_CLASS(oCQuadOccluderGo)

bool oCQuadOccluderGo::Serialize(oISerializer& s)
{
	if (!oCMatrixGo::Serialize(s))
		return false;
	// Data of minor 0 has no flag, and the member then keeps its value, true for a new object.
	unsigned const minor = s.IsSaving() ? 1u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Read into a local, so a refused size leaves m_v2HalfSize as it was.
	oCVec2 half = m_v2HalfSize;
	if (!oSTSerialize<oCVec2>::Serialize(s, half, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_bActiveInEdition, nullptr))
		return false;
	if (s.IsSaving())
		return true;
	// A size that is not a number would make every volume test false
	// anyway; it is refused where it comes in.
	if (!std::isfinite(half.m_fX) || !std::isfinite(half.m_fY))
		return false;
	m_v2HalfSize = half;
	_ComputeWorldBounding();
	return true;
}

void oCQuadOccluderGo::OnGameRegister()
{
	oCMatrixGo::OnGameRegister();
	_ComputeWorldBounding();
	if (m_bActiveInEdition)
		_RegisterToContext();
}

void oCQuadOccluderGo::OnGameUnregister()
{
	// Done whatever the flag says, so an occluder registered by either path leaves. If GameStop
	// has already removed it, m_pContext is null and the call does nothing.
	_UnregisterFromContext();
	oCMatrixGo::OnGameUnregister();
}

void oCQuadOccluderGo::GameStart()
{
	oCMatrixGo::GameStart();
	if (!m_bActiveInEdition)
		_RegisterToContext();
}

void oCQuadOccluderGo::GameStop()
{
	if (!m_bActiveInEdition)
		_UnregisterFromContext();
	oCMatrixGo::GameStop();
}

oCAxisFreedom oCQuadOccluderGo::GetRotFreedom() const { return oCAxisFreedom::Y; }

void oCQuadOccluderGo::SetInitialPos(oCVec3 const& pos)
{
	oCMatrixGo::SetInitialPos(pos);
	_ComputeWorldBounding();
}

void oCQuadOccluderGo::SetInitialRot(oCQuaternion const& rot)
{
	oCMatrixGo::SetInitialRot(rot);
	_ComputeWorldBounding();
}

void oCQuadOccluderGo::ComputeLocalBounding(oCBox3& box) const
{
	box.m_v3Min = oCVec3(-m_v2HalfSize.m_fX, -m_v2HalfSize.m_fY, -0.01f);
	box.m_v3Max = oCVec3(m_v2HalfSize.m_fX, m_v2HalfSize.m_fY, 0.01f);
}

// Encloses the placed rectangle in a box along the world axes. With the default half size (4, 2),
// no rotation or scale and the position (10, 0, 0), it runs from (6, -2, -0.01) to (14, 2, 0.01).
void oCQuadOccluderGo::_ComputeWorldBounding()
{
	oCBox3 local;
	ComputeLocalBounding(local);
	m_b3WorldBox.Transform(GetWorldMatrix(), local.m_v3Min, local.m_v3Max);
}

// Its depth of 0.51 each way on local Z is separate from the 0.01 in ComputeLocalBounding, so
// changing it does not affect the box used for culling.
void oCQuadOccluderGo::GetWorldOBox(oCOBox3& box) const
{
	box.m_m4Transform = GetWorldMatrix();
	box.m_b3Box.m_v3Min = oCVec3(-m_v2HalfSize.m_fX, -m_v2HalfSize.m_fY, -0.51f);
	box.m_b3Box.m_v3Max = oCVec3(m_v2HalfSize.m_fX, m_v2HalfSize.m_fY, 0.51f);
}

void oCQuadOccluderGo::_UiSetActiveInEdition(bool active)
{
	if (active == m_bActiveInEdition)
		return;
	m_bActiveInEdition = active;
	if (active)
		_RegisterToContext();
	else
		_UnregisterFromContext();
}

bool oCQuadOccluderGo::_RegisterToContext()
{
	oCGameScene* scene = GetScene();
	oIGameSceneContext* found =
		scene ? scene->FindSceneContext(oCTKindTester<oIGameSceneContext, oCOcclusionSceneContext>()) : nullptr;
	oCOcclusionSceneContext* context = static_cast<oCOcclusionSceneContext*>(found);
	if (!context)
		return false;
	// The old context still lists this occluder. Its entry has to go before m_pContext is
	// overwritten, or a later unregistration would no longer reach it.
	if (m_pContext && m_pContext != context)
		m_pContext->UnregisterQuadOccluderGo(*this);
	context->RegisterQuadOccluderGo(*this);
	m_pContext = context;
	return true;
}

void oCQuadOccluderGo::_UnregisterFromContext()
{
	if (!m_pContext)
		return;
	m_pContext->UnregisterQuadOccluderGo(*this);
	m_pContext = nullptr;
}
