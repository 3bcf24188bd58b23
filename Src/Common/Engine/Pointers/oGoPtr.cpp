/*
 * Turns target names such as "level:Door" into game objects by asking the pointer's owner, and
 * reports resolving and unresolving back to it. Look-ups run through _FillResolvedPtr, which
 * splits the name, asks the owner and rejects an object of the wrong class; _TryToResolve and
 * _SceneChanged store its result, while TestResolve only returns it. m_bResolutionWanted links the
 * calls: _TryToResolve sets it, Unresolve clears it, and without it _SceneChanged and operator=
 * look nothing up. The default context strings are globals that later built or cleared pointers
 * read. Relay owners pass look-ups to another owner and answer with nothing when there is none.
 */
#include "Engine/Pointers/oGoPtr.h"

#include "Engine/Objects/oGameObject.h"
#include "Kernel/Runtime/oAssert.h"
#include "Reflection/oMetaClass.h"
#include "Serialization/oSerializer.h"

oCTStr<char> const oIGoPtrOwner::ContextScene("scene");
oCTStr<char> const oIGoPtrOwner::ContextLevel("level");
oCTStr<char> const oIGoPtrOwner::ContextSibling("sib");
oCTStr<char> const oIGoPtrOwner::ContextSceneColon("scene:");
oCTStr<char> const oIGoPtrOwner::ContextLevelColon("level:");
oCTStr<char> const oIGoPtrOwner::ContextSiblingColon("sib:");

oCGameObjectBuffer const c_vpEmptyGameObjectBuffer;

oCTString<char> g_sGoPtrDefaultContext("level");
oCTString<char> g_sGoPtrDefaultContextColon("level:");
oCTString<char> g_sGoPtrDefaultTargetName;
char const* const c_soIGoPtrPtrEntryBugFixNone = "-- None --";

// --- relay ------------------------------------------------------------------------

oCGameObjectBuffer const& oIGoPtrOwnerRelay::GetSelectableGoList(oCTStr<char> const& context) const
{
	oIGoPtrOwner const* owner = GetActualOwner();
	return owner ? owner->GetSelectableGoList(context) : c_vpEmptyGameObjectBuffer;
}

oCGameObject* oIGoPtrOwnerRelay::ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const
{
	oIGoPtrOwner const* owner = GetActualOwner();
	return owner ? owner->ResolveGo(name, context) : nullptr;
}

void oIGoPtrOwnerRelay::GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const
{
	if (oIGoPtrOwner const* owner = GetActualOwner())
		owner->GetAvaliableContexts(lister);
}

// --- pointer ----------------------------------------------------------------------

void oIGoPtr::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Pointer to GO");
}
oREGISTER_CLASS(oIGoPtr)

namespace
{
	// Splits at the first colon: false when the name names no object (empty,
	// or a colon at its end). A bare name is looked up in the scene.
	bool _SplitTargetName(oCTStr<char> const& name, oCTStr<char>& context, oCTStr<char>& object)
	{
		if (name.IsEmpty())
			return false;
		// "level:Door" has its colon at 5, so the context is the first 5 characters and the object
		// starts at 6. "level:" has length 6, equal to 5 + 1, and is refused. "Town:a:b" gives
		// context "Town" and object "a:b".
		uint32_t const colon = name.FindFirstIndex(':');
		if (colon == c_uStrNotFound)
		{
			context = oIGoPtrOwner::ContextScene;
			object = name;
			return true;
		}
		if (colon + 1 == name.GetLength())
			return false;
		context = oCTStr<char>(name.GetPtr(), colon);
		object = name + (colon + 1);
		return true;
	}

	class oCContextFinder final : public oIGoPtrOwnerContextLister
	{
	public:
		explicit oCContextFinder(oIGoPtr const& ptr) : m_oPtr(ptr) {}
		void AddContext(oCTStr<char> const& context) override { m_bFound = m_bFound || m_oPtr.IsContextEqualTo(context); }
		bool m_bFound = false;

	private:
		oIGoPtr const& m_oPtr;
	};
}

oIGoPtr::oIGoPtr() : m_pTargetType(oCTRegisterClass<oCGameObject>::MetaClass()), m_sTargetName(g_sGoPtrDefaultTargetName) {}

oIGoPtr::oIGoPtr(oIMetaType const& type) : m_pTargetType(&type), m_sTargetName(g_sGoPtrDefaultTargetName) {}

oIGoPtr::oIGoPtr(oIMetaType const& type, oIGoPtr const& other)
	: m_pTargetType(&type), m_pOwner(other.m_pOwner), m_sTargetName(other.m_sTargetName)
{
}

// Stores the owner's address without calling it, so an object can pass *this from its own member
// initialisers.
oIGoPtr::oIGoPtr(oIMetaType const& type, oIGoPtrOwner& owner, oSGoPtrContext::EType context)
	: m_pTargetType(&type), m_pOwner(&owner), m_sTargetName(GetDefaultTargetName(context))
{
}

oIGoPtr::~oIGoPtr()
{
	// The owner must still exist here if the pointer is resolved; calling Unresolve beforehand
	// leaves nothing to report.
	if (m_pResolved && m_pOwner)
		m_pOwner->GoPtrUnresolving(oSGoPtrResolvingChangeReason::OwnerRegistration, *this);
	m_pResolved = nullptr;
}

oIGoPtr& oIGoPtr::operator=(oIGoPtr const& other)
{
	if (this == &other || m_sTargetName == other.m_sTargetName)
		return *this;
	m_sTargetName = other.m_sTargetName;
	if (m_bResolutionWanted)
	{
		// The new name is already stored, so during GoPtrUnresolving the owner sees the new name
		// together with the old object. The old object has to go first because _TryToResolve keeps
		// whatever is already held.
		if (m_pResolved)
			_SetUnresolved(oSGoPtrResolvingChangeReason::NewTargetName);
		_TryToResolve(oSGoPtrResolvingChangeReason::NewTargetName);
	}
	return *this;
}

oCTStr<char> oIGoPtr::GetDefaultTargetName(oSGoPtrContext::EType context)
{
	switch (context)
	{
	case oSGoPtrContext::Scene:
		return oIGoPtrOwner::ContextSceneColon;
	case oSGoPtrContext::Level:
		return oIGoPtrOwner::ContextLevelColon;
	case oSGoPtrContext::Sibling:
		return oIGoPtrOwner::ContextSiblingColon;
	default:
		return g_sGoPtrDefaultTargetName;
	}
}

// Affects only names given out from now on; existing pointers keep theirs. For "level" the three
// globals become "level", "level:" and "level:", while an empty context also empties the default
// target name.
void oIGoPtr::SetDefaultContext(oCTStr<char> const& context)
{
	oASSERT(context.IsEmpty() || context == oIGoPtrOwner::ContextLevel || context == oIGoPtrOwner::ContextSibling ||
			context == oIGoPtrOwner::ContextScene);
	g_sGoPtrDefaultContext = context;
	g_sGoPtrDefaultContextColon.Set(context, ":");
	if (context.IsEmpty())
		g_sGoPtrDefaultTargetName.Clear();
	else if (context == oIGoPtrOwner::ContextLevel)
		g_sGoPtrDefaultTargetName = oIGoPtrOwner::ContextLevelColon;
	else if (context == oIGoPtrOwner::ContextSibling)
		g_sGoPtrDefaultTargetName = oIGoPtrOwner::ContextSiblingColon;
	else
		g_sGoPtrDefaultTargetName = oIGoPtrOwner::ContextSceneColon;
}

// The wanted flag survives, so the next SceneChanged can look up a new "scene:Door", but a
// "level:Door" waits for an explicit _TryToResolve.
void oIGoPtr::SetTargetName(oCTStr<char> const& name)
{
	ClearTargetName();
	m_sTargetName = name;
}

void oIGoPtr::ClearTargetName()
{
	if (m_pResolved)
		_SetUnresolved(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_sTargetName = g_sGoPtrDefaultTargetName;
}

bool oIGoPtr::IsEmpty() const
{
	return m_sTargetName.IsEmpty() || m_sTargetName.EndsWith(':');
}

bool oIGoPtr::IsContextScene() const
{
	return m_sTargetName.StartsWith(oIGoPtrOwner::ContextSceneColon);
}

bool oIGoPtr::IsContextLevel() const
{
	return m_sTargetName.StartsWith(oIGoPtrOwner::ContextLevelColon);
}

bool oIGoPtr::IsContextSibling() const
{
	return m_sTargetName.StartsWith(oIGoPtrOwner::ContextSiblingColon);
}

bool oIGoPtr::IsContextEqualTo(oCTStr<char> const& context) const
{
	uint32_t const n = context.GetLength();
	// The length test comes first so that index n exists. With "level", n is 5: "level:Door"
	// matches, while "levels:Door" has an 's' there and fails. A bare name has no colon and
	// matches no context, whatever GetContextName reports.
	return m_sTargetName.GetLength() > n && m_sTargetName.StartsWith(context) && m_sTargetName[n] == ':';
}

void oIGoPtr::GetContextName(oCTString<char>& out) const
{
	if (IsContextScene())
		out = oIGoPtrOwner::ContextScene;
	else if (IsContextLevel())
		out = oIGoPtrOwner::ContextLevel;
	else if (IsContextSibling())
		out = oIGoPtrOwner::ContextSibling;
	else if (uint32_t const colon = m_sTargetName.FindFirstIndex(':'); colon != c_uStrNotFound && colon != 0)
		out = oCTStr<char>(m_sTargetName.GetPtr(), colon);
	else
		out = g_sGoPtrDefaultContext;
}

oCTStr<char> oIGoPtr::GetGoNameOnly() const
{
	uint32_t const colon = m_sTargetName.FindFirstIndex(':');
	if (colon == c_uStrNotFound)
		return m_sTargetName;
	return m_sTargetName + (colon + 1);
}

bool oIGoPtr::IsContextLoaded() const
{
	if (!m_pOwner)
		return false;
	oCContextFinder finder(*this);
	m_pOwner->GetAvaliableContexts(finder);
	return finder.m_bFound;
}

void oIGoPtr::SpecializeTargetType(oIMetaType const& type)
{
	oASSERT(m_pTargetType == nullptr || type.IsKindOf(*m_pTargetType));
	m_pTargetType = &type;
	// The held object was only tested against the wider type, so it is dropped together with its
	// name.
	ClearTargetName();
}

oCGameObject* oIGoPtr::_TryToResolve(oSGoPtrResolvingChangeReason::EType reason)
{
	// Set even when nothing is found, so that a later _SceneChanged tries again once another level
	// has arrived.
	m_bResolutionWanted = true;
	if (!m_pResolved && m_sTargetName.IsNotEmpty())
	{
		oCGameObject* found = nullptr;
		if (_FillResolvedPtr(found))
			_SetResolved(reason, *found);
	}
	return m_pResolved;
}

void oIGoPtr::_SetResolved(oSGoPtrResolvingChangeReason::EType reason, oCGameObject& object)
{
	// Stored before the call so that the owner can read GetResolved inside GoPtrResolved;
	// _SetUnresolved likewise keeps the object until its call has returned.
	m_pResolved = &object;
	if (m_pOwner)
		m_pOwner->GoPtrResolved(reason, *this);
}

void oIGoPtr::_SetUnresolved(oSGoPtrResolvingChangeReason::EType reason)
{
	if (m_pOwner)
		m_pOwner->GoPtrUnresolving(reason, *this);
	m_pResolved = nullptr;
}

void oIGoPtr::Unresolve()
{
	if (m_pResolved)
		_SetUnresolved(oSGoPtrResolvingChangeReason::OwnerRegistration);
	m_bResolutionWanted = false;
}

bool oIGoPtr::_SceneChanged()
{
	// A bare "Door" passes this test, although GetContextName reports the default context for it,
	// because it is looked up in the scene.
	if (!m_bResolutionWanted || IsContextLevel())
		return false;
	oCGameObject* found = nullptr;
	_FillResolvedPtr(found);
	if (found == m_pResolved)
		return false;
	if (m_pResolved)
		_SetUnresolved(oSGoPtrResolvingChangeReason::SceneLevelsChanged);
	if (found)
		_SetResolved(oSGoPtrResolvingChangeReason::SceneLevelsChanged, *found);
	return true;
}

oCGameObject* oIGoPtr::TestResolve() const
{
	return TestResolve(m_sTargetName);
}

oCGameObject* oIGoPtr::TestResolve(oCTStr<char> const& name) const
{
	oCGameObject* found = nullptr;
	_FillResolvedPtr(found, name);
	return found;
}

bool oIGoPtr::_FillResolvedPtr(oCGameObject*& out, oCTStr<char> const& name) const
{
	// Cleared first because TestResolve and _SceneChanged ignore the return value and read only
	// this.
	out = nullptr;
	oCTStr<char> context, object;
	// Without an owner there is nobody to ask.
	if (!m_pOwner || !_SplitTargetName(name, context, object))
		return false;
	oCGameObject* found = m_pOwner->ResolveGo(object, context);
	// An object of another class is not the target: typed access relies on it.
	if (!found)
		return false;
	// Every object is a game object: only a narrower type needs the test.
	if (m_pTargetType && m_pTargetType != oCTRegisterClass<oCGameObject>::MetaClass() && !found->GetMetaClass()->IsKindOf(*m_pTargetType))
		return false;
	out = found;
	return true;
}

// Goes from the most exact answer to the least: the held object, a fresh look-up, the class listed
// by an extender, the declared target type. Null when that type is unset or is not a class.
oIMetaClass const* oIGoPtr::GetTargetBestMetaClass() const
{
	if (m_pResolved)
		return m_pResolved->GetMetaClass();
	if (oCGameObject const* found = TestResolve())
		return found->GetMetaClass();
	oIMetaClass const* global = nullptr;
	if (oGoPtrIsGlobal(*this, &global) && global)
		return global;
	return dynamic_cast<oIMetaClass const*>(m_pTargetType);
}

void oIGoPtr::_Terminate()
{
	m_pOwner = nullptr;
	m_pResolved = nullptr;
	m_pTargetType = nullptr;
	m_sTargetName.Clear();
}

void oIGoPtr::_Rebuild(oIGoPtrOwner* owner, oIMetaType const& type)
{
	// Copied because _Terminate clears the name. No owner is notified, so the pointer should be
	// unresolved before this.
	oCTString<char> const name(m_sTargetName);
	_Terminate();
	m_pOwner = owner;
	m_pTargetType = &type;
	m_bResolutionWanted = false;
	m_sTargetName = name;
}

bool oIGoPtr::Serialize(oISerializer& s, char const* /*fieldName*/)
{
	int version = 2;
	// Loading replaces the name without touching the held object, so it belongs before
	// _TryToResolve. It also replaces version with the stored number, which the test below relies
	// on.
	if (!s.Serialize(version, nullptr) || !s.Serialize(m_sTargetName, nullptr))
		return false;
	if (!s.IsSaving() && version == 1 && (m_sTargetName.IsEmpty() || m_sTargetName == c_soIGoPtrPtrEntryBugFixNone))
		m_sTargetName = g_sGoPtrDefaultTargetName;
	return true;
}

void oIGoPtr::_CopyConstruct(void* destination, void const* source)
{
	oIGoPtr const& from = *static_cast<oIGoPtr const*>(source);
	// The source's own type picks the copy function; when that is null, nothing is built at the
	// destination.
	if (CopyConstructFunc const copy = from.GetCopyConstruct())
		copy(destination, source);
}
