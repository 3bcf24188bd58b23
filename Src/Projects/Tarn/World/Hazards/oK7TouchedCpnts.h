#pragma once
// oCK7TouchedCpnts: the entity components a collision volume's last pass
// touched, each once, in the order they first appear (the order the
// volume's own grouping gives), without copying the contacts. The list
// keeps its block from frame to frame, so that a hazard asking every frame
// allocates nothing once it has grown.
//
//     volume.ProcessCollisions();
//     m_oTouched.Gather(volume);
//     for (oIEntityCpnt* cpnt : m_oTouched) ...
//
// A linear search per contact, as the volume's grouping: meant for a
// handful of touched owners. Main thread only.

#include "GameEntity/Body/oEntityCpntCollisionVolume.h"
#include "GameEntity/oEntityCpnt.h"
#include "Kernel/Containers/oVector.h"
#include "Reflection/oRegisterClass.h"

class oCK7TouchedCpnts
{
public:
	void Gather(oCEntityCpntCollisionVolume const& volume)
	{
		m_apCpnts.Truncate(0);
		oIMetaClass const& cpntClass = *oCTRegisterClass<oIEntityCpnt>::MetaClass();
		for (oCGhostCollisionData const& contact : volume.GetContacts())
		{
			void* owner = contact.m_oOtherUserData.GetTarget();
			oIMetaClass const* meta = contact.m_oOtherUserData.GetMetaClass();
			if (!owner || !meta || !meta->IsKindOf(cpntClass))
				continue;
			auto* cpnt = static_cast<oIEntityCpnt*>(owner);
			unsigned k = 0;
			while (k < m_apCpnts.GetLength() && m_apCpnts[k] != cpnt)
				++k;
			if (k == m_apCpnts.GetLength())
				m_apCpnts.AddCopy(cpnt);
		}
	}
	oIEntityCpnt* const* begin() const { return m_apCpnts.GetData(); }
	oIEntityCpnt* const* end() const { return m_apCpnts.GetData() + m_apCpnts.GetLength(); }

private:
	oCTVector<oIEntityCpnt*> m_apCpnts;
};
