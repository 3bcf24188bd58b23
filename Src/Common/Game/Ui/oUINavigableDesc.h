#pragma once
// The screen-file descriptions of pad navigation. A zone description builds
// an oCUINavigableZone; a navigable description builds an oCUINavigable,
// hands it the neighbour names (the identifiers of other descriptions) and
// registers it with the nearest zone at or above its parent window, if any.
// Menu code links the zone afterwards (by the names, or as a list or grid).

#include "Ui/Descriptions/o2dElementDesc.h"

class oCUINavigableDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUINavigableDesc, oC2dElementDesc, 256136835)
public:
	// The base, then the up, down, left and right names.
	bool Serialize(oISerializer& s) override;
	// Loads the former name of the class.
	bool OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info) override;
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;

	oCTString<char> m_sUpName, m_sDownName, m_sLeftName, m_sRightName;
};

class oCUINavigableZoneDesc : public oC2dElementDesc
{
	oREFLECTED_VIRTUAL_CLASS(oCUINavigableZoneDesc, oC2dElementDesc, 257004353)
public:
	oCUIWindow* Create2dElement(oCUIWindow& parent) override;

	// Appends the direct child descriptions that are navigables, in order.
	void GetNavigableChildren(oCTVector<oCUINavigableDesc*>& out) const;
	// An editing aid: clears the four names of each description, then names
	// its grid neighbours' identifiers, row by row (0 columns: nothing).
	static void _AutoSetupAsGrid(oCTVector<oCUINavigableDesc*> const& descriptions, unsigned columns);
};
