/*
 * Turns authored search settings into run-time node searches of five kinds: around a position, in
 * a cone, along a line, the closest node and the best faced one. Each settings class loads and
 * registers its value pickers, then SetupTraverser builds the matching traverser, whose listeners
 * follow those pickers for one entity. InitTraverser must attach the query to the scene's node
 * root before a search can add anything. ComputeDetecteds then fills the shared part of the query
 * (centre and heights), and the kind's own _ComputeDetecteds adds its shape, runs the query and
 * appends to the caller's list.
 */
#include "GameEntity/Positioning/oGpnDetectorTraversers.h"

#include <cmath>

#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

namespace
{
	// A run-time traverser of kind T, made and initialised.
	template <class T>
	void oSetup(oIGpnDetectorTraverserSettings const& settings, oCEntity& entity, oIGpnDetectorTraverser*& out,
		oCGpnDetectorTraverserCommonSettings const& common)
	{
		// The concrete kind is chosen here, which is what lets each Init cast the settings to its
		// own class. The old value of out is overwritten without being released, and whoever holds
		// out then owns the new object.
		T* traverser = oNew<T>();
		traverser->Init(settings, common, entity);
		out = traverser;
	}

	void oRegister(std::initializer_list<oCEntityCpntValuePicker*> pickers)
	{
		for (oCEntityCpntValuePicker* p : pickers)
			p->OnGameRegister();
	}

	void oUnregister(std::initializer_list<oCEntityCpntValuePicker*> pickers)
	{
		for (oCEntityCpntValuePicker* p : pickers)
			p->OnGameUnregister();
	}

	void oCopyLocator(oC3dGraphicObjectCpntLocator& to, oC3dGraphicObjectCpntLocator const& from)
	{
		// The owner is read before the copy and set again after it, so the target keeps its own
		// owner whatever CopyFrom brings along. A target without an owner is left as copied.
		oIEntityCpntSettings* owner = to.m_oGraphicObject.GetOwner();
		to.CopyFrom(from);
		if (owner)
			to.SetOwner(*owner);
	}

	void oDestroyListeners(std::initializer_list<oCEntityCpntValueListener*> listeners)
	{
		for (oCEntityCpntValueListener* l : listeners)
			l->Destroy();
	}
} // namespace

// --- common settings ---------------------------------------------------------------------------

void oCGpnDetectorTraverserCommonSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector Traverser Common");
	meta.SetVersion(oCVersion(1, c_uMinor));
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Gpn());
}
oREGISTER_CLASS(oCGpnDetectorTraverserCommonSettings)

oCGpnDetectorTraverserCommonSettings::oCGpnDetectorTraverserCommonSettings()
{
	m_oHeightTest.GrabDefaultValue().SetValue(false);
	m_oLineOfSight.GrabDefaultValue().SetValue(false);
	m_oFormerPosition.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 0.f));
}

bool oCGpnDetectorTraverserCommonSettings::Serialize(oISerializer& s)
{
	// Saving uses the current minor, so both pickers are written; loading follows the minor the
	// data was saved with.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// These two flags have a place in the stream at every minor. Saving writes them as false to
	// keep the layout, and loading must read them even where a picker has replaced them.
	bool heightTest = false;
	bool lineOfSight = false;
	if (!s.Serialize(m_oFilter, nullptr) || !s.Serialize(m_oFormerPosition, nullptr) || !s.Serialize(m_oFormerLocator, nullptr) ||
		!s.Serialize(heightTest, nullptr) || !s.Serialize(m_fMaxHeight, nullptr) || !s.Serialize(m_fMinHeight, nullptr) ||
		!s.Serialize(lineOfSight, nullptr) || !s.Serialize(m_bIgnoreOwnNode, nullptr))
		return false;
	if (!s.IsSaving())
	{
		// The height picker exists from minor 2 and the line-of-sight picker from minor 1; older
		// data puts its plain flag into the picker's default. At minor 1, for instance, the height
		// flag is kept, the line-of-sight flag is read and dropped, and only the line-of-sight
		// picker follows in the stream.
		if (minor <= 1)
			m_oHeightTest.GrabDefaultValue().SetValue(heightTest);
		if (minor == 0)
			m_oLineOfSight.GrabDefaultValue().SetValue(lineOfSight);
	}
	// The line-of-sight picker comes before the height picker because it joined the format one
	// minor earlier; swapping them would misread saved data.
	if (minor >= 1 && !s.Serialize(m_oLineOfSight, nullptr))
		return false;
	return minor < 2 || s.Serialize(m_oHeightTest, nullptr);
}

void oCGpnDetectorTraverserCommonSettings::SetOwner(oIEntityCpntSettings& owner)
{
	m_oFilter.SetOwner(owner);
	// The present default is read and handed back, so taking an owner keeps a value set by the
	// constructor or converted from an old flag.
	m_oHeightTest.SetOwnerAndDefaultValue(owner, m_oHeightTest.GetDefaultValue().GetBool());
	m_oLineOfSight.SetOwnerAndDefaultValue(owner, m_oLineOfSight.GetDefaultValue().GetBool());
}

// The former position and locator are left out here and in SetOwner: they are only carried for
// data whose traversers had no place of their own.
void oCGpnDetectorTraverserCommonSettings::OnGameRegister() { oRegister({&m_oLineOfSight, &m_oHeightTest}); }

void oCGpnDetectorTraverserCommonSettings::OnGameUnregister() { oUnregister({&m_oLineOfSight, &m_oHeightTest}); }

// --- traverser settings base -------------------------------------------------------------------

void oIGpnDetectorTraverserSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector Traverser");
	meta.SetVersion(oCVersion(1, c_uMinor));
}
oREGISTER_CLASS(oIGpnDetectorTraverserSettings)

oIGpnDetectorTraverserSettings::oIGpnDetectorTraverserSettings()
{
	m_oActive.GrabDefaultValue().SetValue(true);
	m_oPosition.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 0.f));
}

bool oIGpnDetectorTraverserSettings::Serialize(oISerializer& s)
{
	// This minor belongs to the traverser base class and is looked up by its own class id, apart
	// from the versions of the derived kinds.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (!s.Serialize(m_oActive, nullptr))
		return false;
	// At minor 0 the stored picker is still read, to move past it in the stream, but its default
	// is then forced to true.
	if (!s.IsSaving() && minor == 0)
		m_oActive.GrabDefaultValue().SetValue(true);
	if (!s.Serialize(m_bIgnoreRadius, nullptr))
		return false;
	// Position and locator exist from minor 2 on. Older data ends the base part here and leaves
	// both as they were.
	return minor < 2 || (s.Serialize(m_oPosition, nullptr) && s.Serialize(m_oLocator, nullptr));
}

void oIGpnDetectorTraverserSettings::SetOwner(oIEntityCpntSettings& owner)
{
	// As in the common settings, the current defaults are passed back so that loaded values
	// survive the change of owner.
	m_oActive.SetOwnerAndDefaultValue(owner, m_oActive.GetDefaultValue().GetBool());
	m_oPosition.SetOwnerAndDefaultValue(owner, m_oPosition.GetDefaultValue().GetVec3());
	m_oLocator.SetOwner(owner);
}

void oIGpnDetectorTraverserSettings::OnGameRegister()
{
	oRegister({&m_oActive, &m_oPosition});
	m_oLocator.OnGameRegister();
}

void oIGpnDetectorTraverserSettings::OnGameUnregister()
{
	oUnregister({&m_oActive, &m_oPosition});
	m_oLocator.OnGameUnregister();
}

// --- run-time base -----------------------------------------------------------------------------

void oIGpnDetectorTraverser::Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common,
	oCEntity& entity)
{
	// Only pointers are kept, so the settings, the common settings and the entity must outlive
	// this traverser or its Destroy.
	m_pSettings = &settings;
	m_pCommon = &common;
	m_pEntity = &entity;
	settings.m_oLocator.SetupLocator(entity, m_oLocator);
	m_oPositionListener.Init(entity, settings.m_oPosition);
	m_oActiveListener.Init(entity, settings.m_oActive);
	m_oHeightTestListener.Init(entity, common.m_oHeightTest);
	// The flags and the ignore-radius choice are copied into the query once, so a later change in
	// the settings needs another Init to take effect. Distances, angles and heights are read again
	// at every query.
	oIGpnTraverser& query = GrabTraverser();
	query.SetOrFlags(common.m_oFilter.m_aOrFlags);
	query.SetAndFlags(common.m_oFilter.m_aAndFlags);
	query.m_bIgnoreRadius = settings.m_bIgnoreRadius;
	// Handing over the stored call here means SetDetectorCall may come before or after Init.
	query.m_oFilter = m_oDetectorCall;
}

void oIGpnDetectorTraverser::Destroy()
{
	// The query leaves the node root first, while its filter, locator and listeners still exist.
	DisableTraverser();
	// The call is held twice, here and in the query. Both copies are cleared, so neither can reach
	// the detector once it is gone.
	m_oDetectorCall.Clear();
	GrabTraverser().m_oFilter.Clear();
	m_oLocator.Destroy();
	oDestroyListeners({&m_oPositionListener, &m_oActiveListener, &m_oHeightTestListener});
}

void oIGpnDetectorTraverser::SetDetectorCall(oTGpnFilter const& call)
{
	// The traverser keeps its own copy so that Init can give it to the query again.
	m_oDetectorCall = call;
	GrabTraverser().m_oFilter = call;
}

void oIGpnDetectorTraverser::InitTraverser()
{
	// A missing entity, scene context or root is no error: the query just stays unattached, and
	// ComputeDetecteds then adds nothing.
	oCGpnSceneContext* context = m_pEntity ? oEntityGpnSceneContext(*m_pEntity) : nullptr;
	int const id = m_pCommon ? m_pCommon->m_oFilter.m_iGpnId : 0;
	if (oCGlobalPositioningNodeRoot* root = context ? context->GetGpnRoot(unsigned(id)) : nullptr)
		GrabTraverser().Init(*root);
}

void oIGpnDetectorTraverser::DisableTraverser()
{
	// The root check lets this be called when InitTraverser found no root, as Destroy may do.
	if (GrabTraverser().GetRoot())
		GrabTraverser().Destroy();
}

void oIGpnDetectorTraverser::ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out)
{
	// An inactive or unattached traverser leaves the list exactly as it was, without clearing it.
	if (!IsActive() || !IsAttached())
		return;
	// The shared part must be filled first: the in-line kind computes its end point from the
	// position set here.
	_CommonInitTraverser(GrabTraverser());
	_ComputeDetecteds(out);
}

void oIGpnDetectorTraverser::_CommonInitTraverser(oIGpnTraverser& query)
{
	// The centre is worked out anew for each query, so the search follows a moving entity, locator
	// or position value.
	query.m_v3Position = GetDetectionCenter();
	query.m_bTestHeight = IsHeightTested();
	query.m_fMinHeight = m_pCommon->m_fMinHeight;
	query.m_fMaxHeight = m_pCommon->m_fMaxHeight;
}

oCVec3 oIGpnDetectorTraverser::GetDetectionCenter() const
{
	// A connected position is returned as it is, in place of a world translation, so it has to be
	// in world space. The locator and the entity are then ignored; when nothing is connected the
	// picker's default of zero is not used either.
	if (m_oPositionListener.IsConnected())
		return m_oPositionListener.GetValue().GetVec3();
	oCMatrix4 world;
	oComputeLocatorOrEntityMatrix(m_oLocator, *m_pEntity, world);
	return world.GetTranslation();
}

// The matrix ignores a connected position value, so its translation can differ from
// GetDetectionCenter.
void oIGpnDetectorTraverser::ComputeDetectorLocator(oCMatrix4& out) const { oComputeLocatorOrEntityMatrix(m_oLocator, *m_pEntity, out); }

oCVec3 oIGpnDetectorTraverser::_ComputeForward(oCEntityCpntValueListener const& direction, oCWorldLocator const& locator,
	oCVec3 const& fallback) const
{
	// Picks a direction in three steps: a connected value, then the forward axis of the locator or
	// entity, then the caller's fallback.
	if (direction.IsConnected())
	{
		oCVec3 const v = direction.GetValue().GetVec3();
		// The limit is on the squared length, so vectors up to about 0.0017 long count as no
		// direction: (0.001, 0, 0) gives 1e-6 and falls through to the locator, while (0, 0, 2)
		// gives 4 and returns (0, 0, 1).
		if (v.GetSquareNorm() > 3e-6f)
			return v * (1.f / std::sqrt(v.GetSquareNorm()));
	}
	oCMatrix4 world;
	oComputeLocatorOrEntityMatrix(locator, *m_pEntity, world);
	oCVec3 const at = world.GetAt();
	float const sq = at.GetSquareNorm();
	// The axis is normalised because a scaled matrix would otherwise stretch it. A zero axis
	// yields the fallback, which the kinds choose differently: the cone passes +X, the line and
	// facing kinds a zero vector.
	return sq > 0.f ? at * (1.f / std::sqrt(sq)) : fallback;
}

void oIGpnDetectorTraverser::_AddBest(oCTVector<oCGlobalPositioningNode const*>& out, oCGlobalPositioningNode const* node)
{
	// The query has no best node when nothing qualifies.
	if (!node)
		return;
	// The best node comes back as a plain pointer, so the list is checked here to keep it free of
	// duplicates. With A and B held, a best of B changes nothing and a best of C makes A, B, C. No
	// runner-up is sought when the best is already held.
	for (oCGlobalPositioningNode const* held : out)
		if (held == node)
			return;
	out.AddCopy(node);
}

// --- around position ---------------------------------------------------------------------------

void oCGpnDetectorAroundPositionTraverserSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector Around Pos Traverser");
	// This version covers only the kind's own fields. Its Serialize does not branch on it, so a
	// new field would need a higher minor and a test on it, as in the base class.
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGpnDetectorAroundPositionTraverserSettings)

oCGpnDetectorAroundPositionTraverserSettings::oCGpnDetectorAroundPositionTraverserSettings()
{
	m_oMinDistance.GrabDefaultValue().SetValue(0.f);
	m_oMaxDistance.GrabDefaultValue().SetValue(0.f);
}

bool oCGpnDetectorAroundPositionTraverserSettings::Serialize(oISerializer& s)
{
	// The base part comes first and the order of the fields is the saved format. The first failure
	// stops the chain, so the later fields keep their values.
	return oIGpnDetectorTraverserSettings::Serialize(s) && s.Serialize(m_oMinDistance, nullptr) && s.Serialize(m_oMaxDistance, nullptr);
}

void oCGpnDetectorAroundPositionTraverserSettings::SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out,
	oCGpnDetectorTraverserCommonSettings const& common) const
{
	oSetup<oCGpnDetectorAroundPositionTraverser>(*this, entity, out, common);
}

void oCGpnDetectorAroundPositionTraverserSettings::SetOwner(oIEntityCpntSettings& owner)
{
	oIGpnDetectorTraverserSettings::SetOwner(owner);
	// The kind's own pickers are given a value type here, where the base passes a default, so each
	// must match the getter used on its listener: GetFloat for both distances.
	m_oMinDistance.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oMaxDistance.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
}

void oCGpnDetectorAroundPositionTraverserSettings::OnGameRegister()
{
	oIGpnDetectorTraverserSettings::OnGameRegister();
	oRegister({&m_oMinDistance, &m_oMaxDistance});
}

void oCGpnDetectorAroundPositionTraverserSettings::OnGameUnregister()
{
	// Own pickers go before the base's, the reverse of registration.
	oUnregister({&m_oMinDistance, &m_oMaxDistance});
	oIGpnDetectorTraverserSettings::OnGameUnregister();
}

void oCGpnDetectorAroundPositionTraverserSettings::UpdateFromOldSerialization(oCEntityCpntValuePicker const& max,
	oCEntityCpntValuePicker const& min)
{
	// Old data described its single traverser inside the detector, and these are its values. The
	// maximum comes before the minimum in the parameters; both have the same type, so swapped
	// arguments would still compile.
	oCopyValuePicker(m_oMaxDistance, max);
	oCopyValuePicker(m_oMinDistance, min);
}

void oCGpnDetectorAroundPositionTraverser::Init(oIGpnDetectorTraverserSettings const& settings,
	oCGpnDetectorTraverserCommonSettings const& common, oCEntity& entity)
{
	// The base goes first, since it stores the entity and settings and prepares the query.
	oIGpnDetectorTraverser::Init(settings, common, entity);
	// The cast holds because SetupTraverser of this settings class is what creates this traverser.
	auto const& s = static_cast<oCGpnDetectorAroundPositionTraverserSettings const&>(settings);
	m_oMin.Init(entity, s.m_oMinDistance);
	m_oMax.Init(entity, s.m_oMaxDistance);
}

void oCGpnDetectorAroundPositionTraverser::Destroy()
{
	// Own listeners go first and the base last, the reverse of Init.
	oDestroyListeners({&m_oMin, &m_oMax});
	oIGpnDetectorTraverser::Destroy();
}

void oCGpnDetectorAroundPositionTraverser::_ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out)
{
	// Every kind keeps this order: write the fields from the current values, call UpdateAgent,
	// then search. A search started earlier would run on the values of the previous query.
	m_oQuery.m_fMinDistance = m_oMin.GetValue().GetFloat();
	m_oQuery.m_fMaxDistance = m_oMax.GetValue().GetFloat();
	m_oQuery.UpdateAgent();
	// The query gets the caller's list itself, so the nodes are added behind those of earlier
	// traversers.
	m_oQuery.GetAllGpn(&out);
}

// --- in cone -----------------------------------------------------------------------------------

void oCGpnDetectorInConeTraverserSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector In Cone Traverser");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGpnDetectorInConeTraverserSettings)

oCGpnDetectorInConeTraverserSettings::oCGpnDetectorInConeTraverserSettings()
{
	m_oMinDistance.GrabDefaultValue().SetValue(0.f);
	m_oMaxDistance.GrabDefaultValue().SetValue(0.f);
	m_oAngle.GrabDefaultValue().SetValue(0.f);
	// This default does not steer the cone: _ComputeForward reads the value only when it is
	// connected and otherwise uses the locator or the entity.
	m_oDirection.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 1.f));
}

bool oCGpnDetectorInConeTraverserSettings::Serialize(oISerializer& s)
{
	// The direction's locator is separate from the base's position locator, so a cone can sit at
	// one place and point along another.
	return oIGpnDetectorTraverserSettings::Serialize(s) && s.Serialize(m_oMinDistance, nullptr) && s.Serialize(m_oMaxDistance, nullptr) &&
		   s.Serialize(m_oAngle, nullptr) && s.Serialize(m_oDirection, nullptr) && s.Serialize(m_oDirectionLocator, nullptr);
}

void oCGpnDetectorInConeTraverserSettings::SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out,
	oCGpnDetectorTraverserCommonSettings const& common) const
{
	oSetup<oCGpnDetectorInConeTraverser>(*this, entity, out, common);
}

void oCGpnDetectorInConeTraverserSettings::SetOwner(oIEntityCpntSettings& owner)
{
	oIGpnDetectorTraverserSettings::SetOwner(owner);
	m_oMinDistance.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oMaxDistance.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oAngle.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oDirection.SetOwnerAndValueType(owner, oCEntityValueUnion::Vec3);
	m_oDirectionLocator.SetOwner(owner);
}

void oCGpnDetectorInConeTraverserSettings::OnGameRegister()
{
	oIGpnDetectorTraverserSettings::OnGameRegister();
	oRegister({&m_oMinDistance, &m_oMaxDistance, &m_oAngle, &m_oDirection});
	m_oDirectionLocator.OnGameRegister();
}

void oCGpnDetectorInConeTraverserSettings::OnGameUnregister()
{
	oUnregister({&m_oMinDistance, &m_oMaxDistance, &m_oAngle, &m_oDirection});
	// The direction locator was registered apart from the pickers and has to be unregistered apart
	// from them as well.
	m_oDirectionLocator.OnGameUnregister();
	oIGpnDetectorTraverserSettings::OnGameUnregister();
}

void oCGpnDetectorInConeTraverserSettings::UpdateFromOldSerialization(oCEntityCpntValuePicker const& max, oCEntityCpntValuePicker const& min,
	oCEntityCpntValuePicker const& angle, oCEntityCpntValuePicker const& direction, oC3dGraphicObjectCpntLocator const& locator)
{
	oCopyValuePicker(m_oMaxDistance, max);
	oCopyValuePicker(m_oMinDistance, min);
	oCopyValuePicker(m_oAngle, angle);
	oCopyValuePicker(m_oDirection, direction);
	// The locator goes through oCopyLocator so that it keeps the owner it has here.
	oCopyLocator(m_oDirectionLocator, locator);
}

void oCGpnDetectorInConeTraverser::Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common,
	oCEntity& entity)
{
	oIGpnDetectorTraverser::Init(settings, common, entity);
	auto const& s = static_cast<oCGpnDetectorInConeTraverserSettings const&>(settings);
	m_oMin.Init(entity, s.m_oMinDistance);
	m_oMax.Init(entity, s.m_oMaxDistance);
	m_oAngle.Init(entity, s.m_oAngle);
	m_oDirection.Init(entity, s.m_oDirection);
	// The traverser gets its own run-time locator from the settings, which its Destroy has to
	// release.
	s.m_oDirectionLocator.SetupLocator(entity, m_oDirectionLocator);
}

void oCGpnDetectorInConeTraverser::Destroy()
{
	oDestroyListeners({&m_oMin, &m_oMax, &m_oAngle, &m_oDirection});
	m_oDirectionLocator.Destroy();
	oIGpnDetectorTraverser::Destroy();
}

void oCGpnDetectorInConeTraverser::_ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out)
{
	// The +X fallback gives the query a unit vector even when neither the value nor the matrix has
	// a usable direction.
	m_oQuery.m_v3Direction = _ComputeForward(m_oDirection, m_oDirectionLocator, oCVec3(1.f, 0.f, 0.f));
	// The setting is the whole opening in radians and the query takes half of it: 1.0 becomes 0.5
	// on each side of the direction.
	m_oQuery.m_fHalfAngle = m_oAngle.GetValue().GetFloat() * 0.5f;
	m_oQuery.m_fMinDistance = m_oMin.GetValue().GetFloat();
	m_oQuery.m_fMaxDistance = m_oMax.GetValue().GetFloat();
	m_oQuery.UpdateAgent();
	m_oQuery.GetAllGpn(&out);
}

// --- in line -----------------------------------------------------------------------------------

void oCGpnDetectorInLineTraverserSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector In Line Traverser");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGpnDetectorInLineTraverserSettings)

oCGpnDetectorInLineTraverserSettings::oCGpnDetectorInLineTraverserSettings()
{
	m_oWidth.GrabDefaultValue().SetValue(0.f);
	m_oLength.GrabDefaultValue().SetValue(0.f);
	m_oDirection.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 1.f));
}

bool oCGpnDetectorInLineTraverserSettings::Serialize(oISerializer& s)
{
	// Width is stored before length, and both before the direction and its locator; saved data
	// depends on this order.
	return oIGpnDetectorTraverserSettings::Serialize(s) && s.Serialize(m_oWidth, nullptr) && s.Serialize(m_oLength, nullptr) &&
		   s.Serialize(m_oDirection, nullptr) && s.Serialize(m_oDirectionLocator, nullptr);
}

void oCGpnDetectorInLineTraverserSettings::SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out,
	oCGpnDetectorTraverserCommonSettings const& common) const
{
	oSetup<oCGpnDetectorInLineTraverser>(*this, entity, out, common);
}

void oCGpnDetectorInLineTraverserSettings::SetOwner(oIEntityCpntSettings& owner)
{
	oIGpnDetectorTraverserSettings::SetOwner(owner);
	m_oWidth.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oLength.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oDirection.SetOwnerAndValueType(owner, oCEntityValueUnion::Vec3);
	m_oDirectionLocator.SetOwner(owner);
}

void oCGpnDetectorInLineTraverserSettings::OnGameRegister()
{
	oIGpnDetectorTraverserSettings::OnGameRegister();
	oRegister({&m_oWidth, &m_oLength, &m_oDirection});
	m_oDirectionLocator.OnGameRegister();
}

void oCGpnDetectorInLineTraverserSettings::OnGameUnregister()
{
	oUnregister({&m_oWidth, &m_oLength, &m_oDirection});
	m_oDirectionLocator.OnGameUnregister();
	oIGpnDetectorTraverserSettings::OnGameUnregister();
}

void oCGpnDetectorInLineTraverserSettings::UpdateFromOldSerialization(oCEntityCpntValuePicker const& width, oCEntityCpntValuePicker const& length,
	oCEntityCpntValuePicker const& direction, oC3dGraphicObjectCpntLocator const& locator)
{
	// Width and length share a type, so only their order in the call tells them apart.
	oCopyValuePicker(m_oWidth, width);
	oCopyValuePicker(m_oLength, length);
	oCopyValuePicker(m_oDirection, direction);
	oCopyLocator(m_oDirectionLocator, locator);
}

void oCGpnDetectorInLineTraverser::Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common,
	oCEntity& entity)
{
	oIGpnDetectorTraverser::Init(settings, common, entity);
	auto const& s = static_cast<oCGpnDetectorInLineTraverserSettings const&>(settings);
	m_oWidth.Init(entity, s.m_oWidth);
	m_oLength.Init(entity, s.m_oLength);
	m_oDirection.Init(entity, s.m_oDirection);
	s.m_oDirectionLocator.SetupLocator(entity, m_oDirectionLocator);
}

void oCGpnDetectorInLineTraverser::Destroy()
{
	oDestroyListeners({&m_oWidth, &m_oLength, &m_oDirection});
	m_oDirectionLocator.Destroy();
	oIGpnDetectorTraverser::Destroy();
}

void oCGpnDetectorInLineTraverser::_ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out)
{
	// With no usable direction the forward is zero, and the line shrinks to its start point.
	oCVec3 const forward = _ComputeForward(m_oDirection, m_oDirectionLocator, oCVec3(0.f, 0.f, 0.f));
	// The start was set by _CommonInitTraverser. From (1, 0, 2) with forward (0, 0, 1) and length
	// 5, the end is (1, 0, 7). A negative length would put the end behind the start.
	m_oQuery.m_v3End = m_oQuery.m_v3Position + forward * m_oLength.GetValue().GetFloat();
	// The query takes the whole width here, unlike the cone's angle, which is halved.
	m_oQuery.m_fWidth = m_oWidth.GetValue().GetFloat();
	m_oQuery.UpdateAgent();
	m_oQuery.GetAllGpn(&out);
}

// --- closest -----------------------------------------------------------------------------------

void oCGpnDetectorClosestTraverserSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector Closest Traverser");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGpnDetectorClosestTraverserSettings)

oCGpnDetectorClosestTraverserSettings::oCGpnDetectorClosestTraverserSettings() { m_oMaxDistance.GrabDefaultValue().SetValue(0.f); }

bool oCGpnDetectorClosestTraverserSettings::Serialize(oISerializer& s)
{
	return oIGpnDetectorTraverserSettings::Serialize(s) && s.Serialize(m_oMaxDistance, nullptr);
}

void oCGpnDetectorClosestTraverserSettings::SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out,
	oCGpnDetectorTraverserCommonSettings const& common) const
{
	oSetup<oCGpnDetectorClosestTraverser>(*this, entity, out, common);
}

void oCGpnDetectorClosestTraverserSettings::SetOwner(oIEntityCpntSettings& owner)
{
	oIGpnDetectorTraverserSettings::SetOwner(owner);
	m_oMaxDistance.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
}

void oCGpnDetectorClosestTraverserSettings::OnGameRegister()
{
	oIGpnDetectorTraverserSettings::OnGameRegister();
	// This kind has one picker and no direction, so there is no locator of its own to register.
	m_oMaxDistance.OnGameRegister();
}

void oCGpnDetectorClosestTraverserSettings::OnGameUnregister()
{
	m_oMaxDistance.OnGameUnregister();
	oIGpnDetectorTraverserSettings::OnGameUnregister();
}

void oCGpnDetectorClosestTraverserSettings::UpdateFromOldSerialization(oCEntityCpntValuePicker const& max)
{
	oCopyValuePicker(m_oMaxDistance, max);
}

void oCGpnDetectorClosestTraverser::Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common,
	oCEntity& entity)
{
	oIGpnDetectorTraverser::Init(settings, common, entity);
	m_oMax.Init(entity, static_cast<oCGpnDetectorClosestTraverserSettings const&>(settings).m_oMaxDistance);
}

void oCGpnDetectorClosestTraverser::Destroy()
{
	// The distance listener goes before the base, which detaches the query.
	m_oMax.Destroy();
	oIGpnDetectorTraverser::Destroy();
}

void oCGpnDetectorClosestTraverser::_ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out)
{
	m_oQuery.m_fSearchDistance = m_oMax.GetValue().GetFloat();
	m_oQuery.UpdateAgent();
	// At most one node is added per query, and none when the search finds nothing or the list
	// already holds the result.
	_AddBest(out, m_oQuery.GetBestGpn());
}

// --- best facing -------------------------------------------------------------------------------

void oCGpnDetectorFacingTraverserSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector Best Facing Traverser");
	meta.SetVersion(oCVersion(1, 0));
}
oREGISTER_CLASS(oCGpnDetectorFacingTraverserSettings)

oCGpnDetectorFacingTraverserSettings::oCGpnDetectorFacingTraverserSettings()
{
	m_oMaxDistance.GrabDefaultValue().SetValue(0.f);
	m_oAngle.GrabDefaultValue().SetValue(0.f);
	m_oDirection.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 1.f));
}

bool oCGpnDetectorFacingTraverserSettings::Serialize(oISerializer& s)
{
	// The two weights are plain numbers at the end of the stream, the angle's before the
	// distance's.
	return oIGpnDetectorTraverserSettings::Serialize(s) && s.Serialize(m_oMaxDistance, nullptr) && s.Serialize(m_oAngle, nullptr) &&
		   s.Serialize(m_oDirection, nullptr) && s.Serialize(m_oDirectionLocator, nullptr) && s.Serialize(m_fAngleWeight, nullptr) &&
		   s.Serialize(m_fDistanceWeight, nullptr);
}

void oCGpnDetectorFacingTraverserSettings::SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out,
	oCGpnDetectorTraverserCommonSettings const& common) const
{
	oSetup<oCGpnDetectorFacingTraverser>(*this, entity, out, common);
}

void oCGpnDetectorFacingTraverserSettings::SetOwner(oIEntityCpntSettings& owner)
{
	oIGpnDetectorTraverserSettings::SetOwner(owner);
	m_oMaxDistance.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oAngle.SetOwnerAndValueType(owner, oCEntityValueUnion::Float);
	m_oDirection.SetOwnerAndValueType(owner, oCEntityValueUnion::Vec3);
	m_oDirectionLocator.SetOwner(owner);
}

void oCGpnDetectorFacingTraverserSettings::OnGameRegister()
{
	oIGpnDetectorTraverserSettings::OnGameRegister();
	oRegister({&m_oMaxDistance, &m_oAngle, &m_oDirection});
	m_oDirectionLocator.OnGameRegister();
}

void oCGpnDetectorFacingTraverserSettings::OnGameUnregister()
{
	oUnregister({&m_oMaxDistance, &m_oAngle, &m_oDirection});
	m_oDirectionLocator.OnGameUnregister();
	oIGpnDetectorTraverserSettings::OnGameUnregister();
}

void oCGpnDetectorFacingTraverserSettings::UpdateFromOldSerialization(oCEntityCpntValuePicker const& distance,
	oCEntityCpntValuePicker const& angle, oCEntityCpntValuePicker const& direction, oC3dGraphicObjectCpntLocator const& locator,
	float angleWeight, float distanceWeight)
{
	oCopyValuePicker(m_oMaxDistance, distance);
	oCopyValuePicker(m_oAngle, angle);
	oCopyValuePicker(m_oDirection, direction);
	oCopyLocator(m_oDirectionLocator, locator);
	// The weights are adjacent parameters of the same type, so a swapped call would compile and
	// change which node wins.
	m_fAngleWeight = angleWeight;
	m_fDistanceWeight = distanceWeight;
}

void oCGpnDetectorFacingTraverser::Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common,
	oCEntity& entity)
{
	oIGpnDetectorTraverser::Init(settings, common, entity);
	auto const& s = static_cast<oCGpnDetectorFacingTraverserSettings const&>(settings);
	m_oMax.Init(entity, s.m_oMaxDistance);
	m_oAngle.Init(entity, s.m_oAngle);
	m_oDirection.Init(entity, s.m_oDirection);
	s.m_oDirectionLocator.SetupLocator(entity, m_oDirectionLocator);
}

void oCGpnDetectorFacingTraverser::Destroy()
{
	oDestroyListeners({&m_oMax, &m_oAngle, &m_oDirection});
	m_oDirectionLocator.Destroy();
	oIGpnDetectorTraverser::Destroy();
}

void oCGpnDetectorFacingTraverser::_ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out)
{
	// The weights have no listeners and are read from the settings at each query, so the settings
	// must still be alive here.
	auto const& s = static_cast<oCGpnDetectorFacingTraverserSettings const&>(*m_pSettings);
	// Unlike the cone, a missing direction is passed on as a zero vector instead of a made-up
	// axis.
	m_oQuery.m_v3Facing = _ComputeForward(m_oDirection, m_oDirectionLocator, oCVec3(0.f, 0.f, 0.f));
	m_oQuery.m_fMaxDistance = m_oMax.GetValue().GetFloat();
	// The whole angle is halved to a limit on each side: 2.0 becomes 1.0. It is not capped at pi
	// here, as it is for drawing.
	m_oQuery.m_fMaxAngle = m_oAngle.GetValue().GetFloat() * 0.5f;
	m_oQuery.m_fAngleWeight = s.m_fAngleWeight;
	m_oQuery.m_fDistanceWeight = s.m_fDistanceWeight;
	m_oQuery.UpdateAgent();
	// Only the winner of the weighted comparison is added, through the same null and duplicate
	// checks as the closest kind.
	_AddBest(out, m_oQuery.GetBestGpn());
}
