/*
 * Tests the position-and-rotation, radius and angle aspects that let an editor change a value
 * through handles. oSTestHandles registers its fields, creates two aspects bound to them and
 * publishes these in static pointers; a subject made with one of the aspects then leads to its
 * pick, move and rotate accesses. The reference frame comes from callbacks that read globals, and
 * since the aspect is shared by the tests, SWorldFrame installs the callbacks and clears them
 * again. The angle aspect is built locally and never registered on the class.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Math/GeometryRecorder.h"
#include "Math/Geometry/oArc.h"
#include "Math/Geometry/oBox.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Spatial/oEditorMetaAspects.h"
#include "Spatial/oMove3dAccess.h"
#include "Spatial/oPick3dAccess.h"

// A value edited through handles: a target with a turn and pick half
// extents, an angle and a radius.
struct oSTestHandles
{
	oREFLECTED_CLASS(oSTestHandles, oCNullClass, 93171)
public:
	oCVec3 m_v3Target;
	oCQuaternion m_qTurn = oCQuaternion::Identity;
	oCVec3 m_v3Half = oCVec3(1.f, 1.f, 1.f);
	float m_fAngle = 0.f;
	float m_fRadius = 0.f;

	// Set when StaticConstructor runs and null until then. They give the tests the same aspect
	// objects that the class registered.
	static oCPosRotMetaAspect* ms_pPosRot;
	static oCRadiusMetaAspect* ms_pRadius;
};
oCPosRotMetaAspect* oSTestHandles::ms_pPosRot = nullptr;
oCRadiusMetaAspect* oSTestHandles::ms_pRadius = nullptr;

void oSTestHandles::StaticConstructor(oCMetaClass& meta)
{
	oIMetaField* target = oREGISTER_ATTRIBUTE(meta, oSTestHandles, m_v3Target, 9317101);
	oIMetaField* turn = oREGISTER_ATTRIBUTE(meta, oSTestHandles, m_qTurn, 9317102);
	oIMetaField* half = oREGISTER_ATTRIBUTE(meta, oSTestHandles, m_v3Half, 9317103);
	// Bound to neither of the aspects below. It is the field that both must disown in the
	// registration test, and the one that AngleArcs binds to its own aspect.
	oREGISTER_ATTRIBUTE(meta, oSTestHandles, m_fAngle, 9317104);
	oIMetaField* radius = oREGISTER_ATTRIBUTE(meta, oSTestHandles, m_fRadius, 9317105);
	ms_pPosRot = oNew<oCPosRotMetaAspect>();
	// The empty name leaves the aspect with its own name, "PosRot", while the radius aspect below
	// is given one explicitly.
	meta.RegisterAspect(*ms_pPosRot, 0, c_sEmpty);
	// The argument order carries the meaning: position, rotation, then the half extents of the
	// pick box.
	ms_pPosRot->SetFromFields(target, turn, half);
	ms_pRadius = oNew<oCRadiusMetaAspect>();
	meta.RegisterAspect(*ms_pRadius, 0, oCTStrLiteral<char>("Radius"));
	ms_pRadius->m_pRadiusField = radius;
	// The radius handle is centred on the target, yet IsExpressionOfField must still answer false
	// for the target: only the radius field counts as expressed.
	ms_pRadius->m_oCenter.m_pField = target;
}
oREGISTER_CLASS(oSTestHandles)

namespace
{
	// The aspect chooses which handles the subject stands for. With a null aspect the same object
	// yields no pick access.
	oCSubject oSubjectOf(oSTestHandles& h, oIMetaAspect const* aspect)
	{
		return oCSubject(oCVariant(&h, *oCTRegisterClass<oSTestHandles>::MetaClass(), false), aspect, 0);
	}
	oCQuaternion oTurn(oCVec3 const& axis, float angle)
	{
		oCQuaternion q;
		q.SetFromAxisAngle(axis, angle);
		return q;
	}
	// Compares component by component, so q and -q do not match although they are the same turn.
	// The expected values therefore fix the sign as well.
	void oExpectNear(oCQuaternion const& a, oCQuaternion const& b)
	{
		EXPECT_NEAR(a.m_fX, b.m_fX, 1e-6f);
		EXPECT_NEAR(a.m_fY, b.m_fY, 1e-6f);
		EXPECT_NEAR(a.m_fZ, b.m_fZ, 1e-6f);
		EXPECT_NEAR(a.m_fW, b.m_fW, 1e-6f);
	}

	// A reference frame set by the test.
	oCQuaternion g_qReference = oCQuaternion::Identity;
	// A global, because the callbacks are plain functions that receive nothing but the subject.
	oCVec3 g_v3Reference;
	oCQuaternion oReferenceRotation(oCSubject const&) { return g_qReference; }
	oCVec3 oReferencePosition(oCSubject const&) { return g_v3Reference; }

	// Restores the world frame whatever a test left.
	struct SWorldFrame
	{
		SWorldFrame()
		{
			// From here on the shared aspect reads the globals. They still hold identity and zero,
			// so a test starts in the world frame until it sets them.
			aspect().m_oReferenceRotation.m_pCallback = &oReferenceRotation;
			aspect().m_oReferencePosition.m_pCallback = &oReferencePosition;
		}
		~SWorldFrame()
		{
			// Runs also when a failed ASSERT leaves the test early, so no reference frame leaks
			// into the next test.
			g_qReference = oCQuaternion::Identity;
			g_v3Reference = oCVec3::Null;
			aspect().m_oReferenceRotation.m_pCallback = nullptr;
			aspect().m_oReferencePosition.m_pCallback = nullptr;
		}
		static oCPosRotMetaAspect& aspect() { return *oSTestHandles::ms_pPosRot; }
	};
} // namespace

TEST(EditorMetaAspects, PosRotRegistersItsThreeAdapters)
{
	oCPosRotMetaAspect const* aspect = oSTestHandles::ms_pPosRot;
	ASSERT_NE(aspect, nullptr);
	EXPECT_EQ(std::string(aspect->GetName().GetPtr()), "PosRot") << "registered without a name, it keeps its own";
	EXPECT_EQ(aspect->GetClass(), oCTRegisterClass<oSTestHandles>::MetaClass());
	std::vector<std::string> names;
	// Walks the class's linked list of adapters, which also holds those of other aspects, hence
	// the filter.
	for (oIMetaAdapter const* a = aspect->GetClass()->GetAdapters().m_pFirst; a; a = a->GetNextAdapter())
		if (a->GetAspect() == aspect)
			names.push_back(a->GetName().GetPtr());
	// Sorted so that the comparison does not depend on the order in which the adapters were added.
	std::sort(names.begin(), names.end());
	EXPECT_EQ(names, (std::vector<std::string>{"PosRotMove3d", "PosRotPick3d", "PosRotRotate3d"}));

	oSTestHandles h;
	oCSubject const s = oSubjectOf(h, aspect);
	EXPECT_NE(oIPick3dAccess::Find(s), nullptr);
	EXPECT_NE(oIMove3dAccess::Find(s), nullptr);
	oIMetaClass const* rotate = oCTRegisterClass<oIRotate3dAccess>::MetaClass();
	EXPECT_NE(s.FindApi(*rotate, true), nullptr);
	EXPECT_EQ(oIPick3dAccess::Find(oSubjectOf(h, nullptr)), nullptr) << "not under the default aspect";

	oIMetaClass const& meta = *oCTRegisterClass<oSTestHandles>::MetaClass();
	struct
	{
		unsigned m_uId;
		bool m_bPosRot, m_bRadius;
	} const fields[] = {{9317101, true, false}, {9317102, true, false}, {9317103, true, false}, {9317104, false, false}, {9317105, false, true}};
	for (auto const& f : fields)
	{
		SCOPED_TRACE(f.m_uId);
		EXPECT_EQ(aspect->IsExpressionOfField(*meta.FindField(f.m_uId, false)), f.m_bPosRot);
		EXPECT_EQ(oSTestHandles::ms_pRadius->IsExpressionOfField(*meta.FindField(f.m_uId, false)), f.m_bRadius);
	}
}

TEST(EditorMetaAspects, PosRotPicksItsBox)
{
	SWorldFrame frame;
	oSTestHandles h;
	// With half extents of 1 the box spans z from 4 to 6. The ray covers z from 0 to 10, so it
	// enters at 0.4; a reference shifted by 2 moves the entry to z = 6, or 0.6.
	h.m_v3Target = oCVec3(0.f, 0.f, 5.f);
	oCSubject const s = oSubjectOf(h, oSTestHandles::ms_pPosRot);
	oIPick3dAccess const& pick = *oIPick3dAccess::Find(s);
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Half, m_v3Reference;
		int m_iResult;
		float m_fT;
	} const rows[] = {
		{"a unit box on the ray", oCVec3(1, 1, 1), oCVec3(0, 0, 0), 0, 0.4f},
		{"a flat half extent: no box, a miss", oCVec3(1, 0, 1), oCVec3(0, 0, 0), 1, 0.f},
		{"a negative one too", oCVec3(1, 1, -1), oCVec3(0, 0, 0), 1, 0.f},
		{"the reference frame carries the box off the ray", oCVec3(1, 1, 1), oCVec3(5, 0, 0), 1, 0.f},
		{"or along it", oCVec3(1, 1, 1), oCVec3(0, 0, 2), 0, 0.6f},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		h.m_v3Half = row.m_v3Half;
		g_v3Reference = row.m_v3Reference;
		// A marker: on a miss t must still be -1 afterwards.
		float t = -1.f;
		int const result = pick.IntersectsRay(s, oCVec3(0, 0, 0), oCVec3(0, 0, 10), t);
		EXPECT_EQ(result, row.m_iResult);
		EXPECT_FLOAT_EQ(t, result == 0 ? row.m_fT : -1.f);
		oCOBox3 box;
		pick.GetBoundingBox(s, box);
		// Two kinds of miss are told apart here. Unusable half extents give the empty box, while a
		// box merely carried off the ray keeps its extents from -1 to 1, because the shift lies in
		// the transform.
		if (row.m_iResult == 1 && row.m_v3Reference == oCVec3::Null)
		{
			EXPECT_EQ(box.m_b3Box, oCBox3::Empty);
		}
		else
		{
			EXPECT_EQ(box.m_b3Box, (oCBox3{oCVec3(-1.f), oCVec3(1.f)}));
		}
	}
	// The box turns with the reference, then with the subject (the
	// subject's placement applied first).
	h.m_v3Half = oCVec3(1.f, 1.f, 3.f);
	h.m_v3Target = oCVec3(0.f, 0.f, 5.f);
	g_v3Reference = oCVec3::Null;
	g_qReference = oTurn(oCVec3::UnitY, 1.5707964f);
	oCOBox3 box;
	pick.GetBoundingBox(s, box);
	oCBox3 world;
	box.ComputeWorldBox(world);
	oCVec3 const centre = g_qReference.TransformVector(oCVec3(0.f, 0.f, 5.f));
	GeometryRecorderNear(world.GetCenter(), centre);
	// The quarter turn about Y lays the long Z side, 2 * 3 = 6, along X; the other two sides stay
	// 2.
	GeometryRecorderNear(world.m_v3Max - world.m_v3Min, oCVec3(6.f, 2.f, 2.f), 1e-4f);
}

TEST(EditorMetaAspects, PosRotMovesInItsReferenceFrame)
{
	SWorldFrame frame;
	oSTestHandles h;
	h.m_v3Target = oCVec3(1.f, 1.f, 1.f);
	oCSubject const s = oSubjectOf(h, oSTestHandles::ms_pPosRot);
	oIMove3dAccess const& move = *oIMove3dAccess::Find(s);
	EXPECT_EQ(move.GetFreedom(s), oCAxisFreedom::All);
	move.Move(s, oCVec3(1.f, 2.f, 3.f));
	EXPECT_EQ(h.m_v3Target, oCVec3(2.f, 3.f, 4.f)) << "the world frame: added as it is";

	// A turned reference: the stored position moves by the offset turned back,
	// so that in the world it moves by the offset itself.
	g_qReference = oTurn(oCVec3(1.f, 1.f, 0.f).GetNormalized(), 0.7f);
	// Only the change made by the next call is measured, since the target already holds the result
	// of the first move.
	oCVec3 const before = h.m_v3Target;
	move.Move(s, oCVec3(1.f, 2.f, 3.f));
	GeometryRecorderNear(g_qReference.TransformVector(h.m_v3Target - before), oCVec3(1.f, 2.f, 3.f));
	// Guards against a move that ignores the frame: the stored change must clearly differ from the
	// offset passed in.
	EXPECT_GT((h.m_v3Target - before - oCVec3(1.f, 2.f, 3.f)).GetNorm(), 0.1f);
}

TEST(EditorMetaAspects, PosRotRotatesAboutAUnitAxis)
{
	SWorldFrame frame;
	oSTestHandles h;
	h.m_v3Target = oCVec3(4.f, 5.f, 6.f);
	oCSubject const s = oSubjectOf(h, oSTestHandles::ms_pPosRot);
	oIMetaClass const* api = oCTRegisterClass<oIRotate3dAccess>::MetaClass();
	oIRotate3dAccess const& rotate = *static_cast<oIRotate3dAccess const*>(s.FindApi(*api, true));
	float const quarter = 1.5707964f;
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Axis;
		oCQuaternion m_qResult;
	} const rows[] = {
		{"a quarter turn about +Y", oCVec3(0, 1, 0), oCQuaternion(0.f, 0.7071068f, 0.f, 0.7071068f)},
		{"a longer axis turns the same, unscaled", oCVec3(0, 3, 0), oCQuaternion(0.f, 0.7071068f, 0.f, 0.7071068f)},
		{"a zero axis leaves the rotation", oCVec3(0, 0, 0), oCQuaternion::Identity},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		// Rotate builds on the stored turn, so each row has to start again from identity.
		h.m_qTurn = oCQuaternion::Identity;
		// The point (100, 0, 0) lies far from the target, so using it as a pivot would visibly
		// shift the position.
		rotate.Rotate(s, oCVec3(100.f, 0.f, 0.f), row.m_v3Axis, quarter);
		oExpectNear(h.m_qTurn, row.m_qResult);
		EXPECT_EQ(h.m_v3Target, oCVec3(4.f, 5.f, 6.f)) << "the point is not a pivot";
	}
	// The new turn goes on the left: X after Y is not Y after X.
	h.m_qTurn = oTurn(oCVec3::UnitY, quarter);
	rotate.Rotate(s, oCVec3::Null, oCVec3::UnitX, quarter);
	// Each factor has 0.7071 in its axis and in w, so every product is 0.5. In the opposite order
	// z would be -0.5, which makes the order visible.
	oExpectNear(h.m_qTurn, oCQuaternion(0.5f, 0.5f, 0.5f, 0.5f));

	// The orientation is the subject's rotation times the reference's.
	h.m_qTurn = oTurn(oCVec3::UnitX, quarter);
	g_qReference = oTurn(oCVec3::UnitY, quarter);
	oCQuaternion out;
	rotate.GetOrientation(s, out);
	oExpectNear(out, oCQuaternion(0.5f, 0.5f, 0.5f, 0.5f));
	EXPECT_EQ(rotate.GetFreedom(s), oCAxisFreedom::All);
}

TEST(EditorMetaAspects, DrawColours)
{
	oCAngleMetaAspect aspect;
	aspect.m_oEnabledColor = oColors::Green;
	aspect.m_oSelectedColor = oColors::Red;
	aspect.m_oPreSelectedColor = oColors::Yellow;
	// Static, so that the lambda below can read it without a capture.
	static bool s_bEnabled = true;
	aspect.m_oEnabled.m_pCallback = [](oCSubject const&) { return s_bEnabled; };
	// Pre-selected is decided first, then selected, then disabled, then enabled. A state whose
	// flag is off falls back to the information's blue and not to the next state: a selected but
	// disabled subject without the flag is blue. The disabled colour has no flag.
	struct
	{
		char const* m_szWhy;
		bool m_bPreSelected, m_bSelected, m_bEnabled;
		bool m_bUsePre, m_bUseSelected, m_bUseEnabled;
		oCColor m_oColour;
	} const rows[] = {
		{"pre-selected, own colour", true, true, true, true, true, true, oColors::Yellow},
		{"pre-selected without its flag: the information's", true, true, true, false, true, true, oColors::Blue},
		{"pre-selected wins over disabled", true, false, false, true, false, false, oColors::Yellow},
		{"selected, own colour", false, true, true, false, true, true, oColors::Red},
		{"selected without its flag", false, true, false, true, false, true, oColors::Blue},
		{"disabled", false, false, false, true, true, true, oColors::Disable},
		{"enabled, own colour", false, false, true, false, false, true, oColors::Green},
		{"enabled without its flag", false, false, true, true, true, false, oColors::Blue},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oCDebugDrawInfo info;
		// Blue is none of the aspect's own colours, so a blue result can only have come from the
		// information.
		info.m_oColor = oColors::Blue;
		info.m_bPreSelected = row.m_bPreSelected;
		info.m_bSelected = row.m_bSelected;
		s_bEnabled = row.m_bEnabled;
		aspect.m_bUsePreSelectedColor = row.m_bUsePre;
		aspect.m_bUseSelectedColor = row.m_bUseSelected;
		aspect.m_bUseEnabledColor = row.m_bUseEnabled;
		EXPECT_TRUE(aspect.GetDrawColor(oCSubject(), info) == row.m_oColour);
	}
	// With no accessor, enabled reads true.
	oCAngleMetaAspect plain;
	EXPECT_TRUE(plain.GetDrawColor(oCSubject(), oCDebugDrawInfo()) == oColors::White);
}

TEST(EditorMetaAspects, AngleArcs)
{
	oSTestHandles h;
	h.m_fAngle = 1.f;
	h.m_fRadius = 2.5f;
	h.m_v3Target = oCVec3(1.f, 2.f, 3.f);
	oIMetaClass const& meta = *oCTRegisterClass<oSTestHandles>::MetaClass();
	oCAngleMetaAspect aspect;
	EXPECT_EQ(std::string(aspect.GetName().GetPtr()), "Angle");
	oCTMetaSubjectGetter<float> angle;
	angle.m_pField = meta.FindField(9317104, false);
	// Binding the angle also renames the aspect, from "Angle" to the name of the field.
	aspect.SetAngle(angle);
	EXPECT_EQ(std::string(aspect.GetName().GetPtr()), "m_fAngle") << "named after its field";
	EXPECT_TRUE(aspect.IsExpressionOfField(*angle.m_pField));
	aspect.m_oRadius.m_pField = meta.FindField(9317105, false);
	aspect.m_oCenter.m_pField = meta.FindField(9317101, false);
	EXPECT_EQ(aspect.GetAdaptersCount(oCVariant()), 2u);
	// Lets each row change the axis that the captureless callback returns.
	static oCVec3 s_v3Axis;
	aspect.m_oAxis.m_pCallback = [](oCSubject const&) { return s_v3Axis; };
	// With a usable axis the zero direction is +Y cross the axis, and the quarter direction is the
	// axis cross the zero direction. About +X this gives (0, 0, -1) and then (0, 1, 0). About +Y
	// the first cross vanishes, so +X is taken instead.
	struct
	{
		char const* m_szWhy;
		oCVec3 m_v3Axis;
		oCVec3 m_v3Zero, m_v3Quarter; // the directions of angles 0 and π/2
	} const rows[] = {
		{"a zero axis: about +Z from +X", oCVec3(0, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 1, 0)},
		{"a long +Z axis is normalized", oCVec3(0, 0, 4), oCVec3(1, 0, 0), oCVec3(0, 1, 0)},
		{"about +X: +Y cross +X", oCVec3(2, 0, 0), oCVec3(0, 0, -1), oCVec3(0, 1, 0)},
		{"about +Y, where the cross is zero: from +X", oCVec3(0, 1, 0), oCVec3(1, 0, 0), oCVec3(0, 0, -1)},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		s_v3Axis = row.m_v3Axis;
		oCOArc3 arc;
		aspect._ComputeArc(oSubjectOf(h, &aspect), arc);
		EXPECT_EQ(arc.m_v3Center, oCVec3(1.f, 2.f, 3.f));
		EXPECT_EQ(arc.m_fRadius, 2.5f);
		// The arc is centred on the zero direction: an angle of 1 runs from -0.5 to 0.5.
		EXPECT_FLOAT_EQ(arc.m_fStartAngle, -0.5f);
		EXPECT_FLOAT_EQ(arc.m_fEndAngle, 0.5f);
		GeometryRecorderNear(arc.m_v3CosAxis, row.m_v3Zero);
		GeometryRecorderNear(arc.m_v3SinAxis, row.m_v3Quarter);
	}
	EXPECT_TRUE(aspect._SetAngle(&h, 0.25f));
	EXPECT_EQ(h.m_fAngle, 0.25f);
	EXPECT_FALSE(oCAngleMetaAspect()._SetAngle(&h, 1.f)) << "no field";
}

TEST(EditorMetaAspects, RadiusPicksAtTheCentrePlusZ)
{
	oSTestHandles h;
	h.m_v3Target = oCVec3(1.f, 2.f, 3.f);
	h.m_fRadius = 4.f;
	oCRadiusMetaAspect const& aspect = *oSTestHandles::ms_pRadius;
	// The handle sits one radius from the centre along +Z: 3 + 4 = 7.
	EXPECT_EQ(aspect._GetPickPosition(oSubjectOf(h, &aspect)), oCVec3(1.f, 2.f, 7.f));
	EXPECT_TRUE(aspect._SetRadius(&h, 0.5f));
	EXPECT_EQ(aspect._GetRadius(&h), 0.5f);
	// A null object reads as radius 0 and is not dereferenced.
	EXPECT_EQ(aspect._GetRadius(nullptr), 0.f);
	EXPECT_EQ(oCRadiusMetaAspect()._GetPickPosition(oSubjectOf(h, &aspect)), oCVec3::Null) << "no accessors: zero";
}
