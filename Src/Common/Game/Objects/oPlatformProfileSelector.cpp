/*
 * Stores the profile mask, accepts the former class id while loading, and answers for the running
 * platform by testing one bit.
 */
#include "Game/Objects/oPlatformProfileSelector.h"

#include "Kernel/Platform/oPlatform.h"
#include "Reflection/oIcons.h"
#include "Reflection/oMetaClass.h"

void oCPlatformProfileSelector::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Platform profile selector");
	meta.SetIcon(oIcons::Platform);
}
oREGISTER_CLASS(oCPlatformProfileSelector)

bool oCPlatformProfileSelector::Serialize(oISerializer& s) { return oISerializable::Serialize(s) && s.Serialize(m_u16Mask, nullptr); }

bool oCPlatformProfileSelector::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	return info.HandleClassIdChange(c_uFormerClassId, c_uClassId) || oISerializable::OnLoadingChangedClassHierarchy(info);
}

// With mask 0x0004, profile 2 gives true and profile 3 false; a number of 16 or more gives false
// before the shift is made.
bool oCPlatformProfileSelector::GetCurrentProfileFlag() const { return HasProfile(unsigned(oPlatform::GetCurrentProfile())); }
