/*
 * Keeps debug-draw switches in two parallel vectors, where m_viIds[i] is the id of m_vFlags[i], so
 * additions and removals must touch both. Registration, loading and queries look an id up through
 * _FindFlag. A non-empty label marks a flag as registered, which lets a loaded state wait in the
 * registry until its subsystem registers the id. Static initialisation builds the global registry
 * and installs the query used by debug drawing; the start-up hook later adds the engine's
 * categories.
 */
#include "Basis/oDebugDrawFlagsMgr.h"

#include <cstdio>

#include "Reflection/oIcons.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaCollection.h"
#include "Reflection/oRegisterMember.h"

// --- oCDebugDrawFlag ------------------------------------------------------------------

void oCDebugDrawFlag::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("DebugDraw Flag"));
	oREGISTER_ATTRIBUTE(meta, oCDebugDrawFlag, m_bActive, c_uActiveAttributeId);
}
oREGISTER_CLASS(oCDebugDrawFlag)

bool oCDebugDrawFlag::Serialize(oISerializer& s)
{
	// Label and icon are not stored; RegisterFlag supplies them again in each run.
	return oISerializable::Serialize(s) && s.Serialize(m_bActive, "m_bActive");
}

// --- oCDebugDrawFlagsMgr --------------------------------------------------------------

void oCDebugDrawFlagsMgr::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Debug Draw flag manager"));
	oREGISTER_ATTRIBUTE(meta, oCDebugDrawFlagsMgr, m_vFlags, c_uFlagsAttributeId);
}
oREGISTER_CLASS(oCDebugDrawFlagsMgr)

oCDebugDrawFlag* oCDebugDrawFlagsMgr::_FindFlag(int id, unsigned& index) const
{
	// A linear search that returns the first match. On a miss index is left unwritten, so callers
	// may read it only after a non-null result.
	for (unsigned i = 0; i < m_viIds.GetLength(); ++i)
		if (m_viIds[i] == id)
		{
			index = i;
			// The const_cast lets one const lookup serve both the queries and the methods that
			// modify a flag. The pointer leads into m_vFlags, so do not keep it across a later
			// addition or removal.
			return const_cast<oCDebugDrawFlag*>(&m_vFlags[i]);
		}
	return nullptr;
}

oCDebugDrawFlag* oCDebugDrawFlagsMgr::_FindFlag(int id) const
{
	unsigned index;
	return _FindFlag(id, index);
}

oCDebugDrawFlag* oCDebugDrawFlagsMgr::RegisterFlag(int id, oCTStr<char> const& label, oCTStr<char> const& icon)
{
	oCDebugDrawFlag* flag = _FindFlag(id);
	if (!flag)
	{
		// Both vectors grow together, which gives the new id and its flag the same index.
		m_viIds.AddCopy(id);
		flag = &m_vFlags.Add();
	}
	// m_bActive is left alone here: a flag loaded as on before its subsystem registers it is still
	// on afterwards.
	flag->m_sLabel = label;
	flag->m_sIcon = icon;
	return flag;
}

void oCDebugDrawFlagsMgr::UnregisterFlag(int id)
{
	unsigned index;
	if (!_FindFlag(id, index))
		return;
	// One index serves both removals because the vectors are parallel; removing from one alone
	// would pair later ids with the wrong flags.
	m_viIds.Remove(index);
	m_vFlags.Remove(index);
}

bool oCDebugDrawFlagsMgr::IsFlagActive(int id) const
{
	oCDebugDrawFlag const* flag = _FindFlag(id);
	return flag && flag->m_bActive;
}

bool oCDebugDrawFlagsMgr::IsFlagRegistered(int id) const
{
	oCDebugDrawFlag const* flag = _FindFlag(id);
	return flag && flag->m_sLabel.IsNotEmpty();
}

void oCDebugDrawFlagsMgr::ClearAllRegisteredFlags()
{
	m_viIds.Clear();
	m_vFlags.Clear();
}

bool oCDebugDrawFlagsMgr::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	// Entries with an empty label are saved too, so the state of a category that did not register
	// in this run is not lost.
	if (s.IsSaving())
		return oSTSerialize<oCTVector<int>>::Serialize(s, m_viIds, "m_viIds") &&
			   oSTSerialize<oCTVector<oCDebugDrawFlag>>::Serialize(s, m_vFlags, "m_vFlags");
	oCTVector<int> ids;
	oCTVector<oCDebugDrawFlag> flags;
	if (!oSTSerialize<oCTVector<int>>::Serialize(s, ids, "m_viIds") || !oSTSerialize<oCTVector<oCDebugDrawFlag>>::Serialize(s, flags, "m_vFlags"))
		return false;
	// Ids and flags are matched by index alone, so with unequal lengths there is no telling which
	// state belongs to which id.
	if (ids.GetLength() != flags.GetLength())
	{
		oCTStr<char> const source = s.GetDebugDataSourceName();
		std::fprintf(stderr, "%.*s: %u debug-draw ids but %u flags, the flags are not loaded\n", int(source.GetLength()), source.GetPtr(),
			ids.GetLength(), flags.GetLength());
		return false;
	}
	_Merge(ids, flags);
	return true;
}

void oCDebugDrawFlagsMgr::_Merge(oCTVector<int> const& ids, oCTVector<oCDebugDrawFlag> const& flags)
{
	for (unsigned i = 0; i < ids.GetLength() && i < flags.GetLength(); ++i)
	{
		// With id 7 registered and off, loading ids {7, 9} with both states on turns 7 on under
		// its old label and appends 9 with no label. If an id occurs twice in the input, the
		// second finds the first's entry and its state wins.
		if (oCDebugDrawFlag* flag = _FindFlag(ids[i]))
			flag->m_bActive = flags[i].m_bActive;
		else
		{
			m_viIds.AddCopy(ids[i]);
			m_vFlags.Add().m_bActive = flags[i].m_bActive;
		}
	}
}

bool oCDebugDrawFlagsMgr::LoadFlagsFromFile(oCTStr<char> const& path, bool binary)
{
	oCDebugDrawFlagsMgr* const current = GetSingleton();
	// Construction makes the newest registry the process-wide one, so the pointer is put back at
	// once, and again after the load on either outcome. Otherwise queries could reach this local
	// object.
	oCDebugDrawFlagsMgr stored; // a scratch registry: the current one stays current
	*_GrabPointer() = current;
	if (!LoadContentFromFile(stored, path, binary))
	{
		*_GrabPointer() = current;
		return false;
	}
	*_GrabPointer() = current;
	// The merge goes into the object the method was called on, which need not be the current
	// singleton.
	_Merge(stored.m_viIds, stored.m_vFlags);
	return true;
}

void oCDebugDrawFlagsMgr::Ui_FlagModifiedNotification(oCRecSubject const& object, oCRecSubject const& member, unsigned cause)
{
	oCDebugDrawFlagsMgr* mgr = GetSingleton();
	if (mgr && !mgr->m_oModified.IsEmpty())
		mgr->m_oModified.Call(object, member, cause);
}

// The process-wide registry, made at static initialisation; debug-draw
// contexts ask it through their flag query.
static oCDebugDrawFlagsMgr g_oDebugDrawFlagsMgr;

// Both tests matter: an id loaded as on but not yet registered has an active flag, yet must not
// draw.
static bool _oIsDebugDrawFlagOn(int id)
{
	oCDebugDrawFlagsMgr const* mgr = oCDebugDrawFlagsMgr::GetSingleton();
	return mgr && mgr->IsFlagRegistered(id) && mgr->IsFlagActive(id);
}
// The comma expression performs the assignment during static initialisation and yields true; the
// bool exists only to give it a place to run.
[[maybe_unused]] static bool const s_bDebugDrawQueryInstalled = (oCDebugDrawInfo::ms_pfIsFlagActive = &_oIsDebugDrawFlagOn, true);

// --- the engine's own categories ------------------------------------------------------

void _oInitTermDebugDrawFlagsMgr(bool start)
{
	oCDebugDrawFlagsMgr* mgr = oCDebugDrawFlagsMgr::GetSingleton();
	if (!mgr)
		return;
	if (!start)
	{
		// This drops the on/off states along with the registrations, so they have to be saved
		// before this point.
		mgr->ClearAllRegisteredFlags();
		return;
	}
	using namespace oEngineDebugDrawFlags;
	mgr->RegisterFlag(c_iWorldOBox, oCTStrLiteral<char>("WorldOBox"), oCTStr<char>());
	mgr->RegisterFlag(c_iGraphic, oCTStrLiteral<char>("Graphic"), oIcons::Geometry);
	mgr->RegisterFlag(c_iLight, oCTStrLiteral<char>("Light"), oIcons::OmniLight);
	mgr->RegisterFlag(c_iSound, oCTStrLiteral<char>("Sound"), oIcons::Sound);
	mgr->RegisterFlag(c_iFx, oCTStrLiteral<char>("Fx"), oIcons::VFx);
	mgr->RegisterFlag(c_iCinematic, oCTStrLiteral<char>("Cinematic"), oIcons::Cinematic);
	mgr->RegisterFlag(c_i3dLines, oCTStrLiteral<char>("3d Lines"), oCTStrLiteral<char>("Editor/Icon/icon_line3dgo_64.png"));
	mgr->RegisterFlag(c_iEntitySpawner, oCTStrLiteral<char>("Entity Spawner"), oCTStrLiteral<char>("Editor/Icon/icon_entity_spawner_16.png"));
	mgr->RegisterFlag(c_iCamera, oCTStrLiteral<char>("Camera"), oCTStrLiteral<char>("Editor/Icon/camera-go.png"));
	mgr->RegisterFlag(c_iDummy, oCTStrLiteral<char>("Dummy"), oCTStrLiteral<char>("Editor/Icon/icon_dummy.png"));
}
static oCGlobalFunction s_oDebugDrawFlagsMgrHook(&_oInitTermDebugDrawFlagsMgr, oStartup::c_uFlagManagers, nullptr);
