#pragma once
// Level objects of test levels that show, live, what the positioning root
// and the steering angle compute:
//
//     oCGpnTestGo       scatters m_uGpnCount nodes of its own root within
//                       m_fGpnSpawnRadius at start (rand(), seeded by whoever
//                       starts it) and runs one query from its place every
//                       frame: around (0), in its facing cone (1) or along
//                       its facing line (2); other kinds query nothing. It
//                       draws the query's shape in red and a circle round
//                       every node found.
//     oCSteeringTestGo  turns a steering angle toward its own facing: a
//                       green line toward the target angle, a red one along
//                       the current angle.
//
// Both ask the game view for debug drawing. Stored forms: the positioned
// object, then for the finder m_uGpnCount, m_fGpnRadius, m_fGpnSpawnRadius,
// m_iGpnTestId, m_bIgnoreGpnRadius, m_fAroundRadiusMin, m_fAroundRadiusMax,
// m_fConeAngle, m_fLineLength (not the registration order), for the
// steering test its settings embedded. Main thread only.

#include "Game/Objects/oPosRotGo.h"
#include "Spatial/Positioning/oGlobalPositioningNode.h"
#include "Spatial/Steering/oSteering.h"

// The finder's query kinds; only the first three run a query.
struct oSGpnTestId
{
	enum EType
	{
		GpnAround,
		GpnInCone,
		GpnInLine,
		GpnInOBox,
		GpnGetClosest,
		Count
	};
	// "(None)" for -1, the kind's name for 0 to 4, null otherwise.
	static char const* GetLabel(int value);
};

class oCGpnTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCGpnTestGo, oCPosRotGo, 212918515)
public:
	oCGpnTestGo();
	oCGpnTestGo(oCGpnTestGo const&) = delete;
	oCGpnTestGo& operator=(oCGpnTestGo const&) = delete;
	~oCGpnTestGo() override;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameUpdate(oSTime const& time) override;
	void GameStop() override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }

	oCGlobalPositioningNodeRoot const& GetRoot() const { return m_oRoot; }
	oCTVector<oCGlobalPositioningNode*> const& GetNodes() const { return m_apNodes; }
	oCGlobalPositioningNodeRoot::oTResult const& GetFound() const { return m_apFound; }

	int m_iGpnTestId = oSGpnTestId::GpnAround;
	float m_fGpnRadius = 0.5f;
	uint32_t m_uGpnCount = 5;
	float m_fGpnSpawnRadius = 10.f;
	bool m_bIgnoreGpnRadius = false;
	float m_fAroundRadiusMin = 1.f;
	float m_fAroundRadiusMax = 5.f;
	float m_fConeAngle = 1.5707964f; // radians, the full opening
	float m_fLineLength = 10.f;

private:
	void _DestroyNodes();

	oCGlobalPositioningNodeRoot m_oRoot;
	oCTVector<oCGlobalPositioningNode*> m_apNodes; // owned
	oCGlobalPositioningNodeRoot::oTResult m_apFound;
};

class oCSteeringTestGo : public oCPosRotGo
{
	oREFLECTED_VIRTUAL_CLASS(oCSteeringTestGo, oCPosRotGo, 212918475)
public:
	oCSteeringTestGo();
	oCSteeringTestGo(oCSteeringTestGo const&) = delete;
	oCSteeringTestGo& operator=(oCSteeringTestGo const&) = delete;

	bool Serialize(oISerializer& s) override;
	void GameStart() override;
	void GameUpdate(oSTime const& time) override;
	void DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const& info) const override;
	bool IsDebugDrawRequested() const override { return true; }

	oCSteeringAngle const& GetAngle() const { return m_oSteeringAngle; }

	oCSteeringAngleSettings m_oSteeringAngleSettings;

private:
	oCSteeringAngle m_oSteeringAngle;
};
