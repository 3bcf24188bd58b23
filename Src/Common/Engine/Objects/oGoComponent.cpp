/*
 * Implements the base component of a game object and the variant that follows its object's
 * transform. Questions about game-object pointers go on to the owner, and a component without one
 * gives empty answers. Loading checks the stored minor version of each class, because older data
 * holds a field since dropped or lacks one added later. Following is a saved wish kept apart from
 * the actual subscription, which exists only between registration and unregistration.
 */
#include "Engine/Objects/oGoComponent.h"

#include "Engine/Scene/oGameLevel.h"
#include "Engine/Objects/oGameObject.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"
#include "Resource/oResourceRef.h"

namespace
{
	// A retired reference from a component to a shared settings resource:
	// read so that older level files load, then dropped.
	class oCGoSettingsRef : public oISerializable
	{
	public:
		explicit oCGoSettingsRef(oCGoComponent& owner) : m_pOwner(&owner) {}
		bool Serialize(oISerializer& s) override
		{
			if (s.IsSaving())
				return m_oRef.Serialize(s);
			// The reference is read into a local and discarded; reading it is still needed to move
			// the serializer past its data.
			oCResourceRef dropped;
			return dropped.Serialize(s);
		}
		void SetResourceRef(oCResourceRef const&) {}
		void UpdateGroupFromOwner() {}

	private:
		oCResourceRef m_oRef;
		oCGoComponent* m_pOwner;
	};
} // namespace

void oCGoComponent::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 3));
	meta.SetLabel("Component");
	meta.SetIcon(oIcons::Component);
}
oREGISTER_CLASS(oCGoComponent)

bool oCGoComponent::Serialize(oISerializer& s)
{
	if (!oIGameAtom::Serialize(s))
		return false;
	if (s.IsSaving())
		return true;
	unsigned const minor = s.GetLoadedClassInfo(c_uClassId).GetMinorVersion();
	// Only minors 1 and 2 hold the settings reference. Data of minor 0 or of the current minor 3
	// ends here, since trying to read the reference would consume data that belongs to something
	// else.
	if (minor != 1 && minor != 2)
		return true;
	oCGoSettingsRef settings(*this);
	return s.Serialize(settings, "m_oSettings");
}

bool oCGoComponent::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oIGameAtom::OnLoadingChangedClassHierarchy(info))
		return true;
	// The atom and the synchronizable class both came in above the stored
	// oISerializable: the two levels under the atom have nothing stored.
	if (!info.HandleNewIntermediateClass(oISerializable::ClassName(), oIGameAtom::ClassName(), false, 1, 0))
		return false;
	++info.m_iSkip;
	return true;
}

void oCGoComponent::BuildShortName(oCTString<char>& out) const
{
	if (!m_sName.IsEmpty())
	{
		out = m_sName;
		return;
	}
	// Without a metaclass the short name is empty.
	oIMetaClass const* meta = GetMetaClass();
	out = meta ? meta->GetLabel() : oCTStr<char>();
}

oCGameObjectBuffer const& oCGoComponent::GetSelectableGoList(oCTStr<char> const& context) const
{
	return m_pOwnerGo ? m_pOwnerGo->GetSelectableGoList(context) : c_vpEmptyGameObjectBuffer;
}

oCGameObject* oCGoComponent::ResolveGo(oCTStr<char> const& name, oCTStr<char> const& context) const
{
	return m_pOwnerGo ? m_pOwnerGo->ResolveGo(name, context) : nullptr;
}

void oCGoComponent::GetAvaliableContexts(oIGoPtrOwnerContextLister& lister) const
{
	if (m_pOwnerGo)
		m_pOwnerGo->GetAvaliableContexts(lister);
}

void oCGoComponent::Ui_PasteFromClipboard()
{
	// A level can only come from an owner, so past this test m_pOwnerGo is known to be set.
	oCGameLevel* level = m_pOwnerGo ? m_pOwnerGo->GetLevel() : nullptr;
	if (!level)
		return;
	// Registered again so that the pasted fields take effect.
	if (m_pOwnerGo->IsGameRegistered())
	{
		// Done only for a registered object, so pasting never registers one that was not.
		m_pOwnerGo->OnGameUnregister();
		m_pOwnerGo->OnGameRegister();
	}
	// Sent last, so that the level hears of the change once the object is registered again.
	level->_NotifyChange(oSGameLevelChange::Cleared);
}

void oCGoComponent::_RegisterGoTransformChangedCallbacks(
	oCTCall1<unsigned int> const& initialChanged, oCTCall1<unsigned int> const& currentChanged, bool add)
{
	if (m_pOwnerGo)
		m_pOwnerGo->RegisterTransformChangedCallbacks(initialChanged, currentChanged, add);
}

// --- transformed component --------------------------------------------------------

void oITransformedGoCpt::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 1));
	meta.SetLabel("Transformed component");
	meta.SetIcon(oIcons::ToolMove);
}
oREGISTER_CLASS(oITransformedGoCpt)

bool oITransformedGoCpt::Serialize(oISerializer& s)
{
	if (!oCGoComponent::Serialize(s))
		return false;
	// Data of minor 0 has no flag, so following is switched off explicitly rather than left at the
	// value the component had before loading.
	if (!s.IsSaving() && s.GetLoadedClassInfo(c_uClassId).GetMinorVersion() < 1)
	{
		m_bFollowGoTransform = false;
		return true;
	}
	// Loading changes the flag only; the subscription follows at the next registration.
	return s.Serialize(m_bFollowGoTransform, "m_bFollowGoTransform");
}

// Joins or leaves the follower list of an object. Repeating the same request does nothing, so a
// component is not added twice. Leaving goes through m_pFollowedGo and not the present owner,
// because the object that holds the link is the one that must drop it.
void oITransformedGoCpt::_Subscribe(bool add)
{
	if (m_bSubscribed == add)
		return;
	m_bSubscribed = add;
	// The owner tells its followers directly: no callback is allocated.
	if (add)
	{
		if (oCGameObject* owner = GetOwnerGo())
			owner->_AddTransformFollower(*this);
	}
	else if (m_pFollowedGo)
		m_pFollowedGo->_RemoveTransformFollower(*this);
}

void oITransformedGoCpt::OnGameRegister()
{
	oCGoComponent::OnGameRegister();
	if (m_bFollowGoTransform)
		_Subscribe(true);
}

void oITransformedGoCpt::OnGameUnregister()
{
	// Reverses the order of registration: the component leaves the list before its base part is
	// unregistered.
	_Subscribe(false);
	oCGoComponent::OnGameUnregister();
}

void oITransformedGoCpt::SetFollowGoTransform(bool follow)
{
	m_bFollowGoTransform = follow;
	// While unregistered only the flag changes, and OnGameRegister reads it later.
	if (IsGameRegistered())
		_Subscribe(follow);
}
