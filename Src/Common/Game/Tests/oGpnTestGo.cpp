// The positioning-node finder and steering test objects. The immediate
// renderer's declarations do not mix with the resource headers of a unity
// batch, so this file is built alone.
#include "Game/Tests/oGpnTestGo.h"

#include <cmath>

#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Numbers/oRandom.h"
#include "Kernel/Numbers/oUnit.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oImRenderer.h"
#include "Reflection/oMetaClass.h"
#include "Reflection/oRegisterMember.h"
#include "Serialization/oSerializer.h"
#include "Serialization/oValueTypeSerialize.h"

namespace
{
	constexpr float c_fTwoPi = 6.2831853f;
	// The root's reach on the ground, metres from the origin.
	constexpr float c_fRootHalfExtent = 1000.f;

	// The test objects' random placement: (rand() mod 1000) x 0.001, through
	// the engine's door to the C library generator.
	float oTestRandom01() { return float(oRand() % 1000) * 0.001f; }
} // namespace

// The value indexes the table directly, so the names must stay in the order of EType. A new kind
// needs its name here too: an entry left out would be a null pointer within the accepted range.
char const* oSGpnTestId::GetLabel(int value)
{
	static char const* const c_aszNames[Count] = {"GpnAround", "GpnInCone", "GpnInLine", "GpnInOBox", "GpnGetClosest"};
	if (value == -1)
		return "(None)";
	return value >= 0 && value < Count ? c_aszNames[value] : nullptr;
}

// --- finder test ---------------------------------------------------------------------------

void oCGpnTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Gpn Finder Test");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_iGpnTestId, 212918516)
	->SetLabel("Test Type");
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_fGpnRadius, 212918517);
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_uGpnCount, 212918518);
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_fGpnSpawnRadius, 212918519);
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_bIgnoreGpnRadius, 212918520);
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_fAroundRadiusMin, 212918521);
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_fAroundRadiusMax, 212918522);
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_fConeAngle, 212918523)
	->SetUnit(oCUnit::Rad);
	oREGISTER_ATTRIBUTE(meta, oCGpnTestGo, m_fLineLength, 212918524);
}
oREGISTER_CLASS(oCGpnTestGo)

oCGpnTestGo::oCGpnTestGo()
{
	SetGameUpdatable(true);
	// The bounds are set before any node is added: a square from -1000 to 1000 on both ground
	// axes.
	m_oRoot.SetRootBounding({{-c_fRootHalfExtent, -c_fRootHalfExtent}, {c_fRootHalfExtent, c_fRootHalfExtent}});
}

// The body runs before the members are destroyed, so m_oRoot still exists while the nodes are
// taken out of it. This also frees the nodes of an object destroyed without a GameStop.
oCGpnTestGo::~oCGpnTestGo() { _DestroyNodes(); }

// No version is consulted, so the stored form is fixed as it stands: a new field needs a higher
// minor version and a test for it on loading.
bool oCGpnTestGo::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && s.Serialize(m_uGpnCount, nullptr) && s.Serialize(m_fGpnRadius, nullptr) &&
		   s.Serialize(m_fGpnSpawnRadius, nullptr) && s.Serialize(m_iGpnTestId, nullptr) && s.Serialize(m_bIgnoreGpnRadius, nullptr) &&
		   s.Serialize(m_fAroundRadiusMin, nullptr) && s.Serialize(m_fAroundRadiusMax, nullptr) && s.Serialize(m_fConeAngle, nullptr) &&
		   s.Serialize(m_fLineLength, nullptr);
}

void oCGpnTestGo::GameStart()
{
	oCPosRotGo::GameStart();
	// A start after a start without stop rebuilds rather than piles up.
	_DestroyNodes();
	// Nodes are scattered round the initial position, while the queries start from the current
	// one, so moving the object during play moves the query across a fixed set of nodes.
	oCVec3 const centre = GetInitialPos();
	for (uint32_t i = 0; i < m_uGpnCount; ++i)
	{
		oCGlobalPositioningNode* node = oNew<oCGlobalPositioningNode>();
		// The list owns the node and the root only refers to it; _DestroyNodes finds nodes to free
		// through this list alone.
		m_apNodes.AddCopy(node);
		// A draw runs from 0 to 0.999 in steps of 0.001. A draw of 0.25 gives an angle of about
		// 1.571, whose sine is 1 and cosine 0, so the node lies toward +X. The angle is drawn
		// before the distance; swapping them changes the layout a given seed produces.
		float const angle = oTestRandom01() * c_fTwoPi;
		// The distance is scaled evenly, not by area, so nodes gather more densely near the
		// centre.
		float const distance = oTestRandom01() * m_fGpnSpawnRadius;
		node->m_v3Position = centre + oCVec3(std::sin(angle) * distance, 0.f, std::cos(angle) * distance);
		node->m_bHasPosition = true;
		node->m_fRadius = m_fGpnRadius;
		node->m_bHasRadius = true;
		m_oRoot.AddGpn(*node);
	}
	// One update after the loop covers all the nodes added, instead of one per node.
	m_oRoot.UpdateTreeForm();
}

void oCGpnTestGo::GameUpdate(oSTime const& time)
{
	oCGameObject::GameUpdate(time);
	// Emptied before the switch, so a kind without a query leaves no result from an earlier frame
	// for DebugDraw to circle.
	m_apFound.Clear();
	m_oRoot.UpdateTreeForm();
	oCVec3 const p = GetPos();
	oCVec3 const f = GetRot().ComputeAt();
	switch (m_iGpnTestId)
	{
	case oSGpnTestId::GpnAround:
		m_oRoot.GetAllGpnAroundPos(&m_apFound, nullptr, p, m_fAroundRadiusMin, m_fAroundRadiusMax, m_bIgnoreGpnRadius);
		break;
	case oSGpnTestId::GpnInCone:
		// The setting is the full opening and the query takes the half angle: the default
		// 1.5707964 becomes 0.7853982, or 45 degrees to each side of the facing.
		m_oRoot.GetAllGpnInCone(&m_apFound, nullptr, p, f, m_fAroundRadiusMin, m_fAroundRadiusMax, m_fConeAngle * 0.5f, m_bIgnoreGpnRadius);
		break;
	case oSGpnTestId::GpnInLine:
		// The line runs m_fLineLength forward from the object. m_fAroundRadiusMax serves as its
		// width setting here, and m_fAroundRadiusMin plays no part.
		m_oRoot.GetAllGpnInLine(&m_apFound, nullptr, p, p + f * m_fLineLength, m_fAroundRadiusMax, m_bIgnoreGpnRadius);
		break;
	default:
		break;
	}
}

void oCGpnTestGo::GameStop()
{
	// The results point at nodes owned by m_apNodes, so they are dropped before those nodes are
	// deleted.
	m_apFound.Clear();
	_DestroyNodes();
	oCPosRotGo::GameStop();
}

void oCGpnTestGo::_DestroyNodes()
{
	for (oCGlobalPositioningNode* node : m_apNodes)
	{
		// Taken out of the root first, so that the root does not keep a pointer to a deleted node.
		m_oRoot.RemoveGpn(*node);
		oDelete(node);
	}
	// The emptied list makes a second call harmless, as when the destructor follows GameStop.
	m_apNodes.Clear();
}

void oCGpnTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oCImDrawOpt const red(oColors::Red);
	oCVec3 const p = GetPos();
	oCVec3 const f = GetRot().ComputeAt();
	switch (m_iGpnTestId)
	{
	case oSGpnTestId::GpnAround:
		// A minimum of zero or less has no inner edge to show, so only the outer circle is drawn.
		if (m_fAroundRadiusMin > 0.f)
			renderer.DrawCircle(p, m_fAroundRadiusMin, oCVec3::UnitY, red);
		renderer.DrawCircle(p, m_fAroundRadiusMax, oCVec3::UnitY, red);
		break;
	case oSGpnTestId::GpnInCone:
		if (m_fAroundRadiusMin > 0.f)
			renderer.DrawFlatYCone(p, f, oColors::Red, m_fAroundRadiusMin, m_fConeAngle);
		// The full opening is passed here, unlike the half angle given to the query.
		renderer.DrawFlatYCone(p, f, oColors::Red, m_fAroundRadiusMax, m_fConeAngle);
		break;
	case oSGpnTestId::GpnInLine:
	{
		// The facing turned a quarter on the ground: (0, 0, 1) gives (-1, 0, 0). Half of
		// m_fAroundRadiusMax goes to each side, so the defaults draw a rectangle 5 wide and 10
		// long.
		oCVec3 const side = oCVec3(-f.m_fZ, 0.f, f.m_fX) * (m_fAroundRadiusMax * 0.5f);
		oCVec3 const e = p + f * m_fLineLength;
		renderer.DrawLine(p + side, p - side, red);
		renderer.DrawLine(p + side, e + side, red);
		renderer.DrawLine(p - side, e - side, red);
		renderer.DrawLine(e + side, e - side, red);
		break;
	}
	default:
		// Kinds without a query: no shape and no node.
		return;
	}
	for (oCGlobalPositioningNode const* node : m_apFound)
		renderer.DrawCircle(node->m_v3Position, node->m_fRadius, oCVec3::UnitY, red);
}

// --- steering test -------------------------------------------------------------------------

void oCSteeringTestGo::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel("Steering Test");
	meta.SetVersion(oCVersion(1, 0));
	oREGISTER_ATTRIBUTE(meta, oCSteeringTestGo, m_oSteeringAngleSettings, 212918476);
}
oREGISTER_CLASS(oCSteeringTestGo)

oCSteeringTestGo::oCSteeringTestGo() : m_oSteeringAngle(m_oSteeringAngleSettings) { SetGameUpdatable(true); }

bool oCSteeringTestGo::Serialize(oISerializer& s)
{
	return oCPosRotGo::Serialize(s) && s.Serialize(m_oSteeringAngleSettings, nullptr);
}

void oCSteeringTestGo::GameStart()
{
	oCPosRotGo::GameStart();
	// The current angle starts at the object's facing, so play begins without a swing from an
	// older angle.
	m_oSteeringAngle.InitCurAngle(GetRot().ComputeAtXZAngle());
}

void oCSteeringTestGo::GameUpdate(oSTime const& time)
{
	oCGameObject::GameUpdate(time);
	// The target is set before the update, so this frame's step already turns toward the present
	// facing.
	m_oSteeringAngle.SetTargetAngle(GetRot().ComputeAtXZAngle());
	m_oSteeringAngle.UpdateCurAngle(time);
}

void oCSteeringTestGo::DebugDraw(oCImRenderer const& renderer, oCDebugDrawInfo const&) const
{
	oCVec3 const p = GetPos();
	float const t = m_oSteeringAngle.GetTargetAngle(), c = m_oSteeringAngle.GetCurAngle();
	// Angles are measured from +Z toward +X: 0 draws along +Z and a quarter turn along +X. Both
	// lines have length 1.
	renderer.DrawLine(p, p + oCVec3(std::sin(t), 0.f, std::cos(t)), oCImDrawOpt(oColors::Green));
	renderer.DrawLine(p, p + oCVec3(std::sin(c), 0.f, std::cos(c)), oCImDrawOpt(oColors::Red));
}
