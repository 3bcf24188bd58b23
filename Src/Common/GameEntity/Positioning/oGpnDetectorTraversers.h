#pragma once
// Detector traversers: the geometric questions a positioning-node detector
// asks each time it is queried. Each kind is stored settings, edited per
// detector, and a run-time object that owns one node query, follows the
// settings' pickers and, on demand, feeds their current values into the
// query and runs it:
//
//     around position   every node whose circle meets the ring [min, max]
//     in cone           every node meeting the flat sector (full angle)
//     in line           every node meeting the corridor of a width
//     closest           the one node nearest the centre, within max
//     best facing       the one node that best combines nearness and facing
//
// All traversers of one detector share the common settings: the filter (root
// and flag conditions), an optional height band, the line-of-sight request
// and the own-node rule. Every geometric candidate also passes the
// detector's own test (the detector call), so a node already found by an
// earlier traverser of the same detector is refused.
//
// A run-time traverser is made when its detector links, attached to its
// root when the detector activates (a root missing then stays missing until
// the next activation) and detached when it deactivates; while detached it
// finds nothing. Main thread only.

#include "GameEntity/Positioning/oEntityCpntGpn.h"
#include "Spatial/Positioning/oGpnTraversers.h"

class oIGpnDetectorTraverser;

class oCGpnDetectorTraverserCommonSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnDetectorTraverserCommonSettings, oISerializable, 278500499)
public:
	static constexpr unsigned c_uMinor = 2;

	oCGpnDetectorTraverserCommonSettings();
	oCGpnDetectorTraverserCommonSettings(oCGpnDetectorTraverserCommonSettings const&) = delete;
	oCGpnDetectorTraverserCommonSettings& operator=(oCGpnDetectorTraverserCommonSettings const&) = delete;

	// Filter, former position, former locator, a bool (the height test's
	// default for minors 0 and 1), max and min height, a bool (the line of
	// sight's default for minor 0), ignore own node, then the line-of-sight
	// picker (minor 1 on) and the height-test picker (minor 2 on). Both bools
	// are written false.
	bool Serialize(oISerializer& s) override;

	void SetOwner(oIEntityCpntSettings& owner);
	void ClearOwner(oIEntityCpntSettings& owner) { m_oFilter.ClearOwner(owner); }
	void OnGameRegister();
	void OnGameUnregister();

	oCGpnFilter m_oFilter;
	oCEntityCpntValuePicker m_oHeightTest; // bool
	float m_fMaxHeight = 1.5f;             // relative to the detection centre
	float m_fMinHeight = -0.5f;
	oCEntityCpntValuePicker m_oLineOfSight; // bool
	bool m_bIgnoreOwnNode = true;
	// Older detectors kept one position and locator for all; copied into
	// each traverser when such data is read.
	oCEntityCpntValuePicker m_oFormerPosition;
	oC3dGraphicObjectCpntLocator m_oFormerLocator;
};

class oIGpnDetectorTraverserSettings : public oISerializable
{
	oREFLECTED_VIRTUAL_CLASS(oIGpnDetectorTraverserSettings, oISerializable, 278500505)
	oREFLECTED_ABSTRACT
public:
	static constexpr unsigned c_uMinor = 2;

	oIGpnDetectorTraverserSettings();
	oIGpnDetectorTraverserSettings(oIGpnDetectorTraverserSettings const&) = delete;
	oIGpnDetectorTraverserSettings& operator=(oIGpnDetectorTraverserSettings const&) = delete;

	// Active (its default forced true for minor 0), ignore radius, then
	// (minor 2 on) position and locator.
	bool Serialize(oISerializer& s) override;

	// Makes the run-time traverser of the kind into out and initialises it.
	virtual void SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out, oCGpnDetectorTraverserCommonSettings const& common) const = 0;
	virtual void SetOwner(oIEntityCpntSettings& owner);
	virtual void OnGameRegister();
	virtual void OnGameUnregister();

	oCEntityCpntValuePicker m_oActive; // bool
	bool m_bIgnoreRadius = false;
	oCEntityCpntValuePicker m_oPosition; // vec3; used only when linked to a value
	oC3dGraphicObjectCpntLocator m_oLocator;
};

class oIGpnDetectorTraverser
{
public:
	oIGpnDetectorTraverser() = default;
	oIGpnDetectorTraverser(oIGpnDetectorTraverser const&) = delete;
	oIGpnDetectorTraverser& operator=(oIGpnDetectorTraverser const&) = delete;
	virtual ~oIGpnDetectorTraverser() = default;

	// Stores the three, binds the locator and the listeners, configures the
	// query (flags, ignore radius); each kind then binds its own.
	virtual void Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common, oCEntity& entity);
	virtual void Destroy();
	virtual void DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const = 0;
	virtual oIGpnTraverser& GrabTraverser() = 0;

	// The detector's per-node test, asked for every geometric candidate.
	void SetDetectorCall(oTGpnFilter const& call);
	// Attaches the query to the root of the filter's id when the scene has it
	// (never creating one); detached otherwise.
	void InitTraverser();
	void DisableTraverser();
	bool IsAttached() { return GrabTraverser().GetRoot() != nullptr; }
	// Appends the accepted nodes when active and attached; nothing otherwise.
	void ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out);
	bool IsActive() const { return m_oActiveListener.GetValue().GetBool(); }
	// The position value when linked to one, else the locator's (or the
	// entity's) translation.
	oCVec3 GetDetectionCenter() const;
	void ComputeDetectorLocator(oCMatrix4& out) const;

	oIGpnDetectorTraverserSettings const* GetSettings() const { return m_pSettings; }
	oCGpnDetectorTraverserCommonSettings const* GetCommonSettings() const { return m_pCommon; }
	oCEntity* GetEntity() const { return m_pEntity; }
	bool IsHeightTested() const { return m_oHeightTestListener.GetValue().GetBool(); }

protected:
	virtual void _ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out) = 0;
	// The direction value when linked to a long enough one, else the Z axis
	// of the kind's locator (or the entity), normalised; fallback when that
	// has no length either.
	oCVec3 _ComputeForward(oCEntityCpntValueListener const& direction, oCWorldLocator const& locator, oCVec3 const& fallback) const;
	// For a single-node kind: the node, unless out holds it already.
	static void _AddBest(oCTVector<oCGlobalPositioningNode const*>& out, oCGlobalPositioningNode const* node);

	oCEntityCpntValueListener m_oHeightTestListener;
	oCEntityCpntValueListener m_oPositionListener;
	oCWorldLocator m_oLocator;
	oCEntityCpntValueListener m_oActiveListener;
	oCEntity* m_pEntity = nullptr;                                   // not owned
	oIGpnDetectorTraverserSettings const* m_pSettings = nullptr;     // not owned
	oCGpnDetectorTraverserCommonSettings const* m_pCommon = nullptr; // not owned
	oTGpnFilter m_oDetectorCall;

private:
	void _CommonInitTraverser(oIGpnTraverser& query);
};

// --- the five kinds ------------------------------------------------------------------------------

class oCGpnDetectorAroundPositionTraverserSettings : public oIGpnDetectorTraverserSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnDetectorAroundPositionTraverserSettings, oIGpnDetectorTraverserSettings, 278500506)
public:
	oCGpnDetectorAroundPositionTraverserSettings();
	bool Serialize(oISerializer& s) override;
	void SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out, oCGpnDetectorTraverserCommonSettings const& common) const override;
	void SetOwner(oIEntityCpntSettings& owner) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void UpdateFromOldSerialization(oCEntityCpntValuePicker const& max, oCEntityCpntValuePicker const& min);

	oCEntityCpntValuePicker m_oMinDistance; // float
	oCEntityCpntValuePicker m_oMaxDistance; // float
};

class oCGpnDetectorAroundPositionTraverser : public oIGpnDetectorTraverser
{
public:
	void Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common, oCEntity& entity) override;
	void Destroy() override;
	void DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const override;
	oIGpnTraverser& GrabTraverser() override { return m_oQuery; }

protected:
	void _ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out) override;

private:
	oCEntityCpntValueListener m_oMin;
	oCEntityCpntValueListener m_oMax;
	oCGpnAroundPosTraverser m_oQuery;
};

class oCGpnDetectorInConeTraverserSettings : public oIGpnDetectorTraverserSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnDetectorInConeTraverserSettings, oIGpnDetectorTraverserSettings, 278530205)
public:
	oCGpnDetectorInConeTraverserSettings();
	bool Serialize(oISerializer& s) override;
	void SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out, oCGpnDetectorTraverserCommonSettings const& common) const override;
	void SetOwner(oIEntityCpntSettings& owner) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void UpdateFromOldSerialization(oCEntityCpntValuePicker const& max, oCEntityCpntValuePicker const& min, oCEntityCpntValuePicker const& angle,
		oCEntityCpntValuePicker const& direction, oC3dGraphicObjectCpntLocator const& locator);

	oCEntityCpntValuePicker m_oMinDistance; // float
	oCEntityCpntValuePicker m_oMaxDistance; // float
	oCEntityCpntValuePicker m_oAngle;       // float, full opening in radians
	oCEntityCpntValuePicker m_oDirection;   // vec3
	oC3dGraphicObjectCpntLocator m_oDirectionLocator;
};

class oCGpnDetectorInConeTraverser : public oIGpnDetectorTraverser
{
public:
	void Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common, oCEntity& entity) override;
	void Destroy() override;
	void DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const override;
	oIGpnTraverser& GrabTraverser() override { return m_oQuery; }
	oCGpnInConeTraverser const& GetQuery() const { return m_oQuery; }

protected:
	void _ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out) override;

private:
	oCEntityCpntValueListener m_oMin;
	oCEntityCpntValueListener m_oMax;
	oCEntityCpntValueListener m_oAngle;
	oCEntityCpntValueListener m_oDirection;
	oCWorldLocator m_oDirectionLocator;
	oCGpnInConeTraverser m_oQuery;
};

class oCGpnDetectorInLineTraverserSettings : public oIGpnDetectorTraverserSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnDetectorInLineTraverserSettings, oIGpnDetectorTraverserSettings, 278532022)
public:
	oCGpnDetectorInLineTraverserSettings();
	bool Serialize(oISerializer& s) override;
	void SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out, oCGpnDetectorTraverserCommonSettings const& common) const override;
	void SetOwner(oIEntityCpntSettings& owner) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void UpdateFromOldSerialization(oCEntityCpntValuePicker const& width, oCEntityCpntValuePicker const& length,
		oCEntityCpntValuePicker const& direction, oC3dGraphicObjectCpntLocator const& locator);

	oCEntityCpntValuePicker m_oWidth;     // float
	oCEntityCpntValuePicker m_oLength;    // float
	oCEntityCpntValuePicker m_oDirection; // vec3
	oC3dGraphicObjectCpntLocator m_oDirectionLocator;
};

class oCGpnDetectorInLineTraverser : public oIGpnDetectorTraverser
{
public:
	void Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common, oCEntity& entity) override;
	void Destroy() override;
	void DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const override;
	oIGpnTraverser& GrabTraverser() override { return m_oQuery; }

protected:
	void _ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out) override;

private:
	oCEntityCpntValueListener m_oWidth;
	oCEntityCpntValueListener m_oLength;
	oCEntityCpntValueListener m_oDirection;
	oCWorldLocator m_oDirectionLocator;
	oCGpnInLineTraverser m_oQuery;
};

class oCGpnDetectorClosestTraverserSettings : public oIGpnDetectorTraverserSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnDetectorClosestTraverserSettings, oIGpnDetectorTraverserSettings, 278533198)
public:
	oCGpnDetectorClosestTraverserSettings();
	bool Serialize(oISerializer& s) override;
	void SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out, oCGpnDetectorTraverserCommonSettings const& common) const override;
	void SetOwner(oIEntityCpntSettings& owner) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void UpdateFromOldSerialization(oCEntityCpntValuePicker const& max);

	oCEntityCpntValuePicker m_oMaxDistance; // float; 1e-7 or less: the whole root
};

class oCGpnDetectorClosestTraverser : public oIGpnDetectorTraverser
{
public:
	void Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common, oCEntity& entity) override;
	void Destroy() override;
	void DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const override;
	oIGpnTraverser& GrabTraverser() override { return m_oQuery; }

protected:
	void _ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out) override;

private:
	oCEntityCpntValueListener m_oMax;
	oCClosestGpnTraverser m_oQuery;
};

class oCGpnDetectorFacingTraverserSettings : public oIGpnDetectorTraverserSettings
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnDetectorFacingTraverserSettings, oIGpnDetectorTraverserSettings, 278533197)
public:
	oCGpnDetectorFacingTraverserSettings();
	bool Serialize(oISerializer& s) override;
	void SetupTraverser(oCEntity& entity, oIGpnDetectorTraverser*& out, oCGpnDetectorTraverserCommonSettings const& common) const override;
	void SetOwner(oIEntityCpntSettings& owner) override;
	void OnGameRegister() override;
	void OnGameUnregister() override;
	void UpdateFromOldSerialization(oCEntityCpntValuePicker const& distance, oCEntityCpntValuePicker const& angle,
		oCEntityCpntValuePicker const& direction, oC3dGraphicObjectCpntLocator const& locator, float angleWeight, float distanceWeight);

	oCEntityCpntValuePicker m_oMaxDistance; // float
	oCEntityCpntValuePicker m_oAngle;       // float, full opening in radians
	oCEntityCpntValuePicker m_oDirection;   // vec3
	oC3dGraphicObjectCpntLocator m_oDirectionLocator;
	float m_fAngleWeight = 1.f;
	float m_fDistanceWeight = 1.f;
};

class oCGpnDetectorFacingTraverser : public oIGpnDetectorTraverser
{
public:
	void Init(oIGpnDetectorTraverserSettings const& settings, oCGpnDetectorTraverserCommonSettings const& common, oCEntity& entity) override;
	void Destroy() override;
	void DebugDraw(oCImRenderer const& renderer, oCColor const& colour, oCVec3 const& offset) const override;
	oIGpnTraverser& GrabTraverser() override { return m_oQuery; }
	oCBestFacingGpnTraverser const& GetQuery() const { return m_oQuery; }

protected:
	void _ComputeDetecteds(oCTVector<oCGlobalPositioningNode const*>& out) override;

private:
	oCEntityCpntValueListener m_oMax;
	oCEntityCpntValueListener m_oAngle;
	oCEntityCpntValueListener m_oDirection;
	oCWorldLocator m_oDirectionLocator;
	oCBestFacingGpnTraverser m_oQuery;
};
