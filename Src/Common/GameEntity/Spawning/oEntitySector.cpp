/*
 * Carries a sector's enabled flag to the spawners in its list and keeps the scene's entity context
 * informed. Registration looks the context up and keeps it in m_pContext; without one the sector
 * still notifies its spawners, but nothing is recounted. A flag change and the context's
 * sectorization switch both end in _Notify, which walks the list. The cinematic block works from
 * the other end, asking the context of its own scene to switch sectorization for everybody.
 */
#include "GameEntity/Spawning/oEntitySector.h"

#include "Engine/Scene/oGameScene.h"
#include "GameEntity/oEntityDefinitions.h"
#include "GameEntity/oEntitySceneContext.h"
#include "GameEntity/oEntitySpawnerGo.h"
#include "Kernel/Runtime/oConsole.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	typedef oCTNodeList<oCEntitySpawnerGo, 0u> oTSpawnerList;
} // namespace

// --- sector ----------------------------------------------------------------------------------------

void oCEntitySectorGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Entity Sector");
	meta.SetIcon(oIcons::EntitySector);
	oSGameObjectClass::SetMetaClassCategory(meta, oGetGameEntityCategory());
	oREGISTER_METHOD(meta, oCEntitySectorGo, Sc_IsEnabled, c_iIsEnabledMethodId);
	oREGISTER_METHOD(meta, oCEntitySectorGo, Sc_IsDisabled, c_iIsDisabledMethodId);
	oREGISTER_METHOD(meta, oCEntitySectorGo, Sc_SetEnabled, c_iSetEnabledMethodId);
	oREGISTER_METHOD(meta, oCEntitySectorGo, Sc_SetDisabled, c_iSetDisabledMethodId);
}
oREGISTER_CLASS(oCEntitySectorGo)

oCEntitySectorGo::oCEntitySectorGo() = default;

oCEntitySectorGo::~oCEntitySectorGo()
{
	// The list links through nodes inside the spawners, which outlive the sector here, so they are
	// unlinked before the list goes.
	if (unsigned const left = m_oSpawners.GetLength())
	{
		oCTString<char> text;
		FormatSpawnersLeft(left, text);
		oReportError("Entity", "%.*s", int(text.GetLength()), text.GetPtr());
		m_oSpawners.RemoveAll();
	}
	// Still set only when the sector dies without OnGameUnregister, which clears it.
	if (m_pContext)
		m_pContext->_UnregisterSector(*this);
}

void oCEntitySectorGo::FormatSpawnersLeft(unsigned count, oCTString<char>& out)
{
	out += oCTFormat<char>(oCTStrLiteral<char>("{} spawners left in sector when destroying."), count);
}

bool oCEntitySectorGo::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && oSTSerialize<oCExtentUnion>::Serialize(s, m_oExtent, "m_oExtent");
}

void oCEntitySectorGo::OnGameRegister()
{
	oCPosRotGo::OnGameRegister();
	m_pContext = GetScene() ? oGetEntityContext(*GetScene()) : nullptr;
	if (!m_pContext)
		return;
	m_pContext->_RegisterSector(*this);
	m_pContext->RecomputeActiveSectorsCount();
}

void oCEntitySectorGo::OnGameUnregister()
{
	if (oCEntitySceneContext* context = m_pContext)
	{
		// Leave first, then recount, so that the recount comes after this sector has gone.
		context->_UnregisterSector(*this);
		context->RecomputeActiveSectorsCount();
		m_pContext = nullptr;
	}
	oCPosRotGo::OnGameUnregister();
}

void oCEntitySectorGo::GetWorldOBox(oCOBox3& box) const
{
	m_oExtent.ComputeBounding(box.m_b3Box);
	oCVec3 const& lo = box.m_b3Box.m_v3Min;
	oCVec3 const& hi = box.m_b3Box.m_v3Max;
	// Written as a negated "less than" so that a NaN bound fails too. One flat axis is enough: x
	// from 2 to 2 gives the unit box on all three axes.
	if (!(lo.m_fX < hi.m_fX && lo.m_fY < hi.m_fY && lo.m_fZ < hi.m_fZ))
	{
		box.m_b3Box.m_v3Min = oCVec3(-0.5f, -0.5f, -0.5f);
		box.m_b3Box.m_v3Max = oCVec3(0.5f, 0.5f, 0.5f);
	}
	bool const started = IsGameStarted();
	box.m_m4Transform.SetOrientation(started ? GetRot() : GetInitialRot());
	box.m_m4Transform.SetTranslation(started ? GetPos() : GetInitialPos());
}

void oCEntitySectorGo::SetEnabled(bool enabled)
{
	if (enabled == m_bEnabled)
		return;
	// Stored before the test below, so that the flag is there for
	// ContextSectorizationEnablingChanged to apply when sectorization comes back.
	m_bEnabled = enabled;
	// While sectorization is off every spawner already counts as enabled.
	if (!enabled && m_pContext && !m_pContext->IsSectorizationOn())
		return;
	_Notify(enabled);
	if (m_pContext)
		m_pContext->RecomputeActiveSectorsCount();
}

void oCEntitySectorGo::ContextSectorizationEnablingChanged(bool sectorizationOn) { _Notify(!sectorizationOn || m_bEnabled); }

void oCEntitySectorGo::_Notify(bool enabled)
{
	// The next link is read after the call, so a spawner must not leave the list from within
	// _OnEntitySectorEnable.
	for (oCEntitySpawnerGo* spawner = m_oSpawners.GetFirst(); spawner; spawner = oTSpawnerList::GetNext(spawner))
		spawner->_OnEntitySectorEnable(this, enabled);
}

void oCEntitySectorGo::_AddSpawner(oCEntitySpawnerGo& spawner)
{
	// A spawner still in another sector's list is left there: it has to be removed from that one
	// first.
	if (!spawner.oCTNodeListNode<oCEntitySpawnerGo, 0u>::IsInList())
		m_oSpawners.InsertFirst(&spawner);
}

void oCEntitySectorGo::_RemoveSpawner(oCEntitySpawnerGo& spawner)
{
	// Comparing the list makes this a no-op for a spawner of another sector or of none.
	if (spawner.oCTNodeListNode<oCEntitySpawnerGo, 0u>::GetList() == &m_oSpawners)
		m_oSpawners.Remove(&spawner);
}

// --- disable-sectorization block ----------------------------------------------------------------

void oCDisableEntitySectorizationCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Disable sectorization");
	meta.SetIcon(oIcons::Cinematic);
}
oREGISTER_CLASS(oCDisableEntitySectorizationCineBloc)

void oCDisableEntitySectorizationCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	_Disable(true);
}

void oCDisableEntitySectorizationCineBloc::Exiting(oSTime const& time)
{
	oIDurationCineBloc::Exiting(time);
	_Disable(false);
}

void oCDisableEntitySectorizationCineBloc::_Disable(bool disable) const
{
	if (oIGameScene* scene = GetCinematicScene())
		if (oCEntitySceneContext* context = oGetEntityContext(*scene))
			context->DisableSectorizationFromCineBloc(disable);
}
