/*
 * Tests how editor accesses are found for a subject and what they do to the object behind it. The
 * small reflected structs receive a pick adapter or fields in their StaticConstructor, and
 * oSubjectOf wraps an instance with its class's default aspect so that oIPick3dAccess::Find can
 * reach the adapter. The move accesses are built directly and write through the subject into the
 * object. Other tests pin the answers of base classes that override nothing optional, and the
 * merging of several boxes into one selection.
 */
#include <gtest/gtest.h>

#include "Kernel/Containers/oAlloc.h"
#include "Math/Geometry/oBox.h"
#include "Math/Geometry/oPlane.h"
#include "Math/Vectors/oQuaternion.h"
#include "Reflection/oMetaValueTypes.h"
#include "Reflection/oRegisterMember.h"
#include "Spatial/oMove3dAccess.h"
#include "Spatial/oPaint3dAccess.h"
#include "Spatial/oPick3dAccess.h"
#include "Support/TestReflection.h"

// An object picked by the box it stores (its placement is the identity).
struct oSTestPickable
{
	oREFLECTED_CLASS(oSTestPickable, oCNullClass, 91801)
public:
	oCBox3 m_b3Box{oCVec3::Null, oCVec3::Null};
};
// A class made unpickable by its adapter.
struct oSTestUnpickable
{
	oREFLECTED_CLASS(oSTestUnpickable, oCNullClass, 91802)
public:
	int m_iUnused = 0;
};
// Moved through its reflected position.
struct oSTestMovable
{
	oREFLECTED_CLASS(oSTestMovable, oCNullClass, 91803)
public:
	oCVec3 m_v3Pos;
	// Gives oCTestFieldMove a field that exists but has the wrong type for a position.
	float m_fNotAPosition = 0.f;
};

// Fills in only the box and leaves the caller's transform as it was. The cast does no type check:
// it relies on the adapter being registered on oSTestPickable alone.
static void oTestPickBox(oCSubject const& subject, oCOBox3& box)
{
	box.m_b3Box = static_cast<oSTestPickable const*>(subject.GetValue().GetData())->m_b3Box;
}

void oSTestPickable::StaticConstructor(oCMetaClass& meta)
{
	meta.AddMetaAdapter(*oNew<oCTMetaAdapterImpl<oIPick3dAccess, oCFuncPick3dAccess>>(&oTestPickBox), nullptr, 0, c_sEmpty);
}
void oSTestUnpickable::StaticConstructor(oCMetaClass& meta) { meta.AddMetaAdapter(*oNew<oCNoPick3dAdapter>(), nullptr, 0, c_sEmpty); }
void oSTestMovable::StaticConstructor(oCMetaClass& meta)
{
	// The ids 91811 and 91812 are the ones that MoveAccesses passes to oCTestFieldMove, so they
	// must change together.
	oREGISTER_ATTRIBUTE(meta, oSTestMovable, m_v3Pos, 91811);
	oREGISTER_ATTRIBUTE(meta, oSTestMovable, m_fNotAPosition, 91812);
}
oREGISTER_CLASS(oSTestPickable)
oREGISTER_CLASS(oSTestUnpickable)
oREGISTER_CLASS(oSTestMovable)

namespace
{
	template <class T>
	oCSubject oSubjectOf(T& object)
	{
		oIMetaClass const& meta = *oCTRegisterClass<T>::MetaClass();
		// The subject is built on the object's address, so the object must outlive it. This is
		// also why a move through the subject shows up in the object's own fields.
		return oCSubject(oCVariant(&object, meta, false), meta.GetDefaultAspect(), 0);
	}

	// A cube of half-size 10 around the origin.
	oCFrustum oCubeFrustum()
	{
		oCFrustum frustum;
		// Both directions of each axis share the distance 10, which makes the volume symmetric
		// about the origin.
		oCVec3 const normals[6] = {oCVec3(-1, 0, 0), oCVec3(1, 0, 0), oCVec3(0, 1, 0), oCVec3(0, -1, 0), oCVec3(0, 0, 1), oCVec3(0, 0, -1)};
		for (unsigned i = 0; i < 6; ++i)
			frustum.m_aPlanes[i] = oCPlane{normals[i], 10.f};
		return frustum;
	}

	// The field move access of the test object: its position, or the float
	// field when asked to show a field of another type.
	class oCTestFieldMove : public oCFieldMove3dAccess
	{
	public:
		explicit oCTestFieldMove(unsigned id) : m_uId(id) {}
		oIMetaField const* GetPositionField(oCSubject const&) const override
		{
			// The id decides the case under test: 91811 finds the position, 91812 the float, and
			// an id that is not registered, such as 1, finds no field.
			return oCTRegisterClass<oSTestMovable>::MetaClass()->FindField(m_uId, false);
		}
		unsigned m_uId;
	};
} // namespace

TEST(Editor3dAccess, InterfacesAreRegistered)
{
	oSTestClassRegistration const rows[] = {
		{"oIPick3dAccess", 2060450, "oIAccess", 1, 0, true},
		{"oCFuncPick3dAccess", 2060451, "oIPick3dAccess", 1, 0, false},
		{"oITransform3dAccess", 30584693, "oIAccess", 1, 0, false},
		{"oIMove3dAccess", 1856086, "oITransform3dAccess", 1, 0, true},
		{"oIRotate3dAccess", 1856084, "oITransform3dAccess", 1, 0, true},
		{"oIScale3dAccess", 1856085, "oITransform3dAccess", 1, 0, true},
		{"oCFuncMove3dAccess", 3931745, "oIMove3dAccess", 1, 0, false},
		{"oCFieldMove3dAccess", 43686560, "oIMove3dAccess", 1, 0, true},
		{"oI3dPaintAccess", 275919510, "oIAccess", 1, 0, false},
	};
	for (auto const& row : rows)
		oExpectClassRegistration(row);
	EXPECT_TRUE(oCTRegisterClass<oIMove3dAccess>::MetaClass()->GetLabel() == oCTStrLiteral<char>("Move"));
	EXPECT_TRUE(oCTRegisterClass<oIRotate3dAccess>::MetaClass()->GetLabel() == oCTStrLiteral<char>("Rotate"));
	EXPECT_TRUE(oCTRegisterClass<oIScale3dAccess>::MetaClass()->GetLabel() == oCTStrLiteral<char>("Scale"));
}

TEST(Editor3dAccess, RotateAndScaleDefaults)
{
	// Overrides Rotate alone, so the axis, orientation and freedom answers checked below come from
	// the base class.
	struct oCTestRotate : oIRotate3dAccess
	{
		void Rotate(oCSubject const&, oCVec3 const&, oCVec3 const&, float) const override {}
	} const rotate;
	struct oCTestScale : oIScale3dAccess
	{
		void Scale(oCSubject const&, oCVec3 const&) const override {}
	} const scale;
	oCSubject const subject;
	// Starting values that differ from the expected axes, so an output left unwritten would fail
	// the test.
	oCVec3 first(5, 5, 5), second(5, 5, 5);
	EXPECT_FALSE(rotate.GetBestStandardAxis(subject, first, second));
	EXPECT_EQ(first, oCVec3::UnitX);
	EXPECT_EQ(second, oCVec3::UnitY);
	// A turn other than identity, so the check shows that GetOrientation really writes its output.
	oCQuaternion q(0.6f, 0, 0, 0.8f);
	rotate.GetOrientation(subject, q);
	EXPECT_TRUE(q == oCQuaternion::Identity);
	EXPECT_TRUE(rotate.GetFreedom(subject) == oCAxisFreedom::All);
	EXPECT_FALSE(scale.CanScaleWithPivot(subject));
	// Painting answers undefined, no size and no saved pass unless a class paints.
	oI3dPaintAccess const paint;
	oCVec3 point;
	oCBox3 box;
	EXPECT_TRUE(paint.FindTerrainIntersection(subject, 0, oCVec3::Null, oCVec3::UnitY, point, box).IsUndefined());
	oCInt2 size(3, 3);
	EXPECT_FALSE(paint.FindTexturePixelSize(subject, 0, size));
	EXPECT_TRUE(paint.SaveDrawPass(subject, 0).IsEmpty());
	EXPECT_TRUE(scale.GetFreedom(subject) == oCAxisFreedom::All);
}

TEST(Editor3dAccess, RayAndFrustumTestTheSubjectsBox)
{
	oCFrustum const frustum = oCubeFrustum();
	// In both result columns 0 is a hit, 1 a miss and 2 means there is no usable box. The all-zero
	// box is the one row where the two differ: a ray gets 2, while the frustum takes it as a point
	// and gets 0.
	struct
	{
		char const* m_szWhy;
		oCBox3 m_b3Box;
		int m_iRay;     // from (-5, 0, 0) to (5, 0, 0)
		int m_iFrustum; // the cube of half-size 10
	} const rows[] = {
		{"a box on the ray, inside the cube", {oCVec3(-1.f), oCVec3(1.f)}, 0, 0},
		{"a box beside the ray, outside the cube", {oCVec3(20, 20, 20), oCVec3(21, 21, 21)}, 1, 1},
		{"all zero: no bounds for a ray, a point at the origin for a frustum", {oCVec3::Null, oCVec3::Null}, 2, 0},
		{"inverted on one axis", {oCVec3(-1, 1, -1), oCVec3(1, -1, 1)}, 2, 2},
		{"the empty box", oCBox3::Empty, 2, 2},
	};
	for (auto const& row : rows)
	{
		SCOPED_TRACE(row.m_szWhy);
		oSTestPickable object;
		object.m_b3Box = row.m_b3Box;
		oCSubject const subject = oSubjectOf(object);
		oIPick3dAccess const* pick = oIPick3dAccess::Find(subject);
		ASSERT_NE(pick, nullptr);
		float t = -1.f;
		EXPECT_EQ(pick->IntersectsRay(subject, oCVec3(-5, 0, 0), oCVec3(5, 0, 0), t), row.m_iRay);
		if (row.m_iRay == 0)
		{
			// The result is a fraction of the segment, not a distance: from x = -5 to x = 5 the
			// box is entered at x = -1, so 4 / 10 = 0.4.
			EXPECT_NEAR(t, 0.4f, 1e-6f) << "entered at x = -1";
		}
		EXPECT_EQ(pick->IntersectsFrustum(subject, frustum), row.m_iFrustum);
		EXPECT_TRUE(pick->IsAccessibleForUser(subject));
		EXPECT_FALSE(pick->IsRectSelectable());
	}
}

TEST(Editor3dAccess, UnpickableClassNeverHitsNorWidensASelection)
{
	oSTestUnpickable nothing;
	oCSubject const subject = oSubjectOf(nothing);
	oIPick3dAccess const* pick = oIPick3dAccess::Find(subject);
	ASSERT_NE(pick, nullptr);
	// A marker value: when the answer is 2, the ray test must leave the caller's t alone.
	float t = 7.f;
	EXPECT_EQ(pick->IntersectsRay(subject, oCVec3(-1e6f), oCVec3(1e6f), t), 2);
	EXPECT_EQ(t, 7.f);
	EXPECT_EQ(pick->IntersectsFrustum(subject, oCubeFrustum()), 2);
	oCOBox3 box;
	pick->GetBoundingBox(subject, box);
	EXPECT_EQ(box.m_b3Box, oCBox3::Empty);

	oSTestPickable a, b;
	a.m_b3Box = {oCVec3(0, 0, 0), oCVec3(1, 1, 1)};
	b.m_b3Box = {oCVec3(2, 0, 0), oCVec3(3, 1, 1)};
	float f = 0.f;
	// A plain float under a null aspect, which the merge has to pass over without disturbing the
	// other boxes.
	oCSubject const noAccess(oCVariant(&f, *oSTMetaTypeOf<float>::Get(), false), nullptr, 0);
	oCSubject const subjects[] = {oSubjectOf(a), subject, noAccess, oSubjectOf(b)};
	oCOBox3 selection;
	selection.m_m4Transform.SetTranslation(oCVec3(9, 9, 9));
	// Only a and b contribute: X spans 0 to 1 and 2 to 3, so the union is 0 to 3. The empty box of
	// the unpickable subject must not widen it.
	oIPick3dAccess::GetBoundingBox(oCTBuffer<oCSubject const>(subjects, 4), selection);
	EXPECT_EQ(selection.m_b3Box, (oCBox3{oCVec3(0, 0, 0), oCVec3(3, 1, 1)}));
	EXPECT_EQ(selection.m_m4Transform.GetTranslation(), oCVec3(9, 9, 9)) << "the caller's placement stays";
}

TEST(Editor3dAccess, SelectionOfNoneOrOneSubject)
{
	oCOBox3 box;
	// A leftover placement, to show that an empty selection resets both the transform and the box,
	// whereas a merge of several subjects keeps the transform.
	box.m_m4Transform.SetTranslation(oCVec3(4, 4, 4));
	oIPick3dAccess::GetBoundingBox(oCTBuffer<oCSubject const>(), box);
	EXPECT_EQ(box.m_m4Transform, oCMatrix4::Identity);
	EXPECT_EQ(box.m_b3Box, oCBox3::Empty);

	// One subject: its own answer, even one a merge would pass over.
	oSTestPickable one;
	// The box is inverted on X, with a minimum of 1 above a maximum of 0. With a single subject it
	// must still come back unchanged.
	one.m_b3Box = {oCVec3(1, 0, 0), oCVec3(0, 1, 1)};
	oCSubject const subject = oSubjectOf(one);
	oIPick3dAccess::GetBoundingBox(oCTBuffer<oCSubject const>(&subject, 1), box);
	EXPECT_EQ(box.m_b3Box, one.m_b3Box);
}

TEST(Editor3dAccess, MoveAccesses)
{
	oSTestMovable object;
	object.m_v3Pos = oCVec3(1, 2, 3);
	oCSubject const subject = oSubjectOf(object);

	oCTestFieldMove const position(91811);
	EXPECT_TRUE(position.GetFreedom(subject) == oCAxisFreedom::All) << "not overridden: every axis";
	// Adds the offset to the stored position: 1 + 0.5, 2 - 2 and 3 + 0. These values are exact in
	// binary, so plain equality is enough.
	position.Move(subject, oCVec3(0.5f, -2, 0));
	EXPECT_EQ(object.m_v3Pos, oCVec3(1.5f, 0, 3));

	// A field of another type, no field, no object: nothing moves.
	oCTestFieldMove const wrongType(91812), none(1);
	wrongType.Move(subject, oCVec3(1, 1, 1));
	none.Move(subject, oCVec3(1, 1, 1));
	// An empty subject has no object to write to, so even the access with a valid field must do
	// nothing.
	position.Move(oCSubject(), oCVec3(1, 1, 1));
	EXPECT_EQ(object.m_v3Pos, oCVec3(1.5f, 0, 3));
	EXPECT_EQ(object.m_fNotAPosition, 0.f);

	oCFuncMove3dAccess const unset;
	unset.Move(subject, oCVec3(1, 1, 1)); // no function: no call through null
	// Static, so that the lambda can reach it without a capture and still convert to a plain
	// function pointer.
	static oCVec3 s_v3Moved;
	oCFuncMove3dAccess const func([](oCSubject const&, oCVec3 const& delta) { s_v3Moved = delta; });
	func.Move(subject, oCVec3(0, 0, 2));
	EXPECT_EQ(s_v3Moved, oCVec3(0, 0, 2));
}
