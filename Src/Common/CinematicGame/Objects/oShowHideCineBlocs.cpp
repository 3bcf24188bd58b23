/*
 * Shows or hides a level object for a timeline span, and separately writes one bool member of an
 * object on entry. The show/hide holds live in one list shared by the blocks and searched by
 * object address, so overlapping blocks work from the same saved state. Entering finds or creates
 * the hold and appends the block; _Release, reached from the exit, the unload and the destructor,
 * takes the block out and settles what the object shows next. The value-set block uses no hold: it
 * resolves its target, looks the member up by id and writes it.
 */
#include "CinematicGame/Objects/oShowHideCineBlocs.h"

#include <algorithm>
#include <vector>

#include "Engine/Objects/oGameObject.h"
#include "Game/Lights/oLightGo.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Reflection/oVariant.h"

namespace
{
	// What the show/hide blocks entered on one object found there.
	struct oSShowHold
	{
		oCGameObject* m_pGo = nullptr;
		bool m_bVisibleBefore = true;
		// Meaningful only once m_uForcing has left 0: the first forcing block fills it.
		bool m_bCameraBefore = true;
		// Blocks in m_apBlocs whose m_bForcing is set; the light's flag comes back when this
		// returns to 0.
		unsigned m_uForcing = 0;
		std::vector<oCShowHideCineBloc*> m_apBlocs; // in entry order
	};

	std::vector<oSShowHold>& ShowHolds()
	{
		static std::vector<oSShowHold> s_aHolds;
		return s_aHolds;
	}

	// The result points into the vector, so adding or erasing a hold invalidates it: use it at
	// once and never store it. The key is compared, not dereferenced, so an object already gone
	// can still be looked up.
	oSShowHold* FindShowHold(oCGameObject const* go)
	{
		for (oSShowHold& hold : ShowHolds())
			if (hold.m_pGo == go)
				return &hold;
		return nullptr;
	}
} // namespace

// --- show/hide --------------------------------------------------------------------------------

void oCShowHideCineBloc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Show/hide object");
	meta.SetVersion(oCVersion(1, 4));
	meta.SetIcon(oIcons::Eye);
	oREGISTER_ATTRIBUTE(meta, oCShowHideCineBloc, m_pGo, 127740999)
	->SetLabel(oCTStrLiteral<char>("Target"));
	oREGISTER_ATTRIBUTE(meta, oCShowHideCineBloc, m_bShow, 127740299)
	->SetLabel(oCTStrLiteral<char>("Show during bloc"));
	oREGISTER_ATTRIBUTE(meta, oCShowHideCineBloc, m_bWarnIfNotFound, 127741000);
	oREGISTER_ATTRIBUTE(meta, oCShowHideCineBloc, m_bForceLightVisibility, 137350414)
	->SetHelp(oCTStrLiteral<char>("Ensures light is visible for the duration of the bloc\neven if camera said it is not visible"));
}
oREGISTER_CLASS(oCShowHideCineBloc)

oCShowHideCineBloc::oCShowHideCineBloc() : oIDurationCineBloc(1.f), m_pGo(*this, oSGoPtrContext::Default) {}

// Without this the hold would keep a dangling block pointer, which a later exit could read through
// back().
oCShowHideCineBloc::~oCShowHideCineBloc() { _Release(false); }

bool oCShowHideCineBloc::Serialize(oISerializer& s)
{
	if (!oIDurationCineBloc::Serialize(s) || !m_pGo.Serialize(s, nullptr))
		return false;
	// A field the stored minor lacks is not read and keeps its current value: minor 1 reads only
	// the warning flag, minor 3 the warning and the light flag, minor 4 all three.
	unsigned const minor = s.IsSaving() ? 4u : s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	if (minor >= 4 && !s.Serialize(m_bShow, nullptr))
		return false;
	if (minor >= 1 && !s.Serialize(m_bWarnIfNotFound, nullptr))
		return false;
	return minor < 2 || s.Serialize(m_bForceLightVisibility, nullptr);
}

void oCShowHideCineBloc::BuildShortName(oCTString<char>& out) const { out += m_pGo.GetTargetName(); }

void oCShowHideCineBloc::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	m_pGo.GameCheck(0, report, atom, 0);
	oWarnIfGoPtrNotFound(report, m_pGo, oCTStrLiteral<char>("Unknown Go in show/hide"), 0, atom);
}

void oCShowHideCineBloc::LoadData()
{
	oIDurationCineBloc::LoadData();
	m_pGo._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCShowHideCineBloc::OnPostGameRegister() { m_pGo.SceneChanged(); }

void oCShowHideCineBloc::UnloadData()
{
	// A block still entered gives the object back first.
	if (IsEntered())
		Exiting(oSTime());
	// Only after the exit above: _Release restores the object only while m_pGo still returns it.
	m_pGo.Unresolve();
	oIDurationCineBloc::UnloadData();
}

void oCShowHideCineBloc::Entering(oSTime const& time)
{
	oIDurationCineBloc::Entering(time);
	oCGameObject* const go = m_pGo.Get();
	// A block already holding an object is not added twice, which would also count its forcing
	// twice.
	if (!go || m_pHeld)
		return;
	oSShowHold* hold = FindShowHold(go);
	if (!hold)
	{
		ShowHolds().push_back(oSShowHold());
		hold = &ShowHolds().back();
		hold->m_pGo = go;
		// Read before the SetVisible below, and only for a new hold: a later block would save what
		// an earlier one had set.
		hold->m_bVisibleBefore = go->IsVisible();
	}
	hold->m_apBlocs.push_back(this);
	m_pHeld = go;
	if (m_bForceLightVisibility)
		if (oCBaseLightGo* const light = dynamic_cast<oCBaseLightGo*>(go))
		{
			// The flag is saved before it is switched on, and only on the step from 0 to 1; a
			// second forcing block would read the true set by the first.
			if (hold->m_uForcing++ == 0)
				hold->m_bCameraBefore = light->IsCameraEnabled();
			m_bForcing = true;
			light->SetCameraEnabled(true);
		}
	go->SetVisible(m_bShow);
}

void oCShowHideCineBloc::Update(oSTime const& time)
{
	// m_bForcing is set only after the dynamic_cast in Entering succeeded, which is what makes the
	// static_cast valid. The pointer comparison comes first so that an object that has left is not
	// touched.
	if (m_bForcing && m_pHeld && m_pGo.Get() == m_pHeld)
		static_cast<oCBaseLightGo*>(m_pHeld)->SetCameraEnabled(true);
}

void oCShowHideCineBloc::Exiting(oSTime const& time)
{
	_Release(true);
	oIDurationCineBloc::Exiting(time);
}

void oCShowHideCineBloc::_Release(bool restore)
{
	// Also the path of a block that never got an object: Entering makes no hold for null, so a
	// null m_pHeld finds none. A second release therefore does nothing.
	oSShowHold* const hold = FindShowHold(m_pHeld);
	if (!hold)
	{
		m_pHeld = nullptr;
		m_bForcing = false;
		return;
	}
	// std::remove keeps the order of the rest, so back() stays the latest entered block still
	// running.
	hold->m_apBlocs.erase(std::remove(hold->m_apBlocs.begin(), hold->m_apBlocs.end(), this), hold->m_apBlocs.end());
	// Only an object the pointer still holds: one that left may be freed.
	oCGameObject* const go = restore && m_pGo.Get() == m_pHeld ? m_pHeld : nullptr;
	// The decrement stands before the test of go, so the count drops even when nothing is
	// restored. With two forcing blocks the first exit goes from 2 to 1 and leaves the light
	// alone; the second reaches 0 and restores it.
	if (m_bForcing && --hold->m_uForcing == 0 && go)
		static_cast<oCBaseLightGo*>(go)->SetCameraEnabled(hold->m_bCameraBefore);
	// Example: on a visible object A hides, then B shows. If B exits first, A is back() and the
	// object hides again; when A exits the list is empty and the saved true returns. If A exits
	// first, B still decides and the object stays shown.
	if (go)
		go->SetVisible(hold->m_apBlocs.empty() ? hold->m_bVisibleBefore : hold->m_apBlocs.back()->m_bShow);
	// The offset from data() is the hold's index. The erase shifts later holds down, so hold must
	// not be used after it.
	if (hold->m_apBlocs.empty())
		ShowHolds().erase(ShowHolds().begin() + (hold - ShowHolds().data()));
	m_pHeld = nullptr;
	m_bForcing = false;
}

unsigned oCShowHideCineBloc::_GetHoldCount(oCGameObject const& go)
{
	oSShowHold const* const hold = FindShowHold(&go);
	return hold ? unsigned(hold->m_apBlocs.size()) : 0u;
}

// --- value set --------------------------------------------------------------------------------

void oCCineBlocObjectValueSet::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Object value set cinematic bloc");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCCineBlocObjectValueSet, m_pTargetGoPtr, 41420311)
	->SetLabel(oCTStrLiteral<char>("Target"));
	oREGISTER_ATTRIBUTE(meta, oCCineBlocObjectValueSet, m_bBoolValue, 41425478)
	->SetLabel(oCTStrLiteral<char>("Value to set"));
	oREGISTER_ATTRIBUTE(meta, oCCineBlocObjectValueSet, m_uMetaMemberId, 41425544)
	->SetLabel(oCTStrLiteral<char>("Member Id"));
}
oREGISTER_CLASS(oCCineBlocObjectValueSet)

oCCineBlocObjectValueSet::oCCineBlocObjectValueSet() : m_pTargetGoPtr(*this, oSGoPtrContext::Default) {}

bool oCCineBlocObjectValueSet::Serialize(oISerializer& s)
{
	return oICineBloc::Serialize(s) && m_pTargetGoPtr.Serialize(s, nullptr) && s.Serialize(m_bBoolValue, nullptr) &&
		   s.Serialize(m_uMetaMemberId, nullptr);
}

void oCCineBlocObjectValueSet::BuildShortName(oCTString<char>& out) const { out += m_pTargetGoPtr.GetTargetName(); }

void oCCineBlocObjectValueSet::LoadData()
{
	oICineBloc::LoadData();
	m_pTarget = m_pTargetGoPtr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
}

void oCCineBlocObjectValueSet::UnloadData()
{
	m_pTargetGoPtr.Unresolve();
	m_pTarget = nullptr;
	oICineBloc::UnloadData();
}

void oCCineBlocObjectValueSet::Entering(oSTime const& time)
{
	oICineBloc::Entering(time);
	// Resolved again, since the object may have come or gone since the load; m_pTarget is
	// overwritten even with null.
	m_pTarget = m_pTargetGoPtr._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration);
	if (!m_pTarget)
		return;
	oIMetaClass const* const meta = m_pTarget->GetMetaClass();
	oIMetaField const* const field = meta ? meta->FindField(m_uMetaMemberId, false) : nullptr;
	// A stored id may name any member: only a bool is written, never a bool
	// read as another type's bytes.
	oIMetaType const* const boolType = oSTMetaTypeOf<bool>::Get();
	// Types are compared by descriptor address. An unknown id gives a null field and ends here
	// too.
	if (!field || !boolType || field->GetType() != boolType)
		return;
	// The previous value is not saved and the class has no exit of its own, so the member keeps
	// this value after the block.
	field->SetValue(m_pTarget, oCVariant(&m_bBoolValue, *boolType, false), oIMetaField::c_uWholeField, 0);
}
