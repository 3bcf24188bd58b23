// Game checks of game-object pointers and of the objects that hold them.
#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Engine/Pointers/oGoPtr.h"
#include "Engine/Pointers/oGoPtrList.h"
#include "Reflection/oMetaClass.h"

namespace
{
	// "<label>: Pointer (<target type label>): <target name>"
	oCTString<char> _PointerText(oCTStr<char> const& label, oIGoPtr const& ptr)
	{
		oCTString<char> text(label);
		text += ": Pointer (";
		if (oIMetaType const* type = ptr.GetTargetType())
			text += type->GetLabel();
		text += "): ";
		text += ptr.GetTargetName();
		return text;
	}
} // namespace

void oIGoPtr::GameCheck(int type, oCGameReport& report, oIGameAtom const* atom, unsigned long data) const
{
	// Scene-context names search every level: discouraged.
	if (type != oSGameCheck::PreStart || !IsContextScene())
		return;
	oCTString<char> text = _PointerText("", *this);
	text += " is defined in the Scene context";
	report.AddEntry(oSGameReportLevel::Warn, text, data, atom);
}

namespace
{
	oCTVector<oIGoPtrUiExtender*>& _Extenders()
	{
		// Built on the first call, so extenders that are globals of other files can register
		// during start-up in any order, and the list is destroyed after them.
		static oCTVector<oIGoPtrUiExtender*> s_apExtenders;
		return s_apExtenders;
	}
} // namespace

oIGoPtrUiExtender::oIGoPtrUiExtender() { _Extenders().AddCopy(this); }

oIGoPtrUiExtender::~oIGoPtrUiExtender()
{
	oCTVector<oIGoPtrUiExtender*>& extenders = _Extenders();
	unsigned index = 0;
	if (extenders.Find(this, &index))
		extenders.Remove(index);
}

oCTVector<oIGoPtrUiExtender*> const& oIGoPtrUiExtender::GetExtenders() { return _Extenders(); }

// Compares context and name separately: "level:Lamp" asks each extender for "level" and looks for
// "Lamp". The first match wins, in order of construction. cls is written only on a match and may
// then be null, which GetTargetBestMetaClass tests for.
bool oGoPtrIsGlobal(oIGoPtr const& ptr, oIMetaClass const** cls)
{
	if (_Extenders().IsEmpty() || ptr.IsEmpty())
		return false;
	oCTString<char> context;
	ptr.GetContextName(context);
	oCTStr<char> const name = ptr.GetGoNameOnly();
	oCTVector<oSGoPtrGlobalGo> entries;
	// GetGlobalGoList must not create or destroy extenders, since that would change the vector
	// being walked here.
	for (oIGoPtrUiExtender const* extender : _Extenders())
	{
		entries.Clear();
		extender->GetGlobalGoList(context, entries);
		for (oSGoPtrGlobalGo const& entry : entries)
			if (entry.m_sName == name)
			{
				if (cls)
					*cls = entry.m_pClass;
				return true;
			}
	}
	return false;
}

bool oGoPtrIsValid(oIGoPtr const& ptr)
{
	if (ptr.IsEmpty())
		return true;
	oCTString<char> context;
	ptr.GetContextName(context);
	// Decides when a miss would prove nothing: "Town:Door" passes while Town is not loaded, and
	// "scene:Door" passes without a look-up. A bare "Door" matches no loaded context, but with the
	// default context "level" it goes on to the real look-up.
	if (!(context == oIGoPtrOwner::ContextLevel) && (ptr.IsContextScene() || !ptr.IsContextLoaded()))
		return true;
	return ptr.TestResolve() != nullptr || oGoPtrIsGlobal(ptr, nullptr);
}

bool oGoPtrUsingSceneInsteadOfLevel(oIGoPtr const& ptr)
{
	oIGoPtrOwner const* owner = ptr.GetOwner();
	// Asks the owner directly, with "scene:" stripped and "level" in its place, so the object
	// found is not tested against the target type.
	return owner && ptr.IsNotEmpty() && ptr.IsContextScene() && owner->ResolveGo(ptr.GetGoNameOnly(), oIGoPtrOwner::ContextLevel);
}

void oWarnIfGoPtrNotFound(oCGameReport& report, oIGoPtr const& ptr, oCTStr<char> const& label, unsigned long data, oIGameAtom const* atom)
{
	oCTString<char> text = _PointerText(label, ptr);
	// Names starting with "scene:" pass oGoPtrIsValid and so can reach the second branch; a valid
	// pointer in another context adds no entry.
	if (!oGoPtrIsValid(ptr))
	{
		text += " not found";
		report.AddEntry(oSGameReportLevel::Warn, text, data, atom);
	}
	else if (oGoPtrUsingSceneInsteadOfLevel(ptr))
	{
		text += " is using scene instead of level";
		report.AddEntry(oSGameReportLevel::Info, text, data, atom);
	}
}

void oWarnIfGoPtrEmptyOrNotFound(oCGameReport& report, oIGoPtr const& ptr, oCTStr<char> const& label, unsigned long data, oIGameAtom const* atom)
{
	if (!ptr.IsEmpty())
		return oWarnIfGoPtrNotFound(report, ptr, label, data, atom);
	oCTString<char> text = _PointerText(label, ptr);
	text += " is empty";
	report.AddEntry(oSGameReportLevel::Warn, text, data, atom);
}

void oCGoPtrList::GameCheck(int type, oCGameReport& report, oCTStr<char> const& label, oIGameAtom const* atom) const
{
	if (type != oSGameCheck::PreStart)
		return;
	for (oCTGoPtr<oCGameObject> const& pointer : m_aPointers)
		oWarnIfGoPtrEmptyOrNotFound(report, pointer, label, 0, atom);
}

void oCGameObject::GameCheck(oSGameCheck::EType type, oCGameReport& report) const
{
	// Components get every check type; the conditions below limit only the object's own checks.
	for (oCGoComponent* component : m_apComponents)
		component->GameCheck(type, report);
	if (type == oSGameCheck::PreStart)
	{
		m_pSyncParent.GameCheck(type, report, this, 0);
		// An empty parent is reported only while synchronization is on. A "scene:" parent can then
		// yield two entries: the warning of the call above and the hint that the level holds the
		// name too.
		if (m_bSyncEnabled)
			oWarnIfGoPtrEmptyOrNotFound(report, m_pSyncParent, "Invalid synchronization parent", 0, this);
	}
	else if (type == oSGameCheck::SaveGame && UiIsRegisteredForSave() && GetGoStateType() == oGetVoidMetaClass())
	{
		oCTString<char> text("Object ");
		text += m_sName;
		text += " added for save, but has no save class";
		report.AddEntry(oSGameReportLevel::Warn, text, 0, this);
	}
}
