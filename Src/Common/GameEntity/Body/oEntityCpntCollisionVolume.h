#pragma once
// The collision volume: an entity's body in the scene's physics world, not
// dynamic. It owns one physics object built at Link from an analytic extent
// (box, sphere, cylinder, capsule) or a collision-mesh shape list, and keeps
// it on a point of the entity (its node, or a locator or bone of one of its
// 3D graphic objects). A ghost records its penetrating contacts for others
// to read; a static or kinematic object is something others collide with.
//
//     volume.ProcessCollisions();                 // readers ask for a pass
//     oCTVector<oCCollisionData> groups;
//     volume.ComputeSortedCollisionData(groups);   // one group per touched owner
//
// The component never gathers contacts itself: attacks, detectors and the
// push-out solver each run the passes they need. The pointers that
// GetAllCollisions and GetCollisionsWith hand out die at the next pass:
// callers copy what they keep past it, and a development build stops at a
// read of a stale list (oCCollisionList).
//
// Bad data leaves the component without an object (an error names it): a NaN
// or negative radius value, an unknown volume type, a world without ghosts.
// A radius of 0 is raised to 1e-7. Main thread only.

#include "Basis/oFlagSet.h"
#include "Kernel/Runtime/oAssert.h"
#include "GameEntity/Spawning/oEntityLocators.h"
#include "GameEntity/oEntityCpnt.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oExtentUnion.h"
#include "Physics/oPhysicObject.h"
#include "Resource/oLibrary.h"

class oCCollisionMesh;
class oIPhysicWorld;

struct oSCollisionVolumeType
{
	enum EType : int
	{
		Extent = 0,
		ShapeList = 1,
		Count = 2,
	};
	static constexpr unsigned c_uClassId = 277820365;
	static constexpr unsigned c_uFirstValueId = 277820366;
	static oCTStr<char> GetLabel(int value);
};
oDECLARE_ENUM(oSCollisionVolumeType::EType, oSCollisionVolumeType::c_uClassId)

// The contacts of one pass that share a touched owner, copied.
class oCCollisionData
{
public:
	// Means of the contacts; (0, 0, 0) for an empty group. Not normalised.
	oCVec3 GetAverageContactPoint() const;
	oCVec3 GetAverageNormal() const;

	oCTVector<oCGhostCollisionData> m_aContacts;
	void* m_pOwner = nullptr;
	oIMetaClass const* m_pOwnerMetaClass = nullptr;
};

class oCEntityCpntCollisionVolume;

// Pointers into one volume's contacts of one pass, in order. They die at the
// volume's next pass: a caller keeps copies past it, and development builds
// stop at a read of a stale list.
class oCCollisionList
{
public:
	unsigned GetLength() const { return m_apContacts.GetLength(); }
	bool IsEmpty() const { return m_apContacts.IsEmpty(); }
	inline oCGhostCollisionData const* operator[](unsigned i) const;
	// Still the volume's last pass.
	inline bool IsCurrent() const;
	void Remove(unsigned i) { m_apContacts.Remove(i); }
	void Clear() { m_apContacts.Clear(); }

private:
	friend class oCEntityCpntCollisionVolume;
	oCTVector<oCGhostCollisionData const*> m_apContacts;
	oCEntityCpntCollisionVolume const* m_pVolume = nullptr;
	unsigned m_uPass = 0;
};

class oCEntityCpntCollisionVolumeSettings : public oIEntityCpntSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolumeSettings, oIEntityCpntSettings, 262190939)
public:
	static constexpr unsigned c_uMinor = 13;

	oCEntityCpntCollisionVolumeSettings();
	~oCEntityCpntCollisionVolumeSettings() override;
	oIMetaClass const* GetCpntMetaClass() const override;
	bool GetDefaultActivateOnStart() const override { return true; }
	int GetDisplayPriority() const override { return 600; }

	// By position, each field from the minor that brought it; old files'
	// dropped fields are read and discarded.
	bool Serialize(oISerializer& s) override;
	void OnGameRegister(oCEntitySettings& owner) override;
	void OnGameUnregister(oCEntitySettings& owner) override;
	// The base check; for the check after loading, one entry per volume of
	// the spawned entity whose axes are not orthogonal.
	void GameCheck(oSGameCheck::EType type, oCGameReport& report, oCEntitySettings const& owner) const override;

	oCCollisionMesh* GetLoadedMesh() const;

	oCPhysicFilter m_oFilter;
	oCEntityCpntValuePicker m_oRadius;
	oCExtentUnion m_oExtent;
	oC3dGraphicObjectCpntLocator m_oLocator;
	int m_eType = oSCollisionVolumeType::Extent;
	oCTResourceRef<oCCollisionMesh> m_rShapeList;
	bool m_bSoftExtraction = false;
	oCEntityCpntValuePicker m_oExtractionPriority;
	float m_fFriction = 0.5f;
	float m_fRestitution = 0.5f;
	oCFlagSet m_oUserFlags;
	bool m_bKinematic = false;
	bool m_bGhost = false;
	oCEntityCpntValuePicker m_oScale;
	bool m_bAlwaysDebugDraw = false; // not stored
};

class oCEntityCpntCollisionVolume : public oIEntityCpnt
{
	oREFLECTED_VIRTUAL_CLASS(oCEntityCpntCollisionVolume, oIEntityCpnt, 262190942)
public:
	static constexpr int c_iPostUpdatePriority = 200;
	static constexpr float c_fMinRadius = 1e-7f;

	oCEntityCpntCollisionVolumeSettings const& Settings() const { return GetSettingsAs<oCEntityCpntCollisionVolumeSettings>(); }

	void Link() override;
	void Unlink() override;
	void PostUpdate(oSTime const& time) override;
	// While active and asked (its own request or the "Physic" flag), or
	// always when the settings say so: the shape in the two options of its
	// group, then each contact (point, normal, penetration).
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;

	// Refreshes the contacts of a ghost whose object is active; anything else
	// keeps the contacts of the last pass.
	void ProcessCollisions();
	// Pointers into the stored contacts, valid until the next pass.
	void GetAllCollisions(oCCollisionList& out) const;
	// Cleared, then per contact and per mask in order: the contact when the
	// touched group meets the mask (once per matching mask).
	void GetCollisionsWith(uint16_t mask, oCCollisionList& out) const;
	void GetCollisionsWith(oCTBuffer<uint16_t const> const& masks, oCCollisionList& out) const;
	oCTVector<oCGhostCollisionData> const& GetContacts() const { return m_aContacts; }
	// Counts passes, so a kept pointer list can be told stale.
	unsigned GetCollisionPass() const { return m_uPass; }
	// Appends one group per owner in first-seen order; contacts without an
	// owner are left out.
	void ComputeSortedCollisionData(oCTVector<oCCollisionData>& out) const;
	// The volume's box in the entity's frame, about the locator offset's
	// translation; the offset's rotation and the scale value are not applied.
	void _GetLocalBounds(oCBox3& box) const;
	// True without an object or when the axes it was last placed with are
	// orthogonal; otherwise the report's message, naming the volume and the
	// spawner's folder and name, goes to message when given.
	bool _CheckMatrixOrthogonal(oCTString<char>* message) const;

	void SetFilter(oCPhysicFilter const& filter);
	oCPhysicFilter GetFilter() const;
	void SetBelongFlag(unsigned flag, bool on);
	void SetInteractsFlag(unsigned flag, bool on);

	oIRigidObject* GetPhysicObject() const { return m_pObject; }
	// The world matrix of the volume's locator, or of the entity's node
	// when the locator is bound to nothing (the attack matrix of its hits).
	void ComputeWorldLocatorMatrix(oCMatrix4& out) const;
	float GetRadius() const;
	int GetExtractionPriority() const { return m_oExtractionPriorityListener.GetValue().GetInt(); }
	bool IsGhost() const { return m_bGhostCopy; }
	void _UpdateTransform();

protected:
	void InternActivate() override;
	void InternDeactivate() override;

private:
	// The settings' extent with the radius value in use (floored at 1e-7)
	// for the round kinds.
	oCExtentUnion _ComputeExtent() const;
	void _CreateRigidObject();
	void _DestroyRigidObject();
	void _OnRadiusChange(oCEntityValueUnion const& value);
	void _OnScaleChange(oCEntityValueUnion const&) { _UpdateTransform(); }
	void _PositionUpdated(oCVec3 const&) { _UpdateTransform(); }
	void _OrientationUpdated(oCQuaternion const&) { _UpdateTransform(); }
	void _ScaleUpdated(oCVec3 const&) { _UpdateTransform(); }

	oIRigidObject* m_pObject = nullptr; // owned, through its world
	oIPhysicWorld* m_pWorld = nullptr;  // the one that made it
	oCWorldLocator m_oWorldLocator;
	oCEntityCpntValueListener m_oRadiusListener;
	oCEntityCpntValueListener m_oExtractionPriorityListener;
	oCTVector<oCGhostCollisionData> m_aContacts;
	oCEntityCpntValueListener m_oScaleListener;
	oCMatrix4 m_m4Placement; // the last matrix the object was placed with, axes normalised
	unsigned m_uPass = 0;
	bool m_bKinematicCopy = false;
	bool m_bGhostCopy = false;
};

oCGhostCollisionData const* oCCollisionList::operator[](unsigned i) const
{
	oASSERT(IsCurrent());
	return m_apContacts[i];
}

bool oCCollisionList::IsCurrent() const { return m_pVolume && m_pVolume->GetCollisionPass() == m_uPass; }

// The half sizes of an extent's box in its own frame, with r the radius of
// the round kinds: (r, r, r), (r, half height, r), (r, height / 2 + r, r).
oCVec3 oComputeExtentHalfSizes(oCExtentUnion const& extent, float r);

// The scene's physics world of the component's entity, or null.
oIPhysicWorld* oEntityPhysicWorld(oIEntityCpnt const& component);
