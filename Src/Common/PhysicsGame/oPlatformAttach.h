#pragma once
// Riding moving platforms. A rider derives from oIPlatformAttachable and
// registers with the scene's oCPlatformingSceneContext; a platform owns an
// oCPlatformAttachPoint (the static shape-list component embeds one) and,
// each time it is about to move its physics object, takes new passengers
// and moves all of them by the same displacement:
//
//     point.Initialize(context, &platformObject);
//     point.CheckAttach();              // riders standing on it, not carried yet
//     point.Move(newPos - oldPos);      // MoveWithPlatform on each, in order
//     rider.CheckPlatformDetach();      // the rider's own choice of when
//
// A rider stands on a platform when a contact between its own collision
// and the platform's object has a normal whose y is above 0.01 (normals
// point from the platform towards the rider). A rider carried by one
// platform is never taken by another: it must detach first. Rotation of a
// platform is not passed on. Invariant: a rider is in a point's passenger
// list exactly when its attach point names that point; a point going away,
// and a rider unregistering or going away, detach first, so neither keeps a
// pointer to the other. Main thread only.

#include "Basis/oGameScene.h"
#include "Game/Objects/oPosRotGo.h"
#include "Kernel/Containers/oVector.h"

class oIPhysicObject;
class oIRigidObject;
class oIPlatformAttachable;
class oCPlatformingSceneContext;

class oCPlatformAttachPoint
{
	oREFLECTED_CLASS(oCPlatformAttachPoint, oCNullClass, 0xED072CA)
public:
	oCPlatformAttachPoint() = default;
	// Both pointers and the list; the riders still name the original.
	oCPlatformAttachPoint(oCPlatformAttachPoint const&) = default;
	oCPlatformAttachPoint& operator=(oCPlatformAttachPoint const&) = delete;
	// Riders that name this point are detached.
	~oCPlatformAttachPoint();

	void Initialize(oCPlatformingSceneContext& context, oIPhysicObject* platform);
	// Only the platform object (null when it goes).
	void SetPlatformObject(oIPhysicObject* platform) { m_pPlatform = platform; }
	// Both pointers null: the point takes no passengers until initialised again.
	void Reset()
	{
		m_pContext = nullptr;
		m_pPlatform = nullptr;
	}
	// Nothing without a platform object or a context.
	void CheckAttach();
	void Attach(oIPlatformAttachable& rider);
	void Move(oCVec3 const& displacement);
	void Detach(oIPlatformAttachable& rider);
	// Every passenger, as when the platform goes.
	void DetachAll();

	oIPhysicObject* GetPlatformObject() const { return m_pPlatform; }
	oCPlatformingSceneContext* GetContext() const { return m_pContext; }
	oCTVector<oIPlatformAttachable*> const& GetPassengers() const { return m_apPassengers; }

private:
	oIPhysicObject* m_pPlatform = nullptr;
	oCPlatformingSceneContext* m_pContext = nullptr;
	oCTVector<oIPlatformAttachable*> m_apPassengers;
};

class oIPlatformAttachable : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oIPlatformAttachable, oCPosRotGo, 0xED06F63)
	oREFLECTED_ABSTRACT
public:
	oIPlatformAttachable() = default;
	~oIPlatformAttachable() override;

	// Detaches from the platform it rides.
	void OnGameUnregister() override;

	// Moves the rider by the platform's displacement.
	virtual void MoveWithPlatform(oCVec3 const& displacement) = 0;
	// Whether the rider's own collision stands on the point's platform
	// object; false without either.
	virtual bool CanAttachTo(oCPlatformAttachPoint& point);

	// Detaches when it no longer stands on the platform it rides.
	void CheckPlatformDetach();
	// Nothing when it rides nothing.
	void Detach();

	oIRigidObject* GetOwnCollision() const { return m_pOwnCollision; }
	void SetOwnCollision(oIRigidObject* collision) { m_pOwnCollision = collision; }
	oCPlatformAttachPoint* GetAttachPoint() const { return m_pAttachPoint; }
	// The attach point's side of the invariant only.
	void _SetAttachPoint(oCPlatformAttachPoint* point) { m_pAttachPoint = point; }

protected:
	oIRigidObject* m_pOwnCollision = nullptr;
	oCPlatformAttachPoint* m_pAttachPoint = nullptr;
};

class oCPlatformingSceneContext : public oIGameSceneContext
{
	oREFLECTED_VIRTUAL_CLASS(oCPlatformingSceneContext, oIGameSceneContext, 0xDF6C906)
public:
	oCPlatformingSceneContext() = default;
	~oCPlatformingSceneContext() override = default;

	// Once each, in registration order.
	void RegisterAttachable(oIPlatformAttachable& rider);
	void UnregisterAttachable(oIPlatformAttachable& rider);

	oCTVector<oIPlatformAttachable*> const& GetAttachables() const { return m_apAttachables; }

private:
	oCTVector<oIPlatformAttachable*> m_apAttachables;
};
