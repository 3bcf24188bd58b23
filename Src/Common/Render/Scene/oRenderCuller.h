#pragma once
// Render cullers: whether the bounds of a primitive or a light can be skipped
// in a view. Answers are conservative: true means the shape certainly lies
// outside what is drawn.
//
//     oCFrustumRenderCuller culler;
//     culler.Setup(view, frustum, eye, nearZ, farZ);   // copies the planes (and lays them out for the box test)
//     if (!culler.IsBoxCulled(object.GetWorldBounds())) pass.AddObject(...);
//
// oCFrustumRenderCuller keeps the view's planes; oCSphereRenderCuller and
// oCConeRenderCuller keep what touches a sphere or a cone their owner sets; oCPlanesetsRenderCuller is the
// frustum plus occluder volumes that its owner fills at each Setup (the
// first occluder that holds the whole shape culls it). Main thread only; the
// tests only read, so one set-up culler may be asked from several threads.

#include "Kernel/Containers/oVector.h"
#include "Math/Vectors/oMatrix.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Vectors/oVec.h"

// A plane set's box test laid out a plane a lane (two groups of four lanes):
// per plane its normal, the sign masks that pick its near corner and its
// distance + 0.001, all taken once at Set. It forms the same corner, the same
// products in the same order and the same comparison as
// oCPlaneSet::IsBoxOutside, so both give the same answer for every box (NaN,
// empty and infinite ones too); it only tests every plane at once instead of
// branching plane by plane. Lanes past the set's count compare against NaN:
// never outside.
class oCPlaneSetLanes
{
public:
	oCPlaneSetLanes() { Set(oCPlaneSet()); }

	void Set(oCPlaneSet const& planes);
	bool IsBoxOutside(oCBox3 const& box) const;

private:
	struct alignas(16) oSGroup
	{
		float m_afNormalX[4];
		float m_afNormalY[4];
		float m_afNormalZ[4];
		uint32_t m_auSignX[4]; // all bits when the normal's sign bit is set
		uint32_t m_auSignY[4];
		uint32_t m_auSignZ[4];
		float m_afLimit[4]; // distance + 0.001
	};
	oSGroup m_aGroups[2];
};

class oIRenderCuller
{
public:
	virtual ~oIRenderCuller() = default;

	virtual void Setup(oCMatrix4 const& view, oCFrustum const& frustum, oCVec3 const& eye, float nearZ, float farZ) = 0;
	virtual bool IsBoxCulled(oCBox3 const& box) const = 0;
	// direction: unit axis; range: length along it; angle: half angle, radians.
	virtual bool IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const = 0;
	virtual bool IsSphereCulled(oCVec3 const& centre, float radius) const = 0;
};

class oCFrustumRenderCuller : public oIRenderCuller
{
public:
	oCFrustumRenderCuller() { m_oLanes.Set(m_oPlanes); }

	void Setup(oCMatrix4 const& view, oCFrustum const& frustum, oCVec3 const& eye, float nearZ, float farZ) override;
	// The planes' IsBoxOutside, answered from their lane copy.
	bool IsBoxCulled(oCBox3 const& box) const override;
	bool IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const override
	{
		return m_oPlanes.IsConeOutside(apex, direction, range, angle);
	}
	bool IsSphereCulled(oCVec3 const& centre, float radius) const override
	{
		return m_oPlanes.IsSphereOutside(centre, radius);
	}

	oCPlaneSet const& GetPlanes() const { return m_oPlanes; }

private:
	oCFrustum m_oPlanes;
	oCPlaneSetLanes m_oLanes;
};

class oCSphereRenderCuller : public oIRenderCuller
{
public:
	// The sphere is its owner's: Setup leaves it.
	void Setup(oCMatrix4 const&, oCFrustum const&, oCVec3 const&, float, float) override {}
	bool IsBoxCulled(oCBox3 const& box) const override;
	bool IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const override;
	// Touching spheres are kept: culled only when (r + R)^2 < d^2.
	bool IsSphereCulled(oCVec3 const& centre, float radius) const override;

	oCVec3 m_v3Centre = oCVec3(0.f, 0.f, 0.f);
	float m_fRadius = 0.f; // metres
	uint32_t m_uReserved = 0;
};

// Keeps what touches a cone its owner sets (a spot light's reach).
class oCConeRenderCuller : public oIRenderCuller
{
public:
	// The cone is its owner's: Setup leaves it.
	void Setup(oCMatrix4 const&, oCFrustum const&, oCVec3 const&, float, float) override {}
	bool IsBoxCulled(oCBox3 const& box) const override;
	// Conservative: the tested cone's bounding sphere against this cone.
	bool IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const override;
	bool IsSphereCulled(oCVec3 const& centre, float radius) const override;

	oCVec3 m_v3Apex = oCVec3(0.f, 0.f, 0.f);
	oCVec3 m_v3Direction = oCVec3(0.f, 0.f, 1.f); // unit
	float m_fRange = 0.f;                         // metres
	float m_fAngle = 0.f;                         // half angle, radians
};

// What a plane-sets culler hands its owner at each Setup.
struct oSRenderCullerSetup
{
	oCMatrix4 const* m_pView;
	oCFrustum const* m_pFrustum;
	oCVec3 m_v3Eye;
	float m_fNear;
	float m_fFar;
};

class oCPlanesetsRenderCuller : public oIRenderCuller
{
public:
	// The owner's call that fills the occluders for the new view.
	typedef void (*oTSetupCall)(void* owner, oCPlanesetsRenderCuller& culler, oSRenderCullerSetup const& setup);

	oCPlanesetsRenderCuller() { m_oFrustumLanes.Set(m_oFrustum); }

	void Setup(oCMatrix4 const& view, oCFrustum const& frustum, oCVec3 const& eye, float nearZ, float farZ) override;
	bool IsBoxCulled(oCBox3 const& box) const override;
	bool IsConeCulled(oCVec3 const& apex, oCVec3 const& direction, float range, float angle) const override;
	bool IsSphereCulled(oCVec3 const& centre, float radius) const override;

	void SetSetupCall(void* owner, oTSetupCall call)
	{
		m_pOwner = owner;
		m_pfSetupCall = call;
	}
	oCPlaneSet const& GetFrustumPlanes() const { return m_oFrustum; }
	// Tested in order; the owner refills them (storage kept between frames).
	oCTVector<oCPlaneSet>& GrabOccluders() { return m_aOccluders; }
	oCTVector<oCPlaneSet> const& GetOccluders() const { return m_aOccluders; }

private:
	oCFrustum m_oFrustum;
	oCPlaneSetLanes m_oFrustumLanes;
	oCTVector<oCPlaneSet> m_aOccluders;
	void* m_pOwner = nullptr;
	oTSetupCall m_pfSetupCall = nullptr;
};
