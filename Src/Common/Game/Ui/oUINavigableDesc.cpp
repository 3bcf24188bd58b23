/*
 * Create2dElement turns a description into a live window: it attaches the window to the parent,
 * sets its flags and, for a navigable, looks for a zone from the parent upwards. A zone's window
 * must therefore exist before its navigables are built. Neighbour names travel as plain text and
 * become links only when the zone resolves them.
 */
#include "Game/Ui/oUINavigableDesc.h"

#include "Game/Ui/oUINavigable.h"
#include "Reflection/oMetaClass.h"

void oCUINavigableDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Ui Navigable");
}

void oCUINavigableZoneDesc::StaticConstructor(oCMetaClass& meta)
{
	meta.SetVersion(oCVersion(1, 0));
	meta.SetLabel("Ui NavigableZone");
}

oREGISTER_CLASS(oCUINavigableDesc)
oREGISTER_CLASS(oCUINavigableZoneDesc)

bool oCUINavigableDesc::Serialize(oISerializer& s)
{
	// The order is the stored format, and the first failure stops the rest.
	return oC2dElementDesc::Serialize(s) && s.Serialize(m_sUpName, nullptr) && s.Serialize(m_sDownName, nullptr) &&
		   s.Serialize(m_sLeftName, nullptr) && s.Serialize(m_sRightName, nullptr);
}

bool oCUINavigableDesc::OnLoadingChangedClassHierarchy(oCSerializationChangeInfo& info)
{
	if (oC2dElementDesc::OnLoadingChangedClassHierarchy(info))
		return true;
	return info.HandleClassNameChange("oCUISelectableDesc", ClassName());
}

oCUIWindow* oCUINavigableDesc::Create2dElement(oCUIWindow& parent)
{
	oCUINavigable* navigable = oNew<oCUINavigable>();
	parent.AddChild(*navigable);
	_SetElementFlags(*navigable, false);
	navigable->SetNeighbourNames(m_sUpName, m_sDownName, m_sLeftName, m_sRightName);
	oIMetaClass const& zoneMeta = *oCTRegisterClass<oCUINavigableZone>::MetaClass();
	oIMetaClass const* own = parent.GetMetaClass();
	// The parent itself is tested first, then its ancestors, so with nested zones the inner one
	// wins. Without a zone the navigable is still built, but unregistered and with no mouse calls
	// bound.
	oCUIWindow* zone = own != nullptr && own->IsKindOf(zoneMeta) ? &parent : parent.FindParentRec(zoneMeta);
	if (zone != nullptr)
		static_cast<oCUINavigableZone*>(zone)->RegisterNavigable(*navigable);
	return navigable;
}

oCUIWindow* oCUINavigableZoneDesc::Create2dElement(oCUIWindow& parent)
{
	oCUINavigableZone* zone = oNew<oCUINavigableZone>();
	parent.AddChild(*zone);
	_SetElementFlags(*zone, false);
	return zone;
}

void oCUINavigableZoneDesc::GetNavigableChildren(oCTVector<oCUINavigableDesc*>& out) const
{
	oIMetaClass const& meta = *oCTRegisterClass<oCUINavigableDesc>::MetaClass();
	// Null children are skipped, navigables nested deeper are not collected, and entries already
	// in the output stay.
	for (oC2dElementDesc* child : GetChildren())
		if (oIMetaClass const* own = child != nullptr ? child->GetMetaClass() : nullptr; own != nullptr && own->IsKindOf(meta))
			out.AddCopy(static_cast<oCUINavigableDesc*>(child));
}

void oCUINavigableZoneDesc::_AutoSetupAsGrid(oCTVector<oCUINavigableDesc*> const& descriptions, unsigned columns)
{
	// Leaves the names untouched and keeps the modulo below from dividing by zero.
	if (columns == 0)
		return;
	unsigned const count = descriptions.GetLength();
	for (unsigned j = 0; j < count; ++j)
	{
		oCUINavigableDesc& d = *descriptions[j];
		d.m_sUpName.Clear();
		d.m_sDownName.Clear();
		d.m_sLeftName.Clear();
		d.m_sRightName.Clear();
	}
	for (unsigned j = 0; j < count; ++j)
	{
		oCUINavigableDesc& d = *descriptions[j];
		// With 5 descriptions in 2 columns, number 3 gets 2 as left and 1 as up, while number 4
		// starts a row and gets only 2 as up. An empty identifier gives an empty name, which later
		// makes no link.
		if (j % columns != 0)
		{
			d.m_sLeftName = descriptions[j - 1]->m_sIdentifier;
			descriptions[j - 1]->m_sRightName = d.m_sIdentifier;
		}
		if (j >= columns)
		{
			d.m_sUpName = descriptions[j - columns]->m_sIdentifier;
			descriptions[j - columns]->m_sDownName = d.m_sIdentifier;
		}
	}
}
