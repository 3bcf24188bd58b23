/*
 * Reads a value from another game object through a pointer and the id of a reflected member. The
 * pointer's resolution and the member id can come in either order: the member is looked up once
 * both are there. The member found is a cache that holds for one target class and one id, so
 * unresolving, terminating or setting an id drops it. Reads pass through CanRead, which checks the
 * binding, the arguments and the value type anew on each call.
 */
#include "Engine/Pointers/oGoReader.h"

#include "Basis/oGameReport.h"
#include "Engine/Objects/oGameObject.h"
#include "Kernel/Strings/oFormat.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaMember.h"
#include "Reflection/oVariant.h"
#include "Serialization/oReflectionSerialization.h"
#include "Serialization/oSerializer.h"

void oCGoReader::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Reader");
	meta.SetIcon(oIcons::Text);
}
oREGISTER_CLASS(oCGoReader)

oCGoReader::oCGoReader()
	: m_pTarget(*this, static_cast<oCGameObject*>(nullptr), oSGoPtrContext::Default)
{
}

oCGoReader::~oCGoReader()
{
	// The pointer's last notice must not reach a half-destroyed owner.
	m_pTarget._Terminate();
}

void oCGoReader::Initialize(oIGoPtrOwner& owner, oIMetaType const* expectedType)
{
	SetActualOwner(&owner);
	m_pExpectedType = expectedType;
	m_pTarget._Rebuild(this, *oCTRegisterClass<oCGameObject>::MetaClass());
}

void oCGoReader::Terminate()
{
	// Undoes Initialize in reverse: the pointer is released while the owner is still recorded. The
	// member id and the expected type stay set.
	m_pTarget._Terminate();
	m_pMember = nullptr;
	SetActualOwner(nullptr);
}

void oCGoReader::Resolve()
{
	// Id 0 means that no member is chosen, so a bound pointer alone triggers no lookup.
	if (m_pTarget._TryToResolve(oSGoPtrResolvingChangeReason::OwnerRegistration) && m_uMemberId != 0)
		_FindMember();
}

void oCGoReader::Unresolve()
{
	m_pTarget.Unresolve();
	m_pMember = nullptr;
}

void oCGoReader::SceneChanged()
{
	if (m_pTarget.SceneChanged() && m_uMemberId != 0)
		_FindMember();
}

void oCGoReader::SetMemberId(unsigned id)
{
	m_uMemberId = id;
	// Dropped even when the id is the same. With an unbound pointer the lookup waits for Resolve
	// or SceneChanged.
	m_pMember = nullptr;
	if (m_pTarget.IsResolved() && id != 0)
		_FindMember();
}

void oCGoReader::_FindMember()
{
	m_pMember = FindMember(m_pTarget, m_uMemberId);
}

void oCGoReader::GoPtrUnresolving(oSGoPtrResolvingChangeReason::EType reason, oIGoPtr const&)
{
	// Only a new target name is handled here; for other reasons the cached member stays, and
	// Unresolve clears it itself.
	if (reason != oSGoPtrResolvingChangeReason::NewTargetName || !m_pMember || m_uMemberId == 0)
		return;
	oIMetaClass const* declaring = m_pMember->GetClass();
	// The question is asked of oCGameObject, not of the declaring class: a member declared in a
	// class derived from oCGameObject fails it and is dropped.
	if (!declaring || !oCTRegisterClass<oCGameObject>::MetaClass()->IsKindOf(*declaring))
		m_pMember = nullptr;
}

oIMetaMember const* oCGoReader::FindMember(oCTGoPtr<oCGameObject> const& pointer, unsigned id)
{
	oIMetaClass const* meta = pointer.GetTargetBestMetaClass();
	if (!meta || id == 0)
		return nullptr;
	// Methods are searched first, so a method hides a field with the same id.
	if (oIMetaMember const* method = meta->FindMethod(id, true))
		return method;
	return meta->FindField(id, true);
}

bool oCGoReader::CanRead() const
{
	if (!m_pTarget.IsResolved() || !m_pMember)
		return false;
	oIMetaType const* type = nullptr;
	// A method is judged by its return type, a field by its own. Types are compared by address, so
	// a type merely derived from the expected one is refused, and a null type is refused even when
	// no type is expected.
	if (m_pMember->GetItemType() == oSMetaItemType::Method)
	{
		oIMetaMethod const& method = static_cast<oIMetaMethod const&>(*m_pMember);
		if (method.GetArgumentsCount() != 0)
			return false;
		type = method.GetReturnValue().GetType();
	}
	else
		type = m_pMember->GetType();
	// Member ids come from data: a value of another type is never handed on
	// as the expected one.
	return type && (!m_pExpectedType || type == m_pExpectedType);
}

bool oCGoReader::TryRead(oCVariant& out) const
{
	return Read(out);
}

bool oCGoReader::Read(oCVariant& out) const
{
	if (!CanRead())
		return false;
	oCGameObject* object = m_pTarget.Get();
	// The method writes straight into out, and its own success is the result.
	if (m_pMember->GetItemType() == oSMetaItemType::Method)
		return static_cast<oIMetaMethod const&>(*m_pMember).Invoke(object, oCTBuffer<oCVariant const>(), &out);
	// The field's value passes through two local variants and is moved into out only after both
	// the read and the copy succeed, so a failed field read leaves out as it was.
	oCVariant value;
	if (!static_cast<oIMetaField const&>(*m_pMember)._GetValue(object, value, oIMetaField::c_uWholeField, 0) || value.IsEmpty())
		return false;
	oCVariant copy;
	if (!copy.ConstructCopy(value))
		return false;
	out = static_cast<oCVariant&&>(copy);
	return true;
}

void oCGoReader::BuildLabel(oCTString<char>& out) const
{
	// Appends to out without clearing it. An unbound pointer is only tested, not bound. With a
	// target named "Door" that cannot be found and no member, the text added is "<not found>Door."
	oCGameObject* resolved = m_pTarget.IsResolved() ? m_pTarget.Get() : m_pTarget.TestResolve();
	if (!resolved)
		out += "<not found>";
	if (m_pTarget.IsContextLevel())
		out += m_pTarget.GetGoNameOnly();
	else
		out += m_pTarget.GetTargetName();
	out += ".";
	if (!m_pMember)
		return;
	if (m_pMember->GetItemType() == oSMetaItemType::Method)
		out += static_cast<oIMetaMethod const&>(*m_pMember).GetCleanName();
	else
		out += oIMetaItem::GetCleanName(m_pMember->GetName());
}

void oCGoReader::GameCheck(oSGameCheck::EType type, oCGameReport& report, oIGameAtom const* atom, oCTStr<char> const& label) const
{
	m_pTarget.GameCheck(type, report, atom, 0);
	oCTString<char> name;
	BuildLabel(name);
	oWarnIfGoPtrEmptyOrNotFound(report, m_pTarget, oCTFormat<char>(oCTStrLiteral<char>("{0} {1} target error"), label, name), 0, atom);
	if (!oGoPtrIsValid(m_pTarget))
		return;
	if (m_uMemberId == 0)
	{
		report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("{0} {1} method not set"), label, name), 0, atom);
		return;
	}
	// When no object is found there is no class to search, so the method check is passed over.
	oCGameObject* resolved = m_pTarget.IsResolved() ? m_pTarget.Get() : m_pTarget.TestResolve();
	if (resolved && !resolved->GetMetaClass()->FindMethod(m_uMemberId, true))
		report.AddEntry(oSGameReportLevel::Warn, oCTFormat<char>(oCTStrLiteral<char>("{0} {1} method not found"), label, name), 0, atom);
}

bool oCGoReader::Serialize(oISerializer& s, char const*)
{
	unsigned version = 0;
	oCMetaTypeFullId typeId;
	if (s.IsSaving())
	{
		if (m_pExpectedType)
			m_pExpectedType->AppendId(typeId);
		return s.Serialize(version, nullptr) && oSTSerialize<oCMetaTypeFullId>::Serialize(s, typeId, nullptr) &&
			   s.Serialize(m_uMemberId, nullptr) && m_pTarget.Serialize(s);
	}
	// Read into a local so that a failure further on leaves the current member id alone.
	unsigned memberId = 0;
	if (!s.Serialize(version, nullptr) || !oSTSerialize<oCMetaTypeFullId>::Serialize(s, typeId, nullptr) ||
		!s.Serialize(memberId, nullptr))
		return false;
	// The pointer reads into itself, so its former name is kept to be put back if that read fails.
	oCTString<char> const previous(m_pTarget.GetTargetName());
	if (!m_pTarget.Serialize(s))
	{
		m_pTarget.SetTargetName(previous);
		return false;
	}
	if (typeId.GetCount() == 0)
		m_pExpectedType = nullptr;
	else if (oIMetaClass const* type = oCMetaClassLister::GrabInstance()->TryFindMetaClassByFullId(typeId))
		m_pExpectedType = type;
	// Comes after the pointer has been read: it drops the member of the former target and, if the
	// pointer is resolved, searches the new target's class.
	SetMemberId(memberId);
	return true;
}
