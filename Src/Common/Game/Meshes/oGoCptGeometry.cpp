#include "Game/Meshes/oGoCptGeometry.h"

#include <utility>
#include <vector>

#include "Basis/oDebugDrawFlagsMgr.h"
#include "Basis/oGameReport.h"
#include "Basis/oGameReportVocabulary.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Scene/oGameScene.h"
#include "Engine/App/oIEngine.h"
#include "Kernel/Runtime/oAssert.h"
#include "Kernel/Numbers/oColor.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Math/Geometry/oIntersect.h"
#include "Math/Geometry/oPlane.h"
#include "Reflection/oMetaClass.h"
#include "Game/Look/oMainViewPipeline.h"
#include "Render/Animation/oAnimGraphic3dObject.h"
#include "Render/Scene/o3dGraphNode.h"
#include "Render/Meshes/oGeometry.h"
#include "Render/Module/oGfxView.h"
#include "Render/Scene/oGraphic3dObject.h"
#include "Render/Shaders/oGraphicsId.h"
#include "Render/Meshes/oMesh.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Pipeline/oRenderPipeline.h"
#include "Render/Module/oRenderWindow.h"
#include "Render/Scene/oSceneGraph.h"
#include "Render/Shaders/oShaderParam.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Materials/oTexture.h"
#include "Resource/oResourceRefSerialize.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"
#include "Spatial/oTriangleMesh.h"
#include "Spatial/oTriangleMeshInstances.h"
#include "Threading/oScheduler.h"

namespace
{
	// The sliding-UV step of one scheduler. It keeps, packed, the few bytes
	// each frame reads and writes (parameter and speed) rather than visiting
	// the components, which are kilobytes each: a frame stays one linear pass
	// over a small array. Entries leave in constant time, the last taking the
	// leaving one's place.
	class oCSlidingUvStep : public oIScheduleStep
	{
	public:
		static constexpr unsigned c_uStepId = 3862826u;
		struct oSEntry
		{
			oCVec2ShaderParam* m_pParam;
			oCVec2 m_v2Speed;
			unsigned* m_pIndex; // the component's index of its entry
		};

		oCSlidingUvStep() : oIScheduleStep(oCGoCptGeometry::c_iSlidingUvPriority, oCTStrLiteral<char>("Update sliding Uvs"))
		{
			m_uId = c_uStepId;
			SetDeleteOnRemove(true);
		}
		// "UvSlide" = speed x scene time; a zero speed leaves its value.
		void StepRun(oSTime const& time) override
		{
			float const t = time.m_fCurrent;
			for (oSEntry const& e : m_aEntries)
				if (!(e.m_v2Speed.m_fX == 0.f && e.m_v2Speed.m_fY == 0.f))
					e.m_pParam->SetValue(oCVec2(e.m_v2Speed.m_fX * t, e.m_v2Speed.m_fY * t));
		}
		bool CanBeRemoved() override { return m_aEntries.IsEmpty(); }

		static void Add(oCScheduler& scheduler, oCVec2ShaderParam& param, oCVec2 const& speed, unsigned& index)
		{
			oCSlidingUvStep* step = static_cast<oCSlidingUvStep*>(scheduler.FindSingleStepByPriorityAndId(oCGoCptGeometry::c_iSlidingUvPriority, c_uStepId));
			if (!step)
			{
				step = oNew<oCSlidingUvStep>();
				scheduler.AddStep(*step);
			}
			index = step->m_aEntries.GetLength();
			step->m_aEntries.AddCopy(oSEntry{&param, speed, &index});
		}
		static void Remove(oCScheduler& scheduler, unsigned index)
		{
			oCSlidingUvStep* step = static_cast<oCSlidingUvStep*>(scheduler.FindSingleStepByPriorityAndId(oCGoCptGeometry::c_iSlidingUvPriority, c_uStepId));
			if (!step || index >= step->m_aEntries.GetLength())
				return;
			unsigned const last = step->m_aEntries.GetLength() - 1;
			if (index != last)
			{
				step->m_aEntries[index] = step->m_aEntries[last];
				*step->m_aEntries[index].m_pIndex = index;
			}
			step->m_aEntries.Remove(last);
			if (step->m_aEntries.IsEmpty() && !step->IsRunning())
			{
				scheduler.RemoveStep(*step);
				oCScheduler::DestroyStep(step);
			}
		}
		static void SetSpeed(oCScheduler& scheduler, unsigned index, oCVec2 const& speed)
		{
			oCSlidingUvStep* step = static_cast<oCSlidingUvStep*>(scheduler.FindSingleStepByPriorityAndId(oCGoCptGeometry::c_iSlidingUvPriority, c_uStepId));
			if (step && index < step->m_aEntries.GetLength())
				step->m_aEntries[index].m_v2Speed = speed;
		}

	private:
		oCTVector<oSEntry> m_aEntries;
	};

	oCTResourceRef<oCMaterial> const& oEmptyMaterialRef()
	{
		static oCTResourceRef<oCMaterial> const s_rEmpty;
		return s_rEmpty;
	}

	oCGfxId const& oUvSlideId()
	{
		static oCGfxId const s_oId("UvSlide");
		return s_oId;
	}

	// Drops trailing empty entries: the list ends at its last material.
	void oTrimEmptyTail(oCTVector<oCTResourceRef<oCMaterial>>& list)
	{
		unsigned n = list.GetLength();
		while (n > 0 && list[n - 1].IsEmpty())
			--n;
		while (list.GetLength() > n)
			list.RemoveLast();
	}

	// Asks for the line at p. Only a hint: a stale address costs a wasted
	// request, nothing is read. Written as an instruction the compiler must
	// keep: a function doing nothing but the builtin prefetch counts as free
	// of effects, and a call to it is dropped.
	inline void oPrefetchLine(char const* p)
	{
#if defined(__x86_64__)
		asm volatile("prefetcht0 (%0)"
					 :
					 : "r"(p));
#else
		__builtin_prefetch(p);
#endif
	}

	// Asks for the lines of [p, p + size).
	inline void oPrefetchSpan(void const* p, size_t size)
	{
		if (!p)
			return;
		char const* const at = static_cast<char const*>(p);
		for (size_t o = 0; o < size; o += 64)
			oPrefetchLine(at + o);
		oPrefetchLine(at + size - 1);
	}

	// The last components registered (main thread only), in a ring: the slot
	// about to be reused holds the one registered c_uHintAhead registrations
	// ago, which learns where this one lies. Three hooks ahead leave a memory
	// request time to arrive; one is too few.
	constexpr unsigned c_uHintAhead = 3;
	oCGoCptGeometry* g_apRecentlyRegistered[c_uHintAhead] = {};
	unsigned g_uRecentSlot = 0;

	// The components of the current run of registrations, in order, with
	// their owner's component table (main thread only). Post-registration
	// visits them in the same order: each asks for the table and first line
	// of the one c_uPostAhead later from here, reading nothing of any
	// component (a hint kept in it would cost a line each). A run ends at
	// the next other hook; the capacity stays.
	struct oSPostHint
	{
		void const* m_pComponent;
		void const* m_pOwnerComponents;
	};
	std::vector<oSPostHint> g_aPostOrder;
	// Post-registration does little for each: it asks farther ahead.
	constexpr unsigned c_uPostAhead = 8;
	unsigned g_uPostCursor = 0;
	bool g_bRegistrationRun = false;

	// Builds a T in the block, allocating the block first when there is none.
	// The block is an ordinary engine block, so whoever destroys the object
	// the usual way (a node destroying its objects) frees it correctly.
	template <class T>
	T* oConstructInBlock(void*& block)
	{
		if (!block)
			block = oCBasicAllocator::Allocate(sizeof(T), alignof(T));
		return block ? new (block) T() : nullptr;
	}

	oCScheduler* oSchedulerOf(oCGoCptGeometry const& cpt)
	{
		// The scene's own scheduler, which runs its scene graph too.
		oCGameScene* scene = cpt.GetScene();
		return scene ? &scene->GrabScheduler() : nullptr;
	}
} // namespace

void oCGoCptGeometry::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Geometry component");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oCGoCptGeometry)

oCGoCptGeometry::oCGoCptGeometry() = default;

oCGoCptGeometry::~oCGoCptGeometry()
{
	if (m_pNode || m_bInSlidingUvStep)
		OnGameUnregister();
	if (m_pRecords)
		for (oCMaterialOverride* record : m_pRecords->m_apRecords)
			oDelete(record);
	oDelete(m_pRecords);
	m_pRecords = nullptr;
	oCBasicAllocator::Deallocate(m_pGraphicBlock);
	oCBasicAllocator::Deallocate(m_pNodeBlock);
	for (oCGoCptGeometry*& recent : g_apRecentlyRegistered)
		if (recent == this)
			recent = nullptr;
}

// --- stored form -----------------------------------------------------------------------

bool oCGoCptGeometry::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const m = saving ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!saving)
		m_bOverrideListMaybeSet = true;
	if (!oSTSerialize<oCTResourceRef<oCGeometry>>::Serialize(s, m_rGeometry, "m_rGeometry"))
		return false;
	if (!saving && m >= 1 && m <= 7)
	{
		float scale = 1.f;
		if (!s.Serialize(scale, "m_fScale"))
			return false;
		m_v3Scale = oCVec3(scale, scale, scale);
	}
	else if (saving || m >= 8)
	{
		if (!oSTSerialize<oCVec3>::Serialize(s, m_v3Scale, "m_v3Scale"))
			return false;
	}
	if (m >= 2)
	{
		if (!s.Serialize(m_bCastsShadow, "m_bCastsShadow") || !s.Serialize(m_bReceivesShadow, "m_bReceivesShadow") ||
			!s.Serialize(m_bSelfIllum, "m_bSelfIllum") || !s.Serialize(m_sRenderPassName, "m_sRenderPassName"))
			return false;
	}
	if (m >= 3 && !oSTSerialize<oCVec2>::Serialize(s, m_v2SlidingUvSpeed, "m_v2SlidingUvSpeed"))
		return false;
	if (!saving && (m == 4 || m == 5))
	{
		// A retired link and its name: read and dropped.
		oCTGoPtr<oCGameObject> link;
		oCTString<char> name;
		if (!link.Serialize(s, nullptr) || !s.Serialize(name, ""))
			return false;
	}
	if (!saving && m <= 11)
	{
		_EnsureOverrideLength(4);
		for (unsigned i = 0; i < 4; ++i)
		{
			if ((i == 0 && m < 5) || (i > 0 && m < 6))
				continue;
			if (!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, m_aMatOverrides[i], ""))
				return false;
		}
		oTrimEmptyTail(m_aMatOverrides);
	}
	else if (!saving && m == 12)
	{
		unsigned count = 0;
		if (!s.Serialize(count, "Array.Length"))
			return false;
		m_aMatOverrides.Clear();
		for (unsigned j = 0; j < count; ++j)
		{
			oCTResourceRef<oCMaterial> ref;
			if (!oSTSerialize<oCTResourceRef<oCMaterial>>::Serialize(s, ref, ""))
				return false;
			if (j < c_uOverrideCount && !ref.IsEmpty())
				GrabMatOverride(j) = ref;
		}
	}
	else
	{
		if (saving)
			oTrimEmptyTail(m_aMatOverrides);
		if (!oSTSerialize<oCTVector<oCTResourceRef<oCMaterial>>>::Serialize(s, m_aMatOverrides, "m_aMatOverrides"))
			return false;
		if (!saving && m_aMatOverrides.GetLength() > c_uOverrideCount)
		{
			oReportError("Game", "Geometry component: %u material overrides, at most %u", m_aMatOverrides.GetLength(), c_uOverrideCount);
			m_aMatOverrides.Clear();
			return false;
		}
	}
	if (!saving && m >= 7 && m <= 10)
	{
		bool dropped = false;
		if (!s.Serialize(dropped, ""))
			return false;
	}
	bool constrained = m_bConstrainedToUniformScale;
	if (m >= 8 && !s.Serialize(constrained, "m_bConstrainedToUniformScale"))
		return false;
	m_bConstrainedToUniformScale = constrained;
	if (m >= 9 && !s.Serialize(m_bRestrictedToUniformScale, "m_bRestrictedToUniformScale"))
		return false;
	if (m >= 10 && !s.Serialize(m_bReserved, "m_bReserved"))
		return false;
	if (!saving && !(m_v3Scale.m_fX == m_v3Scale.m_fX && m_v3Scale.m_fY == m_v3Scale.m_fY && m_v3Scale.m_fZ == m_v3Scale.m_fZ &&
					   m_v2SlidingUvSpeed.m_fX == m_v2SlidingUvSpeed.m_fX && m_v2SlidingUvSpeed.m_fY == m_v2SlidingUvSpeed.m_fY))
	{
		oReportError("Game", "Geometry component: scale or sliding-UV speed is not a number");
		return false;
	}
	return true;
}

void oCGoCptGeometry::BuildShortName(oCTString<char>& out) const
{
	if (m_rGeometry.IsEmpty())
	{
		oCGoComponent::BuildShortName(out);
		return;
	}
	oCTStr<char> const file = m_rGeometry.GetFileName();
	out.Clear();
	char const* p = file.GetPtr();
	unsigned const n = file.GetLength();
	for (unsigned i = 0; i < n;)
	{
		if (i + 4 <= n && oCTStr<char>(p + i, 4).EqualsInsensitive(oCTStr<char>(".fbx")))
		{
			i += 4;
			continue;
		}
		out += p[i];
		++i;
	}
}

// --- settings --------------------------------------------------------------------------

void oCGoCptGeometry::SetGeometryRef(oCResourceRef const& ref) { m_rGeometry = ref; }

void oCGoCptGeometry::SetGeometry(oCTResourcePtr<oCGeometry> const& geometry) { m_pGivenGeometry = geometry; }

void oCGoCptGeometry::SetScale(oCVec3 const& scale)
{
	if (scale.m_fX == m_v3Scale.m_fX && scale.m_fY == m_v3Scale.m_fY && scale.m_fZ == m_v3Scale.m_fZ)
		return;
	m_v3Scale = scale;
	if (m_pNode && !(m_pNode->GetScale() == scale))
		m_pNode->SetScale(scale);
	if (m_cScaleChanged.IsValid())
		m_cScaleChanged(*this);
}

void oCGoCptGeometry::SetConstrainedToUniformScale(bool on)
{
	m_bConstrainedToUniformScale = on;
	if (on)
		SetScale(oCVec3(m_v3Scale.m_fX, m_v3Scale.m_fX, m_v3Scale.m_fX));
}

void oCGoCptGeometry::SetRestrictedToUniformScale(bool on)
{
	if (on == m_bRestrictedToUniformScale)
		return;
	m_bRestrictedToUniformScale = on;
	if (on)
	{
		m_bConstrainedToUniformScale = true;
		SetScale(oCVec3(m_v3Scale.m_fX, m_v3Scale.m_fX, m_v3Scale.m_fX));
	}
}

void oCGoCptGeometry::SetCastsShadow(bool on)
{
	m_bCastsShadow = on;
	if (m_pNode)
		m_pNode->SetCastsShadow(on);
}

void oCGoCptGeometry::SetReceivesShadow(bool on)
{
	m_bReceivesShadow = on;
	if (m_pNode)
		m_pNode->SetReceivesShadow(on);
}

void oCGoCptGeometry::SetSelfIllum(bool on)
{
	m_bSelfIllum = on;
	if (m_pNode)
		m_pNode->SetSelfIlluminated(on);
}

void oCGoCptGeometry::SetVisible(bool visible)
{
	if (visible == m_bVisible)
		return;
	if (m_pNode)
		m_pNode->SetVisible(visible);
	m_bVisible = visible;
}

// --- transform -------------------------------------------------------------------------

void oCGoCptGeometry::SetTranslation(oCVec3 const& t)
{
	if (m_pNode && !(m_pNode->GetTranslation() == t))
		m_pNode->SetTranslation(t);
}

void oCGoCptGeometry::SetRotation(oCQuaternion const& q)
{
	if (m_pNode && !(m_pNode->GetRotation() == q))
		m_pNode->SetRotation(q);
}

void oCGoCptGeometry::_GoInitTransformChanged(unsigned int)
{
	if (oCGameObject* owner = GetOwnerGo())
	{
		SetTranslation(owner->GetInitialPos());
		SetRotation(owner->GetInitialRot());
	}
}

void oCGoCptGeometry::_GoCurTransformChanged(unsigned int)
{
	if (oCGameObject* owner = GetOwnerGo())
	{
		SetTranslation(owner->GetPos());
		SetRotation(owner->GetRot());
	}
}

void oCGoCptGeometry::_SubscribeTransform(bool add)
{
	if (add == m_bTransformSubscribed)
		return;
	_RegisterGoTransformChangedCallbacks(oCTCall1<unsigned int>(this, &oCGoCptGeometry::_GoInitTransformChanged),
		oCTCall1<unsigned int>(this, &oCGoCptGeometry::_GoCurTransformChanged), add);
	m_bTransformSubscribed = add;
}

void oCGoCptGeometry::SetFollowGoTransform(bool follow)
{
	m_bFollowGoTransform = follow;
	if (IsGameRegistered())
		_SubscribeTransform(follow);
}

void oCGoCptGeometry::Reparent(oI3dGraphNode* parent)
{
	if (!m_pNode)
		return;
	m_pNode->DetachFromParent();
	if (parent)
		parent->AttachChild(*m_pNode);
}

oCSceneGraph* oCGoCptGeometry::GetSceneGraph() const
{
	oCGameScene* scene = GetScene();
	return scene ? &scene->GrabSceneGraph() : nullptr;
}

// --- material overrides ----------------------------------------------------------------

oCTResourceRef<oCMaterial> const& oCGoCptGeometry::GetMatOverride(unsigned i) const
{
	return i < m_aMatOverrides.GetLength() ? m_aMatOverrides[i] : oEmptyMaterialRef();
}

oCTResourceRef<oCMaterial>& oCGoCptGeometry::GrabMatOverride(unsigned i)
{
	m_bOverrideListMaybeSet = true;
	_EnsureOverrideLength(i + 1);
	return m_aMatOverrides[i];
}

void oCGoCptGeometry::_EnsureOverrideLength(unsigned n)
{
	// Exactly the room asked: most lists hold as many entries as sub-meshes.
	m_aMatOverrides.Reserve(n);
	while (m_aMatOverrides.GetLength() < n)
		m_aMatOverrides.Add();
}

void oCGoCptGeometry::SetExternalMaterialOverrides(oCTResourceRef<oCMaterial> const* refs, unsigned count)
{
	m_pExternalOverrides = refs;
	m_uExternalOverrideCount = refs ? (count < c_uOverrideCount ? count : c_uOverrideCount) : 0;
	ApplyOverrideToMaterial();
}

oCMaterialOverride& oCGoCptGeometry::GrabMaterialOverride(unsigned i)
{
	oASSERT(i < c_uOverrideCount);
	if (!m_pRecords)
	{
		m_pRecords = oNew<oSRecords>();
		if (m_pGraphic && m_pRecords)
			m_pGraphic->ShareBaseOverrides(&m_pRecords->m_oSlots);
	}
	oCMaterialOverride*& record = m_pRecords->m_apRecords[i];
	if (!record)
		record = oNew<oCMaterialOverride>();
	return *record;
}

void oCGoCptGeometry::_PublishSlot(unsigned i)
{
	if (!m_pGraphic)
		return;
	oCMaterialOverride* record = _FindRecord(i);
	bool const publish = record && (record->IsNotEmpty() || record->m_pReplacementMaterial);
	if (publish)
		m_pGraphic->GrabBaseOverrides().m_apOverrides[i] = record;
	else if (oCMaterialOverrideSet* slots = m_pGraphic->FindBaseOverrides())
		slots->m_apOverrides[i] = nullptr;
}

void oCGoCptGeometry::SetReceivesDecals(bool on)
{
	m_bReceivesDecals = on;
	if (m_pGraphic)
		m_pGraphic->m_bReceivesDecals = on;
}

void oCGoCptGeometry::ApplyOverrideToMaterial()
{
	if (!m_pGraphic)
		return;
	m_pRenderPass = nullptr;
	if (!m_sRenderPassName.IsEmpty())
		if (oCRenderPipeline* pipeline = oFindMainViewPipeline())
			m_pRenderPass = pipeline->FindRenderPassByName(m_sRenderPassName);
	// "UvSlide" joins record 0 before the records are published, so sliding
	// shows from the first frame.
	bool const sliding = !(m_v2SlidingUvSpeed.m_fX == 0.f && m_v2SlidingUvSpeed.m_fY == 0.f);
	if (sliding && !m_pUvSlide)
	{
		m_pUvSlide = GrabMaterialOverride(0).m_oVxParams.AddParamVec2(oUvSlideId());
		if (m_pUvSlide)
			m_pUvSlide->SetValue(oCVec2(0.f, 0.f));
	}
	// Nothing to force, replace or publish, and a graphic object showing no
	// set: every slot already reads empty.
	oCMaterialOverrideSet* const set = m_pGraphic->FindBaseOverrides();
	if (!set && !m_pRecords && !m_pRenderPass && !m_pExternalOverrides && !m_bAnyLoadedMaterial)
		return;
	for (unsigned k = 0; k < c_uOverrideCount; ++k)
	{
		bool const external = m_pExternalOverrides && k < m_uExternalOverrideCount && !m_pExternalOverrides[k].IsEmpty();
		// Nothing to force, replace or publish: the common case, kept cheap.
		if (!_FindRecord(k) && !m_pRenderPass && !external && k >= m_apLoadedMaterials.GetLength())
		{
			if (oCMaterialOverrideSet* const slots = m_pGraphic->FindBaseOverrides())
				slots->m_apOverrides[k] = nullptr;
			continue;
		}
		// An entry beyond the loaded meshes with no caller's material keeps
		// its replacement.
		oCTResourcePtr<oCMaterial> replacement;
		bool replace = true;
		if (external)
			replacement = oCMaterial::Request(m_pExternalOverrides[k], oCRscRequest(oCRscRequest::DefaultMaterial));
		else if (k < m_apLoadedMaterials.GetLength())
			replacement = m_apLoadedMaterials[k];
		else
			replace = k < m_uLoadedCount;
		// A missing record would stay empty and unpublished: none is made.
		if (!_FindRecord(k) && !m_pRenderPass && !replacement)
		{
			_PublishSlot(k);
			continue;
		}
		oCMaterialOverride& record = GrabMaterialOverride(k);
		record.m_pForcedPass = m_pRenderPass;
		if (replace)
			record.m_pReplacementMaterial = std::move(replacement);
		_PublishSlot(k);
	}
	if (sliding && m_pUvSlide && !m_bInSlidingUvStep)
	{
		if (oCScheduler* scheduler = oSchedulerOf(*this))
		{
			oCSlidingUvStep::Add(*scheduler, *m_pUvSlide, m_v2SlidingUvSpeed, m_uSlidingUvIndex);
			m_bInSlidingUvStep = true;
		}
	}
}

template <class P, class V>
bool oCGoCptGeometry::_OverrideParam(unsigned i, oCGfxId const& id, V const& value, P* (oCShaderParamSet::*add)(oCGfxId const&))
{
	if (i >= c_uOverrideCount)
		return false;
	oCShaderParamSet& set = GrabMaterialOverride(i).m_oPxParams;
	oIShaderParam* found = set._FindParam(id);
	P* param = nullptr;
	if (found)
	{
		if (found->GetMetaClass() != oCTRegisterClass<P>::MetaClass())
		{
			oReportError("Game", "Geometry component: shader parameter %u already has another kind", id.GetId());
			return false;
		}
		param = static_cast<P*>(found);
	}
	else
	{
		param = (set.*add)(id);
		if (!param)
			return false;
		if (IsGameRegistered() && m_pGraphic && !m_pGraphic->GrabBaseOverrides().m_apOverrides[i])
			m_pGraphic->GrabBaseOverrides().m_apOverrides[i] = _FindRecord(i);
	}
	param->SetValue(value);
	return true;
}

bool oCGoCptGeometry::OverrideShaderParam(unsigned i, oCGfxId const& id, int value) { return _OverrideParam<oCIntShaderParam>(i, id, value, &oCShaderParamSet::AddParamInt); }
bool oCGoCptGeometry::OverrideShaderParam(unsigned i, oCGfxId const& id, float value)
{
	return _OverrideParam<oCFloatShaderParam>(i, id, value, &oCShaderParamSet::AddParamFloat);
}
bool oCGoCptGeometry::OverrideShaderParam(unsigned i, oCGfxId const& id, oCVec2 const& value)
{
	return _OverrideParam<oCVec2ShaderParam>(i, id, value, &oCShaderParamSet::AddParamVec2);
}
bool oCGoCptGeometry::OverrideShaderParam(unsigned i, oCGfxId const& id, oCVec3 const& value)
{
	return _OverrideParam<oCVec3ShaderParam>(i, id, value, &oCShaderParamSet::AddParamVec3);
}
bool oCGoCptGeometry::OverrideShaderParam(unsigned i, oCGfxId const& id, oCVec4 const& value)
{
	return _OverrideParam<oCVec4ShaderParam>(i, id, value, &oCShaderParamSet::AddParamVec4);
}
bool oCGoCptGeometry::OverrideShaderParam(unsigned i, oCGfxId const& id, oCColor const& value)
{
	return _OverrideParam<oCVec4ShaderParam>(i, id, oCVec4(value.m_fR, value.m_fG, value.m_fB, value.m_fA), &oCShaderParamSet::AddParamVec4);
}
bool oCGoCptGeometry::OverrideShaderParam(unsigned i, oCGfxId const& id, oCTResourcePtr<oCTexture> const& value)
{
	return _OverrideParam<oCTextureShaderParam>(i, id, value, &oCShaderParamSet::AddParamTexture);
}

// --- life cycle ------------------------------------------------------------------------

oCAnimGraphic3dObject* oCGoCptGeometry::GetAnim3dObject() const
{
	// The animated kind is built exactly when the geometry is animated.
	return m_bAnimated ? static_cast<oCAnimGraphic3dObject*>(m_pGraphic) : nullptr;
}

oCGraphic3dObject* oCGoCptGeometry::_CreateGraphicObject()
{
	oCSkeleton const* skeleton = m_pGeometry ? m_pGeometry->GetSkeleton().Get() : nullptr;
	m_bAnimated = skeleton && skeleton->GetBoneCount() > 0;
	// A block kept from a registration of the other kind has the other size.
	if (m_pGraphicBlock && m_bGraphicBlockAnimated != m_bAnimated)
	{
		oCBasicAllocator::Deallocate(m_pGraphicBlock);
		m_pGraphicBlock = nullptr;
	}
	m_bGraphicBlockAnimated = m_bAnimated;
	if (m_bAnimated)
		return oConstructInBlock<oCAnimGraphic3dObject>(m_pGraphicBlock);
	return oConstructInBlock<oCGraphic3dObject>(m_pGraphicBlock);
}

void oCGoCptGeometry::_PrefetchAhead(EPass pass) const
{
	oPrefetchSpan(m_oAheadHint.m_pOwnerComponents, sizeof(oCGoComponent*));
	char const* const ahead = static_cast<char const*>(m_oAheadHint.m_pComponent);
	// Unregistration reads the component up to its loaded-material flag;
	// registration up to the geometry reference, and the owner's transform,
	// which sits just before the component in a static mesh. Asking for more
	// would fetch lines the pass never reads.
	char const* const self = reinterpret_cast<char const*>(this);
	if (pass == EPass::Unregister)
		oPrefetchSpan(ahead, size_t(reinterpret_cast<char const*>(&m_bAnyLoadedMaterial + 1) - self));
	else if (ahead)
		oPrefetchSpan(ahead - 64, size_t(reinterpret_cast<char const*>(&m_rGeometry) + sizeof(void*) - self) + 64);
	oPrefetchSpan(m_oAheadHint.m_pNodeBlock, sizeof(oCBasic3dGraphNode));
	oPrefetchSpan(m_oAheadHint.m_pGraphicBlock, sizeof(oCGraphic3dObject));
}

void oCGoCptGeometry::OnPostGameRegister()
{
	g_bRegistrationRun = false;
	// Out of step (another order, or a component registered alone): no hint.
	if (g_uPostCursor < g_aPostOrder.size() && g_aPostOrder[g_uPostCursor].m_pComponent == this)
	{
		if (size_t const ahead = size_t(g_uPostCursor) + c_uPostAhead; ahead < g_aPostOrder.size())
		{
			oPrefetchSpan(g_aPostOrder[ahead].m_pOwnerComponents, sizeof(oCGoComponent*));
			oPrefetchSpan(g_aPostOrder[ahead].m_pComponent, sizeof(void*));
		}
		++g_uPostCursor;
	}
	oCGoComponent::OnPostGameRegister();
}

void oCGoCptGeometry::OnGameRegister()
{
	_PrefetchAhead(EPass::Register);
	if (!g_bRegistrationRun)
	{
		g_aPostOrder.clear();
		g_uPostCursor = 0;
		g_bRegistrationRun = true;
	}
	oCGameObject const* const owner = GetOwnerGo();
	g_aPostOrder.push_back(oSPostHint{this, owner ? owner->GetComponents().GetData() : nullptr});
	oCGoComponent::OnGameRegister();
	if (m_bFollowGoTransform)
		_SubscribeTransform(true);
	if (m_pGivenGeometry)
		m_pGeometry = m_pGivenGeometry;
	else if (m_rGeometry.IsEmpty())
		return;
	else
		m_pGeometry = oCGeometry::Request(m_rGeometry, oCRscRequest(oCRscRequest::Default));
	if (!m_pGeometry)
		return;
	// The list follows the sub-meshes; a geometry whose file is missing
	// (default content) keeps it whole, so a save made meanwhile loses nothing.
	unsigned const meshes = m_pGeometry->GetMeshes().GetLength();
	if (!m_pGeometry->IsDefaultLoaded())
	{
		_EnsureOverrideLength(meshes);
		while (m_aMatOverrides.GetLength() > meshes)
			m_aMatOverrides.RemoveLast();
	}
	// Entries past the last material would all be null: the list stops
	// there, and a level without overrides allocates nothing here.
	if (m_bAnyLoadedMaterial)
		m_apLoadedMaterials.Clear();
	m_bAnyLoadedMaterial = false;
	m_uLoadedCount = meshes < c_uOverrideCount ? meshes : c_uOverrideCount;
	// A list known to hold only empty entries is not read: it lives in a
	// block of its own, one more memory line a registration.
	bool anySet = false;
	for (unsigned k = 0; m_bOverrideListMaybeSet && k < m_aMatOverrides.GetLength(); ++k)
	{
		if (m_aMatOverrides[k].IsEmpty())
			continue;
		anySet = true;
		if (k >= m_uLoadedCount)
			continue;
		while (m_apLoadedMaterials.GetLength() <= k)
			m_apLoadedMaterials.Add();
		m_apLoadedMaterials[k] = oCMaterial::Request(m_aMatOverrides[k], oCRscRequest(oCRscRequest::DefaultMaterial));
		m_bAnyLoadedMaterial = true;
	}
	m_bOverrideListMaybeSet = anySet;
	HandleGeometryLoad();
	oCGoCptGeometry*& earlier = g_apRecentlyRegistered[g_uRecentSlot];
	if (earlier && earlier != this)
		earlier->m_oAheadHint = oSAheadHint{this, g_aPostOrder.back().m_pOwnerComponents, m_pNodeBlock, m_pGraphicBlock};
	earlier = this;
	g_uRecentSlot = (g_uRecentSlot + 1) % c_uHintAhead;
}

void oCGoCptGeometry::HandleGeometryLoad()
{
	oCSceneGraph* graph = GetSceneGraph();
	if (m_pGeometry && !m_pGeometry->GetMeshes().IsEmpty() && graph && !m_pNode)
	{
		m_pGraphic = _CreateGraphicObject();
		if (m_pRecords && m_pGraphic)
			m_pGraphic->ShareBaseOverrides(&m_pRecords->m_oSlots);
		m_pNode = oConstructInBlock<oCBasic3dGraphNode>(m_pNodeBlock);
		graph->AttachToRootNode(*m_pNode);
		if (!(m_pNode->GetScale() == m_v3Scale))
			m_pNode->SetScale(m_v3Scale);
		m_pGraphic->SetGeometry(m_pGeometry);
		m_pNode->AttachObject(*m_pGraphic);
		m_pNode->SetVisible(m_bVisible);
		m_pNode->SetSelfIlluminated(m_bSelfIllum);
		m_pNode->SetCastsShadow(m_bCastsShadow);
		m_pNode->SetReceivesShadow(m_bReceivesShadow);
		m_pGraphic->m_bReceivesDecals = m_bReceivesDecals;
	}
	ApplyOverrideToMaterial();
	if (oCGameObject* owner = GetOwnerGo())
	{
		SetTranslation(owner->GetInitialPos());
		SetRotation(owner->GetInitialRot());
	}
}

void oCGoCptGeometry::OnGameUnregister()
{
	_PrefetchAhead(EPass::Unregister);
	g_bRegistrationRun = false;
	if (m_pNode)
	{
		// Their blocks are kept for the next registration.
		if (m_pGraphic)
		{
			m_pNode->DetachObject(*m_pGraphic);
			m_pGraphic->~oCGraphic3dObject();
		}
		m_pNode->DetachFromParent();
		m_pNode->~oCBasic3dGraphNode();
	}
	m_pNode = nullptr;
	m_pGraphic = nullptr;
	m_pGeometry.Clear();
	m_bAnimated = false;
	if (m_bInSlidingUvStep)
	{
		m_bInSlidingUvStep = false;
		if (oCScheduler* scheduler = oSchedulerOf(*this))
			oCSlidingUvStep::Remove(*scheduler, m_uSlidingUvIndex);
	}
	if (m_bAnyLoadedMaterial)
		m_apLoadedMaterials.Clear();
	m_bAnyLoadedMaterial = false;
	m_uLoadedCount = 0;
	if (m_pRecords)
		for (oCMaterialOverride* record : m_pRecords->m_apRecords)
			if (record)
				record->m_pReplacementMaterial.Clear();
	_SubscribeTransform(false);
	if (IsGameRegistered())
		oCGoComponent::OnGameUnregister();
}

void oCGoCptGeometry::SetSlidingUvSpeed(oCVec2 const& speed)
{
	m_v2SlidingUvSpeed = speed;
	if (m_bInSlidingUvStep)
		if (oCScheduler* scheduler = oSchedulerOf(*this))
			oCSlidingUvStep::SetSpeed(*scheduler, m_uSlidingUvIndex, speed);
}

void oCGoCptGeometry::_UpdateSlidingUvs(oSTime const& time)
{
	if (!m_pGraphic || !m_pUvSlide || (m_v2SlidingUvSpeed.m_fX == 0.f && m_v2SlidingUvSpeed.m_fY == 0.f))
		return;
	m_pUvSlide->SetValue(oCVec2(m_v2SlidingUvSpeed.m_fX * time.m_fCurrent, m_v2SlidingUvSpeed.m_fY * time.m_fCurrent));
}

void oCGoCptGeometry::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	if (type != oSGameCheck::EType(0) || m_rGeometry.IsEmpty())
		return;
	oCTResourcePtr<oCGeometry> loaded = oCGeometry::Request(m_rGeometry, oCRscRequest(oCRscRequest::Default));
	if (loaded && !loaded->IsDefaultLoaded())
		return;
	oCTString<char> text("Geometry ");
	text += m_rGeometry.GetPath();
	text += " not found";
	if (oCGameReportEntry* entry = report.AddEntry(oSGameReportLevel::Warn, text, 0, GetOwnerGo()))
		entry->SetCategory(oGameReportCategories::LevelArt);
}

// --- queries ---------------------------------------------------------------------------

unsigned oCGoCptGeometry::GetMeshCount() const { return m_pGeometry ? m_pGeometry->GetMeshes().GetLength() : 0; }

oCBox3 oCGoCptGeometry::GetGeometryBox() const { return m_pGeometry ? m_pGeometry->GetBBox() : oCBox3::Empty; }

oCBox3 oCGoCptGeometry::GetWorldBox() const { return m_pGraphic ? m_pGraphic->GetWorldBounds() : oCBox3::Empty; }

void oCGoCptGeometry::GetWorldOBox(oCOBox3& box) const
{
	if (!m_pGraphic || !m_pNode)
	{
		box.m_m4Transform = oCMatrix4::Identity;
		box.m_b3Box = oCBox3::Empty;
		return;
	}
	if (m_pNode->IsWorldTransformDirty())
		m_pNode->ForceUpdateWorldTransformRec();
	box.m_m4Transform = m_pNode->GetWorldTransform();
	box.m_b3Box = m_pGraphic->GetLocalBounds();
}

namespace
{
	// Picking takes a box as empty unless its minimum lies below its maximum
	// on every axis (a flat box is empty too).
	bool oPickableBox(oCBox3 const& box)
	{
		return box.m_v3Min.m_fX < box.m_v3Max.m_fX && box.m_v3Min.m_fY < box.m_v3Max.m_fY && box.m_v3Min.m_fZ < box.m_v3Max.m_fZ;
	}
} // namespace

void oCGoCptGeometry::OnGeometryStatusChanged(oCRscEvent& event)
{
	if (event.m_uKind == oCRscEvent::LoadingDone)
		HandleGeometryLoad();
}

void oCGoCptGeometry::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const
{
	if (!(info.m_bPreSelected || info.m_bSelected) || !info.HasFlag(oEngineDebugDrawFlags::c_iGraphic) || !m_pNode || !m_pGeometry)
		return;
	oCImDrawOpt options(info.m_oColor);
	options.m_bWireframe = true;
	options.m_fLineWidth = 1.f;
	oCMatrix4 const& world = m_pNode->GetWorldTransform();
	for (oCTResourcePtr<oCMesh> const& mesh : m_pGeometry->GetMeshes())
		if (mesh && mesh->UiGetMeshBuffer())
			renderer.DrawMeshBuffer(mesh->GetMeshBuffer(), world, options);
}

bool oCGoCptGeometry::IntersectsFrustum(oCFrustum const& frustum) const
{
	if (!m_pGraphic || !m_pNode || !m_pGeometry)
		return false;
	oCBox3 const& world = m_pGraphic->GetWorldBounds();
	if (!oPickableBox(world))
		return false;
	if (frustum.IsBoxOutside(world))
		return false;
	oCMatrix4 const& m = m_pNode->GetWorldTransform();
	for (oCTResourcePtr<oCMesh> const& mesh : m_pGeometry->GetMeshes())
	{
		oCMeshBuffer const* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr;
		if (!buffer)
			continue;
		for (oSVertex const& v : buffer->GetMeshes().GetSingle().m_aVertices)
			if (!frustum.IsPointOutside(m.TransformPoint(v.m_v3Position)))
				return true;
	}
	return false;
}

bool oCGoCptGeometry::IntersectsRay(oCVec3 const& start, oCVec3 const& end, float& distance) const
{
	if (!m_pGraphic || !m_pNode || !m_pGeometry)
		return false;
	oCBox3 const& world = m_pGraphic->GetWorldBounds();
	if (!oPickableBox(world))
		return false;
	float entry = 0.f;
	if (!oGeometry::SegmentIntersectsAABox(start, end, world.m_v3Min, world.m_v3Max, entry))
		return false;
	oCMatrix4 const& m = m_pNode->GetWorldTransform();
	if (!oCVec3::IsBaseOrthogonal(m.GetRow(0), m.GetRow(1), m.GetRow(2), 0.1f))
	{
		distance = entry;
		return true;
	}
	// The nearest hit over all sub-meshes, never past the segment's end; the
	// fraction is the same in local space as the placement is affine.
	oCVec3 const a = m.OrthoInvTransformPoint(start);
	oCVec3 const b = m.OrthoInvTransformPoint(end);
	bool found = false;
	float best = 1.f;
	for (oCTResourcePtr<oCMesh> const& mesh : m_pGeometry->GetMeshes())
	{
		oCMeshBuffer const* buffer = mesh ? mesh->UiGetMeshBuffer() : nullptr;
		if (!buffer || !oGeometry::SegmentIntersectsAABox(a, b, buffer->GetBBox().m_v3Min, buffer->GetBBox().m_v3Max))
			continue;
		oSTriangleMeshHit hit;
		if (buffer->GetMeshes().GetSingle().RayCastClosestFrontFace(a, b, best, &hit) && (!found || hit.m_fFraction < best))
		{
			best = hit.m_fFraction;
			found = true;
		}
	}
	if (found)
		distance = best;
	return found;
}
