#include "Cinematic/oCinematic.h"

#include <algorithm>
#include <cmath>

#include "Cinematic/oCineBloc.h"
#include "Kernel/Runtime/oConsole.h"
#include "Kernel/Runtime/oGlobalFunction.h"
#include "Kernel/Runtime/oStartupOrder.h"

// The folder's start-up hook: nothing to build at start or stop.
static oCGlobalFunction s_oCineBuildInfosHook(&oNullGlobalFunction, oStartup::c_uServices, "");

// --- context ------------------------------------------------------------------------------------

void oCCinematicContext::_Add(void* user, oIMetaClass const& cls)
{
	for (oSUser const& u : m_aUsers)
		if (u.m_pUser == user)
			return;
	m_aUsers.AddCopy(oSUser{user, &cls});
}

void oCCinematicContext::_Remove(void* user)
{
	for (unsigned i = 0; i < m_aUsers.GetLength(); ++i)
		if (m_aUsers[i].m_pUser == user)
		{
			m_aUsers.Remove(i);
			return;
		}
}

void* oCCinematicContext::_FindFirst(oIMetaClass const& cls) const
{
	for (oSUser const& u : m_aUsers)
		if (u.m_pClass == &cls || u.m_pClass->IsKindOf(cls))
			return u.m_pUser;
	return nullptr;
}

// --- cinematic ----------------------------------------------------------------------------------

void oCCinematic::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 2));
	meta.SetLabel(oCTStrLiteral<char>("Cinematic"));
}
oREGISTER_CLASS(oCCinematic)

oCCinematic::oCCinematic() : m_oPlayer(*this) {}

oCCinematic::~oCCinematic()
{
	if (m_oPlayer.IsPlaying())
		m_oPlayer.Stop();
	UnloadBlocsData();
	_DestroyBlocs();
	m_oContext.ClearUsers();
}

void oCCinematic::_DestroyBlocs()
{
	for (oICineBloc* bloc : m_apBlocs)
		if (bloc)
		{
			// A block that undoes global state on exit must get the chance.
			if (bloc->IsEntered())
				bloc->_Exiting(oSTime());
			bloc->_SetCinematic(nullptr); // its destructor must not come back here
			oISerializable::DestroyObject(bloc);
		}
	m_apBlocs.Clear();
}

void oCCinematic::SortBlocsByLine()
{
	std::stable_sort(m_apBlocs.begin(), m_apBlocs.end(), [](oICineBloc const* a, oICineBloc const* b) {
		if (a->GetLine() != b->GetLine())
			return a->GetLine() < b->GetLine();
		return a->GetStartTime() < b->GetStartTime();
	});
}

void oCCinematic::MoveBlocUp(oICineBloc& bloc)
{
	if (bloc.GetLine() == 0)
		return;
	bloc.SetLine(bloc.GetLine() - 1);
	SortBlocsByLine();
}

void oCCinematic::MoveBlocDown(oICineBloc& bloc)
{
	bloc.SetLine(bloc.GetLine() + 1);
	SortBlocsByLine();
}

unsigned oCCinematic::GetMaxBlocLine() const
{
	unsigned line = 0;
	for (oICineBloc const* bloc : m_apBlocs)
		line = std::max(line, bloc->GetLine());
	return line;
}

void oCCinematic::GetAllBlocClasses(oCTVector<oIMetaClass const*>& out)
{
	oCTRegisterClass<oICineBloc>::MetaClass()->ComputeInheritedClasses(out, true);
}

void oCCinematic::OffsetBlocs3dPositions(oCVec3 const& offset)
{
	for (oICineBloc* bloc : m_apBlocs)
		bloc->OffsetBloc3dPosition(offset);
}

bool oCCinematic::Serialize(oISerializer& s)
{
	if (!oISerializable::Serialize(s))
		return false;
	bool const saving = s.IsSaving();
	unsigned const minor = saving ? 2u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (saving)
		SortBlocsByLine();
	else
		_DestroyBlocs();
	// Each element is checked as a block by the reader; a refused read is
	// undone by the reader, which clears what it took back.
	oCTVector<oICineBloc*> walked;
	if (saving)
		walked.CopyFrom(m_apBlocs.GetData(), m_apBlocs.GetLength());
	if (!oSerializeOwnedPtrVector(s, m_apBlocs, "m_apBlocs"))
		return false;
	// Only the walk of an aborted read clears places while saving: it then
	// destroys those blocks, maybe after this cinematic, so they let go of it.
	for (unsigned i = 0; i < walked.GetLength() && i < m_apBlocs.GetLength(); ++i)
		if (walked[i] && !m_apBlocs[i])
			walked[i]->_SetCinematic(nullptr);
	// A refused read can leave empty places; a cinematic plays no gap.
	for (unsigned i = m_apBlocs.GetLength(); i > 0; --i)
		if (!m_apBlocs[i - 1])
			m_apBlocs.Remove(i - 1);
	if (!saving)
		for (oICineBloc* bloc : m_apBlocs)
			if (bloc)
				bloc->_SetCinematic(this);
	if ((saving || minor >= 1) && !s.Serialize(m_fDuration, nullptr))
		return false;
	// A playhead clamped to a duration that is not a number is one too.
	if (!saving && std::isnan(m_fDuration))
	{
		oReportError("Cinematic", "'%s': a cinematic's duration is not a number", s.GetDebugDataSourceName().GetPtr());
		m_fDuration = 5.f;
		return false;
	}
	if ((saving || minor >= 2) && !s.Serialize(m_bLoop, nullptr))
		return false;
	return true;
}

void oCCinematic::AddBloc(oICineBloc& bloc)
{
	bloc._SetCinematic(this);
	m_apBlocs.AddCopy(&bloc);
	if (m_bDataLoaded)
	{
		bloc._LoadData();
		SortBlocsByLine();
	}
}

bool oCCinematic::RemoveBloc(oICineBloc& bloc)
{
	for (unsigned i = 0; i < m_apBlocs.GetLength(); ++i)
		if (m_apBlocs[i] == &bloc)
		{
			if (bloc.IsEntered())
				bloc._Exiting(oSTime());
			if (bloc.IsDataLoaded())
				bloc._UnloadData();
			m_apBlocs.Remove(i);
			bloc._SetCinematic(nullptr);
			return true;
		}
	return false;
}

bool oCCinematic::CopyFrom(oCCinematic const& other)
{
	if (&other == this)
		return true;
	_DestroyBlocs();
	m_fDuration = other.m_fDuration;
	m_bLoop = other.m_bLoop;
	for (oICineBloc const* bloc : other.m_apBlocs)
	{
		if (!bloc)
			continue; // what a refused read left
		oISerializable* copy = nullptr;
		oICineBloc* clone = oISerializable::CloneObject(*bloc, copy) ? dynamic_cast<oICineBloc*>(copy) : nullptr;
		if (!clone)
		{
			oISerializable::DestroyObject(copy);
			_DestroyBlocs();
			return false;
		}
		clone->_SetCinematic(this);
		m_apBlocs.AddCopy(clone);
	}
	return true;
}

void oCCinematic::LoadBlocsData()
{
	if (m_bDataLoaded)
		return;
	m_bDataLoaded = true;
	for (oICineBloc* bloc : m_apBlocs)
		bloc->_LoadData();
}

void oCCinematic::UnloadBlocsData()
{
	if (!m_bDataLoaded)
		return;
	m_bDataLoaded = false;
	for (oICineBloc* bloc : m_apBlocs)
	{
		// A block still running when its data goes is left first.
		if (bloc->IsEntered())
			bloc->_Exiting(oSTime());
		bloc->_UnloadData();
	}
}

void oCCinematic::OnPostGameRegister()
{
	for (oICineBloc* bloc : m_apBlocs)
		bloc->_OnPostGameRegister();
}

oICineBloc* oCCinematic::FindBlocByName(oCTStr<char> const& name) const
{
	for (oICineBloc* bloc : m_apBlocs)
		if (bloc->GetBlocName().Equals(name))
			return bloc;
	return nullptr;
}

unsigned oCCinematic::CountBlocsOfType(unsigned classId) const
{
	unsigned n = 0;
	for (oICineBloc const* bloc : m_apBlocs)
		n += bloc->GetClassId() == classId ? 1u : 0u;
	return n;
}

void oCCinematic::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	for (oICineBloc const* bloc : m_apBlocs)
		bloc->GameCheck(type, report, atom);
}
