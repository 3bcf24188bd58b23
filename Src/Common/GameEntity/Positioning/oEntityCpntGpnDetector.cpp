/*
 * Finds positioning nodes for an entity by running a list of traversers one after another, with
 * DetectorTestGpn as the shared test for their candidates. The settings own the traverser
 * descriptions and rebuild them from older stored layouts; Link turns them into running
 * traversers, and ComputeDetecteds sets up the per-query state that the test reads. The in-sight
 * variant adds a second ray to the test. The auto-detect component runs a detector every step and
 * turns changes in the result into signals and component activations.
 */
#include "GameEntity/Positioning/oEntityCpntGpnDetector.h"

#include <algorithm>

#include "Basis/oGameReport.h"
#include "GameEntity/Sight/oLosSceneContext.h"
#include "GameEntity/oEntity.h"
#include "GameEntity/oEntityDefinitions.h"
#include "Kernel/Containers/oAlloc.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

// --- detector settings -------------------------------------------------------------------------

void oCEntityCpntGpnDetectorSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntGpnDetector);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Gpn());
}
oREGISTER_CLASS(oCEntityCpntGpnDetectorSettings)

oCEntityCpntGpnDetectorSettings::~oCEntityCpntGpnDetectorSettings() { _ClearTraversers(); }

// The list owns its elements, so they are destroyed before the pointers are dropped. Both the
// destructor and a load go through here.
void oCEntityCpntGpnDetectorSettings::_ClearTraversers()
{
	for (oIGpnDetectorTraverserSettings* t : m_apTraversers)
		oISerializable::DestroyObject(t);
	m_apTraversers.Clear();
}

oIMetaClass const* oCEntityCpntGpnDetectorSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass();
}

// Takes ownership: the object is later released with DestroyObject, so it must be created through
// its metaclass and not be freed by the caller. Owner and registration follow in OnGameRegister,
// for the traversers listed by then.
oIGpnDetectorTraverserSettings& oCEntityCpntGpnDetectorSettings::AddTraverser(oIGpnDetectorTraverserSettings& traverser)
{
	m_apTraversers.AddCopy(&traverser);
	return traverser;
}

bool oCEntityCpntGpnDetectorSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s))
		return false;
	// The in-sight variant stores the gates of this class.
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(oCEntityCpntGpnDetectorSettings::c_uClassId).GetMinorVersion();
	// Loading into settings that already hold traversers replaces them; otherwise the old ones
	// would stay in the list beside the loaded ones.
	if (!s.IsSaving())
		_ClearTraversers();
	// Up to minor 14 the data describes a single detection inline. From 15 on it holds the common
	// settings and a list of traversers.
	if (minor <= 14)
		return _SerializeInline(s, minor);
	if (!s.Serialize(m_oCommon, nullptr) || !oSerializeOwnedPtrVector(s, m_apTraversers, nullptr))
		return false;
	// A null element is a file fault: refused rather than run.
	for (oIGpnDetectorTraverserSettings const* t : m_apTraversers)
		if (!t)
		{
			// A refused load leaves no traversers behind. A refused save keeps the list, which is
			// still in use.
			if (!s.IsSaving())
				_ClearTraversers();
			return false;
		}
	// At minor 15 position and locator are taken from the common settings, so each traverser
	// receives its own copy of both.
	if (!s.IsSaving() && minor == 15)
		for (oIGpnDetectorTraverserSettings* t : m_apTraversers)
		{
			oCopyValuePicker(t->m_oPosition, m_oCommon.m_oFormerPosition);
			t->m_oLocator.CopyFrom(m_oCommon.m_oFormerLocator);
		}
	return true;
}

// Reads the single-detection layout and converts it into one traverser. The calls must keep this
// exact order, as each gate says from or up to which minor a value is present. At minor 5, for
// instance, the two component pickers are absent, the height values and the kind are read, and the
// weights, direction and flag lists keep their defaults.
bool oCEntityCpntGpnDetectorSettings::_SerializeInline(oISerializer& s, unsigned minor)
{
	oCEntityCpntValuePicker a, b, d, e, dropped, direction;
	oC3dGraphicObjectCpntLocator c;
	oCEntityCpntPicker droppedCpnt1, droppedCpnt2;
	// These defaults stand in for values that the older minors do not hold.
	a.GrabDefaultValue().SetValue(0.f);
	d.GrabDefaultValue().SetValue(0.f);
	e.GrabDefaultValue().SetValue(0.f);
	direction.GrabDefaultValue().SetValue(oCVec3(0.f, 0.f, 1.f));
	bool heightTest = false, lineOfSight = false, ignoreRadius = false;
	int kind = 0;
	float distanceWeight = 1.f, angleWeight = 1.f;
	if (!s.Serialize(m_oCommon.m_oFilter.m_iGpnId, nullptr))
		return false;
	if (minor >= 8 && !s.Serialize(a, nullptr))
		return false;
	if (!s.Serialize(b, nullptr) || !s.Serialize(m_oCommon.m_oFormerLocator, nullptr))
		return false;
	if (minor >= 12 && !s.Serialize(c, nullptr))
		return false;
	// Stored only up to minor 4. They are read into locals that go nowhere, just to bring the
	// stream to the next value.
	if (minor <= 4 && (!s.Serialize(droppedCpnt1, nullptr) || !s.Serialize(droppedCpnt2, nullptr)))
		return false;
	if (minor >= 2 && !s.Serialize(heightTest, nullptr))
		return false;
	if (minor >= 1 && (!s.Serialize(m_oCommon.m_fMaxHeight, nullptr) || !s.Serialize(m_oCommon.m_fMinHeight, nullptr)))
		return false;
	if (minor >= 3 && !s.Serialize(m_oCommon.m_bIgnoreOwnNode, nullptr))
		return false;
	if (minor >= 14 && !s.Serialize(lineOfSight, nullptr))
		return false;
	if (minor >= 13 && !s.Serialize(ignoreRadius, nullptr))
		return false;
	if (minor >= 4 && !s.Serialize(kind, nullptr))
		return false;
	if (minor >= 6 && !s.Serialize(d, nullptr))
		return false;
	if (minor >= 7 && !s.Serialize(e, nullptr))
		return false;
	if (minor >= 9 && (!s.Serialize(distanceWeight, nullptr) || !s.Serialize(angleWeight, nullptr)))
		return false;
	if (minor >= 10 && (!s.Serialize(dropped, nullptr) || !s.Serialize(direction, nullptr)))
		return false;
	if (minor >= 11 && (!oSTSerialize<oCTVector<oCTriBool>>::Serialize(s, m_oCommon.m_oFilter.m_aOrFlags, nullptr) ||
						   !oSTSerialize<oCTVector<oCTriBool>>::Serialize(s, m_oCommon.m_oFilter.m_aAndFlags, nullptr)))
		return false;
	// The old plain booleans become the default values of pickers; both stay false where the data
	// is too old to hold them.
	m_oCommon.m_oHeightTest.GrabDefaultValue().SetValue(heightTest);
	m_oCommon.m_oLineOfSight.GrabDefaultValue().SetValue(lineOfSight);

	oIGpnDetectorTraverserSettings* made = nullptr;
	// The stored kind picks the traverser class. Data from before minor 4 has no kind, so it stays
	// 0 and takes the default branch, as does any unknown number.
	switch (kind)
	{
	case 1:
	{
		auto* t = oCTRegisterClass<oCGpnDetectorInConeTraverserSettings>::MetaClass()->CreateObjectPtrT<oCGpnDetectorInConeTraverserSettings>();
		t->UpdateFromOldSerialization(b, a, d, direction, c);
		made = t;
		break;
	}
	case 2:
	{
		auto* t = oCTRegisterClass<oCGpnDetectorInLineTraverserSettings>::MetaClass()->CreateObjectPtrT<oCGpnDetectorInLineTraverserSettings>();
		t->UpdateFromOldSerialization(b, e, direction, c);
		made = t;
		break;
	}
	case 3:
	{
		auto* t = oCTRegisterClass<oCGpnDetectorClosestTraverserSettings>::MetaClass()->CreateObjectPtrT<oCGpnDetectorClosestTraverserSettings>();
		t->UpdateFromOldSerialization(b);
		made = t;
		break;
	}
	case 4:
	{
		auto* t = oCTRegisterClass<oCGpnDetectorFacingTraverserSettings>::MetaClass()->CreateObjectPtrT<oCGpnDetectorFacingTraverserSettings>();
		// The angle weight is passed before the distance weight, the reverse of the order in which
		// they were read. Both are floats, so a swap would compile unnoticed.
		t->UpdateFromOldSerialization(b, d, direction, c, angleWeight, distanceWeight);
		made = t;
		break;
	}
	default:
	{
		auto* t = oCTRegisterClass<oCGpnDetectorAroundPositionTraverserSettings>::MetaClass()
					  ->CreateObjectPtrT<oCGpnDetectorAroundPositionTraverserSettings>();
		t->UpdateFromOldSerialization(b, a);
		made = t;
		break;
	}
	}
	// Applies to whichever class was made; before minor 13 it is false. AddTraverser then takes
	// over ownership.
	made->m_bIgnoreRadius = ignoreRadius;
	AddTraverser(*made);
	return true;
}

void oCEntityCpntGpnDetectorSettings::OnGameRegister(oCEntitySettings& owner)
{
	oIEntityCpntSettings::OnGameRegister(owner);
	// Owners are set before the traversers register, so a traverser's OnGameRegister can already
	// rely on its owner.
	m_oCommon.SetOwner(*this);
	for (oIGpnDetectorTraverserSettings* t : m_apTraversers)
	{
		t->SetOwner(*this);
		t->OnGameRegister();
	}
}

void oCEntityCpntGpnDetectorSettings::OnGameUnregister(oCEntitySettings& owner)
{
	m_oCommon.ClearOwner(*this);
	for (oIGpnDetectorTraverserSettings* t : m_apTraversers)
		t->OnGameUnregister();
	oIEntityCpntSettings::OnGameUnregister(owner);
}

// --- detector ----------------------------------------------------------------------------------

void oCEntityCpntGpnDetector::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGpnDetector)

oCEntityCpntGpnDetector::~oCEntityCpntGpnDetector()
{
	// Covers a detector destroyed while still linked. After Unlink the list is empty and nothing
	// is freed twice.
	for (oIGpnDetectorTraverser* t : m_apTraversers)
	{
		t->Destroy();
		oDelete(t);
	}
}

void oCEntityCpntGpnDetector::Init(oCEntity& entity)
{
	oIEntityCpnt::Init(entity);
	// Without a line-of-sight context the caster gets no tree. GetTree is therefore the test for a
	// usable caster, both in Destroy and before a ray is cast.
	if (oCLosSceneContext* los = oEntityLosSceneContext(entity))
	{
		m_oRayCaster.m_fHalfAngle = 0.f;
		m_oRayCaster.Init(los->GrabOccluderTree());
	}
}

void oCEntityCpntGpnDetector::Destroy()
{
	if (m_oRayCaster.GetTree())
		m_oRayCaster.Destroy();
	oIEntityCpnt::Destroy();
}

void oCEntityCpntGpnDetector::Link()
{
	oIEntityCpnt::Link();
	oCEntityCpntGpnDetectorSettings const& s = Settings();
	oCEntity& entity = GrabEntity();
	// A settings entry may yield no traverser and is then skipped, so indices here can differ from
	// those in the settings: if entry 1 of three yields none, entry 2 becomes traverser 1.
	for (oIGpnDetectorTraverserSettings const* ts : s.m_apTraversers)
	{
		oIGpnDetectorTraverser* t = nullptr;
		ts->SetupTraverser(entity, t, s.m_oCommon);
		if (!t)
			continue;
		t->SetDetectorCall(oTGpnFilter(this, &oCEntityCpntGpnDetector::DetectorTestGpn));
		m_apTraversers.AddCopy(t);
	}
	m_oLineOfSightListener.Init(entity, s.m_oCommon.m_oLineOfSight);
}

void oCEntityCpntGpnDetector::Unlink()
{
	for (oIGpnDetectorTraverser* t : m_apTraversers)
	{
		t->Destroy();
		oDelete(t);
	}
	m_apTraversers.Clear();
	m_oLineOfSightListener.Destroy();
	oIEntityCpnt::Unlink();
}

void oCEntityCpntGpnDetector::InternActivate()
{
	for (oIGpnDetectorTraverser* t : m_apTraversers)
		t->InitTraverser();
}

void oCEntityCpntGpnDetector::InternDeactivate()
{
	for (oIGpnDetectorTraverser* t : m_apTraversers)
		t->DisableTraverser();
}

// Appends to out and keeps what the caller already has in it. The query state lives in members
// because DetectorTestGpn is called back with nothing but a node; it is valid only until this
// method returns, so test must outlive the call.
void oCEntityCpntGpnDetector::ComputeDetecteds(oTNodes& out, oTGpnFilter* test)
{
	// Nested from a node test: the running query's list, index and test
	// would be overwritten.
	oASSERT(m_iCurrentTraverser < 0);
	if (m_iCurrentTraverser >= 0)
		return;
	m_pCurrentList = &out;
	m_pCallerTest = test;
	for (unsigned i = 0; i < m_apTraversers.GetLength(); ++i)
	{
		// Taken afresh before each traverser, so that a node is not listed twice when areas
		// overlap. If traverser 0 finds A and B, then m_aSeen is A, B while traverser 1 runs, and
		// only its other nodes pass. Nodes already in out at the call are left out the same way.
		m_aSeen.Clear();
		for (oCGlobalPositioningNode const* node : out)
			m_aSeen.AddCopy(node);
		// _Holds uses a binary search, which needs the pointers in ascending order.
		std::sort(m_aSeen.begin(), m_aSeen.end());
		m_iCurrentTraverser = int(i);
		m_apTraversers[i]->ComputeDetecteds(out);
	}
	// An index of -1 marks the detector as idle. Without this reset every later query would return
	// at the nesting check.
	m_iCurrentTraverser = -1;
	m_pCurrentList = nullptr;
	m_pCallerTest = nullptr;
	m_aSeen.Clear();
}

// Knows only the nodes listed before the running traverser began, not those it has added since.
bool oCEntityCpntGpnDetector::_Holds(oCGlobalPositioningNode const& node) const
{
	oCGlobalPositioningNode const* p = &node;
	return std::binary_search(m_aSeen.begin(), m_aSeen.end(), p);
}

// Works in the ground plane and ignores height: from (1, 5, 2) to (4, 0, 6) gives origin (1, 2)
// and ray (3, 4). UpdateAgent has to follow both assignments and precede the cast. The point
// reached is not needed.
bool oCEntityCpntGpnDetector::_IsBlocked(oCLosRayCastTraverser& caster, oCVec3 const& from, oCVec3 const& to)
{
	caster.m_v2Origin = oCVec2(from.m_fX, from.m_fZ);
	caster.m_v2Ray = oCVec2(to.m_fX - from.m_fX, to.m_fZ - from.m_fZ);
	caster.UpdateAgent();
	oCVec2 reached;
	return caster.RayCast(reached);
}

// A node must pass every test in turn. The caller's test comes last, so it sees only nodes that
// have passed all the others.
bool oCEntityCpntGpnDetector::DetectorTestGpn(oCGlobalPositioningNode const& node)
{
	// A node whose owner is not a GPN component has no entity to compare and passes this test.
	if (Settings().m_oCommon.m_bIgnoreOwnNode)
		if (oCEntityCpntGpn const* owner = oCEntityCpntGpn::FromNode(node); owner && owner->GetEntity() == GetEntity())
			return false;
	// The ray runs from the node to the detection centre of the traverser now running, which is
	// why a current index is required. With no tree, nothing counts as blocked.
	if (TestLineOfSight() && m_oRayCaster.GetTree() && m_iCurrentTraverser >= 0 &&
		_IsBlocked(m_oRayCaster, node.m_v3Position, m_apTraversers[unsigned(m_iCurrentTraverser)]->GetDetectionCenter()))
		return false;
	if (_Holds(node))
		return false;
	return !m_pCallerTest || m_pCallerTest->Call(node);
}

void oCEntityCpntGpnDetector::ComputeDetectionMatrix(oCMatrix4& out) const
{
	// With one traverser its own locator describes the detection. With none or several no single
	// locator does, so the entity's placement is used.
	if (m_apTraversers.GetLength() == 1)
		return m_apTraversers[0]->ComputeDetectorLocator(out);
	out.SetIdentity();
	out.SetOrientation(GetEntity()->GetOrientation());
	out.SetTranslation(GetEntity()->GetPosition());
}

// --- in-sight variant --------------------------------------------------------------------------

void oCEntityCpntGpnDetectorInLosSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Detector LOS (deprecated)");
	meta.SetVersion(oCVersion(1, 0));
	meta.SetIcon(oIcons::EntityCpntGpnDetectorLos);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::LineOfSight());
}
oREGISTER_CLASS(oCEntityCpntGpnDetectorInLosSettings)

oIMetaClass const* oCEntityCpntGpnDetectorInLosSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntGpnDetectorInLos>::MetaClass();
}

void oCEntityCpntGpnDetectorInLosSettings::GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const
{
	oCEntityCpntGpnDetectorSettings::GameCheck(type, report, owner);
	// Reported only in the pre-start check, so the other kinds of check do not repeat the message.
	if (type == oSGameCheck::PreStart)
		report.AddEntry(oSGameReportLevel::Error,
			oCTStrLiteral<char>("oCEntityCpntGpnDetectorInLosSettings : Deprecated Cpnt => Use normal GPN Detector instead"), 0,
			owner.GetGoOwner());
}

void oCEntityCpntGpnDetectorInLos::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGpnDetectorInLos)

void oCEntityCpntGpnDetectorInLos::Init(oCEntity& entity)
{
	oCEntityCpntGpnDetector::Init(entity);
	if (oCLosSceneContext* los = oEntityLosSceneContext(entity))
	{
		m_oTargetRayCaster.m_fHalfAngle = 0.f;
		m_oTargetRayCaster.Init(los->GrabOccluderTree());
	}
}

void oCEntityCpntGpnDetectorInLos::Destroy()
{
	if (m_oTargetRayCaster.GetTree())
		m_oTargetRayCaster.Destroy();
	oCEntityCpntGpnDetector::Destroy();
}

bool oCEntityCpntGpnDetectorInLos::DetectorTestGpn(oCGlobalPositioningNode const& node)
{
	// The base test comes first, so the second ray is cast only for nodes that are otherwise
	// accepted.
	if (!oCEntityCpntGpnDetector::DetectorTestGpn(node))
		return false;
	oCEntityCpntGpn const* owner = oCEntityCpntGpn::FromNode(node);
	if (!owner || !m_oTargetRayCaster.GetTree())
		return true;
	// Aims at the entity's position, not at a traverser's centre, and does not depend on the
	// line-of-sight setting. With that setting on, a node must be clear of occluders towards both
	// points.
	return !_IsBlocked(m_oTargetRayCaster, owner->GetGpn().m_v3Position, GetEntity()->GetPosition());
}

// --- auto-detect -------------------------------------------------------------------------------

void oCEntityCpntGpnAutoDetectSettings::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Auto Detect");
	meta.SetVersion(oCVersion(1, c_uMinor));
	meta.SetIcon(oIcons::EntityCpntGpnAutoDetect);
	oCMetaClassCategory::Set(meta, oEntityCpntSettingsMetaClassCategory::Gpn());
}
oREGISTER_CLASS(oCEntityCpntGpnAutoDetectSettings)

oCEntityCpntGpnAutoDetectSettings::oCEntityCpntGpnAutoDetectSettings()
{
	m_oOnDetect.SetOwner(*this);
	m_oWhileDetecting.SetOwner(*this);
	m_oDetector.SetOwner(*this);
	m_oDetector.SetMetaClassFilter(*oCTRegisterClass<oCEntityCpntGpnDetectorSettings>::MetaClass(), false);
}

oIMetaClass const* oCEntityCpntGpnAutoDetectSettings::GetCpntMetaClass() const
{
	return oCTRegisterClass<oCEntityCpntGpnAutoDetect>::MetaClass();
}

bool oCEntityCpntGpnAutoDetectSettings::Serialize(oISerializer& s)
{
	if (!oIEntityCpntSettings::Serialize(s) || !s.Serialize(m_oOnDetect, nullptr) || !s.Serialize(m_oWhileDetecting, nullptr))
		return false;
	unsigned const minor = s.IsSaving() ? c_uMinor : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Data from before minor 1 names no detector; the load still succeeds and the picker stays as
	// it was.
	return minor < 1 || s.Serialize(m_oDetector, nullptr);
}

void oCEntityCpntGpnAutoDetect::StaticConstructor(oCMetaClass&) {}
oREGISTER_CLASS(oCEntityCpntGpnAutoDetect)

void oCEntityCpntGpnAutoDetect::Link()
{
	oIEntityCpnt::Link();
	oCEntity& entity = GrabEntity();
	// The cast relies on the metaclass passed to GetCpnt. A null result is allowed and makes
	// StepUpdate do nothing.
	m_pDetector = static_cast<oCEntityCpntGpnDetector*>(
		Settings().m_oDetector.GetCpnt(entity, *oCTRegisterClass<oCEntityCpntGpnDetector>::MetaClass()));
	m_pOnDetect = Settings().m_oOnDetect.GetCpnt(entity);
	m_pWhileDetecting = Settings().m_oWhileDetecting.GetCpnt(entity);
}

void oCEntityCpntGpnAutoDetect::Unlink()
{
	m_pDetector = nullptr;
	m_pOnDetect = nullptr;
	m_pWhileDetecting = nullptr;
	oIEntityCpnt::Unlink();
}

// The own ids map to members of this component, so the returned pointers last as long as it does.
// Any other id goes to the base.
oTEntityValueSignal* oCEntityCpntGpnAutoDetect::GrabValueSignal(int id)
{
	switch (id)
	{
	case c_iDetectedSignalId: return &m_oDetectedValue;
	case c_iCountSignalId: return &m_oCountValue;
	case c_iPositionSignalId: return &m_oPositionValue;
	case c_iDirectionSignalId: return &m_oDirectionValue;
	default: return oIEntityCpnt::GrabValueSignal(id);
	}
}

oCVec3 oCEntityCpntGpnAutoDetect::_Forward() const { return GetEntity()->GetOrientation().ComputeAt(); }

void oCEntityCpntGpnAutoDetect::_PublishPlace(oCVec3 const& position, oCVec3 const& direction)
{
	m_oPositionValue.Call(oCEntityValueUnion(position));
	m_oDirectionValue.Call(oCEntityValueUnion(direction));
}

void oCEntityCpntGpnAutoDetect::InternActivate()
{
	// Gives followers a defined starting state before the first step, since StepUpdate sends count
	// and detection only when they change. Until something is found, the place is the entity's own
	// position and forward direction.
	m_iCount = 0;
	m_oCountValue.Call(oCEntityValueUnion(0));
	m_oDetectedValue.Call(oCEntityValueUnion(false));
	_PublishPlace(GetEntity()->GetPosition(), _Forward());
	ConnectToStepUpdate(c_iStepPriority);
}

void oCEntityCpntGpnAutoDetect::InternDeactivate()
{
	if (IsConnectedToStepUpdate())
		DisconnectToStepUpdate(c_iStepPriority);
	// No further step will see the count fall to zero, so the end of detection is carried out
	// here. The component started on detection is left running, and m_oDetectingSignal is not
	// called.
	SafeDeactivateCpnt(m_pWhileDetecting);
	m_iCount = 0;
	m_oCountValue.Call(oCEntityValueUnion(0));
	m_oDetectedValue.Call(oCEntityValueUnion(false));
}

void oCEntityCpntGpnAutoDetect::StepUpdate(oSTime const& time)
{
	if (!m_pDetector)
		return;
	// Must be empty before the query: ComputeDetecteds treats nodes already in the list as seen,
	// so last step's finds would stay in it and never be tested again.
	m_aFound.Clear();
	m_pDetector->ComputeDetecteds(m_aFound, nullptr);
	int const count = int(m_aFound.GetLength());
	oCVec3 const self = GetEntity()->GetPosition();
	if (count != 0)
	{
		m_oDetectedSignal.Call(m_aFound, time);
		// The first node in the list is the published target, so the order of traversers, and of
		// the nodes each one adds, decides which it is.
		oCVec3 const target = m_aFound[0]->m_v3Position;
		oCVec3 const offset = target - self;
		float const sq = offset.GetSquareNorm();
		// Scales the offset to unit length: (3, 0, 4) has square 25 and becomes (0.6, 0, 0.8).
		// Closer than about 0.0017 units there is no reliable direction, and a zero offset would
		// divide by zero, so the entity's forward direction is used.
		_PublishPlace(target, sq > 3e-6f ? offset * (1.f / std::sqrt(sq)) : _Forward());
	}
	else
		_PublishPlace(self, _Forward());
	int const previous = m_iCount;
	m_iCount = count;
	// Going from 0 to 2 nodes sends the count and then the start of detection; from 2 to 3 only
	// the count; from 3 to 0 the count and then the end.
	if (count != previous)
		m_oCountValue.Call(oCEntityValueUnion(count));
	if ((count != 0) != (previous != 0))
	{
		bool const detecting = count != 0;
		m_oDetectingSignal.Call(detecting);
		m_oDetectedValue.Call(oCEntityValueUnion(detecting));
		// Activated only when detection starts and never deactivated from here, whereas the other
		// component is switched both ways.
		if (detecting)
			SafeActivateCpnt(m_pOnDetect);
		SafeSetActivateCpnt(m_pWhileDetecting, detecting);
	}
}
