#pragma once
// The set of platform profiles an object applies to: a 16-bit mask, bit n
// for profile n of oSPlatformProfile ("PC Low" ... "Switch Docked"; bits 10
// to 15 name no profile). Every profile is selected when built; copies by
// value. Render settings and entity components embed it.
//
//     oCPlatformProfileSelector only(0x0004);        // "PC High" alone
//     if (only.GetCurrentProfileFlag()) ...          // oPlatform::GetCurrentProfile()
//
// Stored form (1.0): the mask as one unsigned 16-bit value. Objects stored
// under the former class id 250675239 load as this class.

#include <cstdint>

#include "Serialization/oSerializer.h"

class oCPlatformProfileSelector : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCPlatformProfileSelector, oISerializable, 270037719)
public:
	static constexpr unsigned c_uFormerClassId = 250675239;
	static constexpr uint16_t c_uAll = 0xFFFF;

	oCPlatformProfileSelector() = default;
	explicit oCPlatformProfileSelector(uint16_t mask) : m_u16Mask(mask) {}

	bool Serialize(oISerializer& s) override;
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;

	// Whether the current platform profile's bit is set.
	bool GetCurrentProfileFlag() const;
	bool HasProfile(unsigned profile) const { return profile < 16 && (m_u16Mask & (1u << profile)) != 0; }

	uint16_t m_u16Mask = c_uAll;
};
