#pragma once
// The two parts of a trail effect, each a settings/runtime pair
// (Basis/oRsSettings.h): an emitter owns one emit point of the effect's
// trail object and places its head every frame; an effector changes the
// points of the whole tank. This header holds their abstract bases, the
// call records the effect hands them, the two settings groups and the two
// emitters of the engine: the stick (a blade: the ribbon is the surface a
// segment sweeps) and the point (a flat ribbon across its direction,
// bending with mitred corners).
//
// The effect calls, per frame (Render/Trails/oTrailEffect.h):
//
//     emitter.Update(params);                  // moves the head, interpolates
//     effector.UpdateTank(tank, context);      // after every emitter
//
// and emitter.StartEmitIfNeeded(params) and effector.Init(emitPoint) when an
// emitter starts. Only runtimes whose active flag is set are called. Main
// thread only.

#include "Basis/oSettingsGroup.h"
#include "Kernel/Numbers/oRandom.h"
#include "Math/Vectors/oMatrix.h"
#include "Render/Trails/oTrailTank.h"
#include "Threading/oScheduler.h"

class oCDebugDrawInfo;
class oCImRenderer;
class oCOBox3;
class oCTrailEmitPoint;
class oCTrailGraphic3dObject;
class oI3dGraphNode;

// What every emitter call is given.
class oCTrailEmitterParams
{
public:
	oCTrailEmitterParams(oSTime const& time, oCTrailGraphic3dObject* object, oCMatrix4 const* matrix)
		: m_oTime(time), m_pGraphicObject(object), m_pMatrix(matrix)
	{
	}
	oSTime m_oTime;
	oCTrailGraphic3dObject* m_pGraphicObject; // takes the emit points
	oCMatrix4 const* m_pMatrix;               // the emit matrix: the node's (World) or the identity (Local)
};

// What every effector's UpdateTank is given.
class oCTrailEffectorCtx
{
public:
	oCTrailEffectorCtx(oI3dGraphNode const* node, oCMatrix4 const* matrix, oSTime const* time) : m_pTime(time), m_pNode(node), m_pMatrix(matrix) {}
	oSTime const* m_pTime;
	oI3dGraphNode const* m_pNode; // the attach node
	oCMatrix4 const* m_pMatrix;
};

// The generators of unseeded effects (state 1 at start).
extern oCRandom g_oI3dTrailEmitterRandomGen;
extern oCRandom g_oI3dTrailEffectorRandomGen;

// --- emitters ------------------------------------------------------------------------------------

class oI3dTrailEmitterSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oI3dTrailEmitterSetting, oIRsSettings, 290416967)
	oREFLECTED_ABSTRACT
public:
	// The direction from minor 1 on (see the concrete settings for older
	// files); a read refuses a life that is not a positive number and
	// positions, lengths, sizes or directions that are not finite.
	bool Serialize(oISerializer& s) override;
	virtual void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}
	virtual void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const {}

	bool m_bActive = true;
	oCVec3 m_v3Pos = oCVec3(0.f, 0.f, 0.f);       // in the effect's frame
	float m_fLife = 0.5f;                         // seconds: the trail's life time
	float m_fSegmentLength = 1.f;                 // the head fixes a point past it; the interpolation step
	bool m_bInterpolate = false;                  // long segments get curve-filled points
	float m_fSize = 1.f;                          // the head's first width factor
	oCVec3 m_v3Direction = oCVec3(0.f, 1.f, 0.f); // the stick's, or the ribbon's normal; normalised at the start

protected:
	// Older files kept the direction after the concrete class's base part:
	// read it there when the concrete class's stored minor is 0.
	bool _SerializeOldDirection(oISerializer& s, unsigned classId);
	// The particle icon and a circle of radius 0.5 facing the viewer, at the
	// matrix applied to the position.
	void _DrawIconAndCircle(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
	// A zero box at the matrix applied to the position.
	void _PointBox(oCMatrix4 const& matrix, oCOBox3& box) const;
	// A concrete emitter's class: version 1.1, its label, the emitter icon.
	static void _DescribeEmitterClass(oCMetaClass& meta, oCTStr<char> const& label);
};

class oI3dTrailEmitter : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oI3dTrailEmitter, oIRsRuntime, 290416972)
	oREFLECTED_ABSTRACT
public:
	// The emit point forgotten (its owner removes it) and emission off.
	virtual void Clear();
	virtual bool UpdateCanBeMultithreaded() const { return true; }
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const {}
	virtual void GetLocalBox(oCBox3& box, oCMatrix4 const& matrix) const = 0;
	virtual void Update(oCTrailEmitterParams const& params) {}
	// The head's first half-width.
	virtual void Emit(oCTrailEmitterParams const& params) = 0;

	// Takes the settings' active flag; an active emitter without an emit
	// point gets one (a new or recycled trail) and places its head.
	void StartEmitIfNeeded(oCTrailEmitterParams const& params);
	void SetRandom(oCRandom* random) { m_pRandom = random ? random : &g_oI3dTrailEmitterRandomGen; }
	oCRandom* GetRandom() const { return m_pRandom; }
	// Units per second from last to now; 0 for a step of 1e-7 s or less.
	void UpdateSpeed(oCVec3 const& last, oCVec3 const& now, float dt);
	// v's component over d's on the first axis where d is not zero (0 when d is).
	float FindColinearCoeff(oCVec3 const& d, oCVec3 const& v) const;
	// Fills the segment between points index - 2 and index - 1 with up to 9
	// curve points spaced by step (see the source); their count. Nothing
	// when an end of the segment is itself interpolated.
	unsigned InterpolatePoint(unsigned index, oCTVector<oCTrailPoint>& points, float step) const;
	// The four-point cubic through y1 (mu 0) and y2 (mu 1).
	oCVec3 CubicInterpolate(oCVec3 const& y0, oCVec3 const& y1, oCVec3 const& y2, oCVec3 const& y3, float mu) const;
	oI3dTrailEmitterSetting const* GetEmitterSettings() const { return static_cast<oI3dTrailEmitterSetting const*>(GetSettings()); }

	oCTrailEmitPoint* m_pEmitPoint = nullptr;
	oCVec3 m_v3Direction = oCVec3(0.f, 1.f, 0.f);
	float m_fSpeed = 0.f;
	oCVec3 m_v3LastPos = oCVec3(0.f, 0.f, 0.f);
	bool m_bEmitting = true;
	bool m_bActive = true;
	oCRandom* m_pRandom = &g_oI3dTrailEmitterRandomGen;

protected:
	// The emission point through the emit matrix into world, the speed from
	// the last one and the last one updated; whether there is an emit point
	// to move (false also without settings).
	bool _TrackEmissionPoint(oCTrailEmitterParams const& params, oCVec3& world);
	// The settings drawn at the emit matrix followed by the node's.
	void _DrawSettingsAt(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const;
};

// --- effectors -----------------------------------------------------------------------------------

class oI3dTrailEffectorSetting : public oIRsSettings
{
	oREFLECTED_VIRTUAL_CLASS(oI3dTrailEffectorSetting, oIRsSettings, 290416923)
	oREFLECTED_ABSTRACT
public:
	// The base part, then the active flag.
	bool Serialize(oISerializer& s) override;
	virtual void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const {}

	bool GetActive() const { return m_bActive; }
	void UiSetActive(bool active) { m_bActive = active; }

	bool m_bActive = true;
};

class oI3dTrailEffector : public oIRsRuntime
{
	oREFLECTED_VIRTUAL_CLASS(oI3dTrailEffector, oIRsRuntime, 290416928)
	oREFLECTED_ABSTRACT
public:
	// Takes the settings' active flag.
	void OnSettingsChanged() override;
	// When an emitter starts: the head's first values.
	virtual void Init(oCTrailEmitPoint& point) {}
	virtual void UpdateTank(oCTrailTank& tank, oCTrailEffectorCtx const& context) = 0;
	virtual void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const {}
	virtual void Stop(bool immediate) {}
	virtual bool UpdateCanBeMultithreaded() const { return true; }

	void SetRandom(oCRandom* random) { m_pRandom = random ? random : &g_oI3dTrailEffectorRandomGen; }
	oCRandom* GetRandom() const { return m_pRandom; }
	// The settings as the concrete class that made this runtime.
	template <class TSettings>
	TSettings const* GetSettingsAs() const
	{
		return static_cast<TSettings const*>(GetSettings());
	}

	bool m_bActive = true;
	oCRandom* m_pRandom = &g_oI3dTrailEffectorRandomGen;
};

// Whether every component is finite.
bool oIsFiniteTrailVec(oCVec3 const& v);
// On loading, a value that is not finite refuses the record with a clear
// error naming what; true when saving or finite.
bool oRefuseTrailValueNotFinite(oISerializer& s, bool finite, char const* what);

// Every point of every trail of the tank that has points (recycled ones
// too), oldest first, with its age ratio: fn(trail, point, ratio).
template <class TFn>
void oTForEachTrailPoint(oCTrailTank& tank, TFn&& fn)
{
	for (oCTrail* trail : tank.GetTrails())
	{
		unsigned const n = trail->GetPointCount();
		oCTrailPoint* points = trail->m_aPoints.GetData();
		for (unsigned i = 0; i < n; ++i)
			fn(*trail, points[i], points[i].ComputeAgeRatio(trail->m_fLifeTime));
	}
}

// --- the two groups of an effect's description -----------------------------------------------------

class oCTrailEmittersSettings : public oCTRsSettingsGroup<oI3dTrailEmitterSetting>
{
	oREFLECTED_VIRTUAL_CLASS(oCTrailEmittersSettings, oIRsSettingsGroup, 290416996)
public:
	// One emitter: its own box at the matrix; several: the union of their
	// world bounds under an identity orientation; none: an empty box.
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
};

class oCTrailModifiersSettings : public oCTRsSettingsGroup<oI3dTrailEffectorSetting>
{
	oREFLECTED_VIRTUAL_CLASS(oCTrailModifiersSettings, oIRsSettingsGroup, 290417000)
public:
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const;
};

// --- the stick and point emitters ------------------------------------------------------------------

class oC3dTrailEmitterStickSettings : public oI3dTrailEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEmitterStickSettings, oI3dTrailEmitterSetting, 290416947)
public:
	oIMetaClass const* GetRuntimeClass() const override;
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override
	{
		_DrawIconAndCircle(matrix, renderer, info);
	}
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override { _PointBox(matrix, box); }
};

// The ribbon's edges are the stick's ends: the position ± the direction ×
// the head's size, in the effect's frame.
class oC3dTrailEmitterStick : public oI3dTrailEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEmitterStick, oI3dTrailEmitter, 290416936)
public:
	void Emit(oCTrailEmitterParams const& params) override;
	void Update(oCTrailEmitterParams const& params) override;
	void GetLocalBox(oCBox3& box, oCMatrix4 const& matrix) const override {}
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const override;
};

class oC3dTrailEmitterPointSettings : public oI3dTrailEmitterSetting
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEmitterPointSettings, oI3dTrailEmitterSetting, 291722915)
public:
	oIMetaClass const* GetRuntimeClass() const override;
	// The base part, the old direction (minor 0), the mitre flag.
	bool Serialize(oISerializer& s) override;
	void DebugDrawAt(oCMatrix4 const& matrix, oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override
	{
		_DrawIconAndCircle(matrix, renderer, info);
	}
	void ComputeWorldBoxAt(oCMatrix4 const& matrix, oCOBox3& box) const override { _PointBox(matrix, box); }

	bool m_bMiterCorners = true; // corners widen so that the ribbon keeps its width
};

// The ribbon lies across the direction D (its normal, not moved by the emit
// matrix) and bends at every fixed point on the bisector of its corner.
class oC3dTrailEmitterPoint : public oI3dTrailEmitter
{
	oREFLECTED_VIRTUAL_CLASS(oC3dTrailEmitterPoint, oI3dTrailEmitter, 291722908)
public:
	void Emit(oCTrailEmitterParams const& params) override;
	void Update(oCTrailEmitterParams const& params) override;
	void GetLocalBox(oCBox3& box, oCMatrix4 const& matrix) const override {}
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info, oI3dGraphNode const& node, oCMatrix4 const& matrix) const override;
	// Point i's half-width on the bisector of its corner, in the plane
	// across D; a corner collinear with D keeps its half-width.
	void OrientPoint(unsigned i, oCTVector<oCTrailPoint>& points, bool miter) const;
};
