/*
 * Describes the math library's shapes to the reflection system, along with two enumerations.
 * Static constructors attach attributes, which refer to a data member, and properties, which go
 * through a getter and setter, and give many of them display labels. The polyline part also
 * installs a hook that maps a line to its metaclass, and offers accessors that take a variant,
 * check that it holds a line and then work on that line in place.
 */
#include "Reflection/oMetaGeometryTypes.h"

#include "Reflection/oRegisterMember.h"
#include "Reflection/oVariant.h"

void oSTClassTraits<oCTransform>::StaticConstructor(oCMetaClass&) {}

// Boxes share their member ids; the per-axis properties do not carry the
// default member flag, the corner attributes and vector properties do.
template <class Box, class Vec>
static void oRegisterBoxCommon(oCMetaClass& meta, oIMetaAttribute* min, oIMetaAttribute* max)
{
	min->SetLabel(oCTStrLiteral<char>("Min"));
	max->SetLabel(oCTStrLiteral<char>("Max"));
	// Center and extent go through accessors, whereas the two corners arrive as attributes that
	// the caller has already registered.
	oREGISTER_PROPERTY(meta, Box, GetCenter, SetCenter, 0x02849915)
	->SetLabel(oCTStrLiteral<char>("Center"));
	oREGISTER_PROPERTY(meta, Box, GetExtent, SetExtent, 0x02849916)
	->SetLabel(oCTStrLiteral<char>("Extent"));
	// Pairs each per-axis property with its label so that one loop can finish them all. The
	// registrations run while the table is being built, in the order listed.
	struct
	{
		oIMetaProperty* m_pProperty;
		char const* m_szLabel;
	} const axes[] = {
		{oREGISTER_PROPERTY(meta, Box, GetCenterX, SetCenterX, 0x02849939), "CenterX"},
		{oREGISTER_PROPERTY(meta, Box, GetCenterY, SetCenterY, 0x02849957), "CenterY"},
		{oREGISTER_PROPERTY(meta, Box, GetExtentX, SetExtentX, 0x0284996B), "ExtentX"},
		{oREGISTER_PROPERTY(meta, Box, GetExtentY, SetExtentY, 0x0284996C), "ExtentY"},
	};
	for (auto const& axis : axes)
	{
		axis.m_pProperty->SetLabel(oCTStr<char>(axis.m_szLabel));
		axis.m_pProperty->RemoveFlags(oSMetaFlags::Kind1);
	}
}

void oSTClassTraits<oCBox3>::StaticConstructor(oCMetaClass& meta)
{
	oRegisterBoxCommon<oCBox3, oCVec3>(meta, oREGISTER_ATTRIBUTE(meta, oCBox3, m_v3Min, 0x02849913),
		oREGISTER_ATTRIBUTE(meta, oCBox3, m_v3Max, 0x02849914));
	// The Z properties exist only on the three-dimensional box, so they are registered here and
	// get the same label and flag treatment as the X and Y ones.
	oIMetaProperty* centerZ = oREGISTER_PROPERTY(meta, oCBox3, GetCenterZ, SetCenterZ, 0x02849958);
	centerZ->SetLabel(oCTStrLiteral<char>("CenterZ"));
	centerZ->RemoveFlags(oSMetaFlags::Kind1);
	oIMetaProperty* extentZ = oREGISTER_PROPERTY(meta, oCBox3, GetExtentZ, SetExtentZ, 0x0284996D);
	extentZ->SetLabel(oCTStrLiteral<char>("ExtentZ"));
	extentZ->RemoveFlags(oSMetaFlags::Kind1);
}

void oSTClassTraits<oCBox2>::StaticConstructor(oCMetaClass& meta)
{
	oRegisterBoxCommon<oCBox2, oCVec2>(meta, oREGISTER_ATTRIBUTE(meta, oCBox2, m_v2Min, 0x02849913),
		oREGISTER_ATTRIBUTE(meta, oCBox2, m_v2Max, 0x02849914));
}

void oSTClassTraits<oCOBox3>::StaticConstructor(oCMetaClass& meta)
{
	// The labels shown differ from the member names: the inner box appears as "Size" and the
	// matrix as "Orientation".
	oREGISTER_ATTRIBUTE(meta, oCOBox3, m_b3Box, 0x0820ABFE)
	->SetLabel(oCTStrLiteral<char>("Size"));
	oREGISTER_ATTRIBUTE(meta, oCOBox3, m_m4Transform, 0x0820AC05)
	->SetLabel(oCTStrLiteral<char>("Orientation"));
}

void oSTClassTraits<oCSphere>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Sphere"));
	oREGISTER_ATTRIBUTE(meta, oCSphere, m_v3Center, 0x001CBACF)
	->SetLabel(oCTStrLiteral<char>("Center"));
	// The radius goes through its accessors, unlike the center, which is reached directly as a
	// member.
	oREGISTER_PROPERTY(meta, oCSphere, GetRadius, SetRadius, 0x001CBAD0)
	->SetLabel(oCTStrLiteral<char>("Radius"));
}

void oSTClassTraits<oCCylinder>::StaticConstructor(oCMetaClass& meta)
{
	oREGISTER_ATTRIBUTE(meta, oCCylinder, m_v3Center, 0x0284991D);
	oREGISTER_ATTRIBUTE(meta, oCCylinder, m_fRadius, 0x0284991E);
	oREGISTER_ATTRIBUTE(meta, oCCylinder, m_fTop, 0x0284991F);
	oREGISTER_ATTRIBUTE(meta, oCCylinder, m_fBottom, 0x02849920);
}

// The widest half angle keeps a tenth of a radian short of a flat cone.
static constexpr float c_fConeMaxHalfAngle = 1.4707963f;

void oSTClassTraits<oCCone>::StaticConstructor(oCMetaClass& meta)
{
	meta.SetLabel(oCTStrLiteral<char>("Cone"));
	oREGISTER_ATTRIBUTE(meta, oCCone, m_v3Apex, 0x000003A4)
	->SetLabel(oCTStrLiteral<char>("Apex"));
	oREGISTER_PROPERTY(meta, oCCone, Ui_GetAt, Ui_SetAt, 0x000003A5)
	->SetLabel(oCTStrLiteral<char>("At"));
	oIMetaAttribute* height = oREGISTER_ATTRIBUTE(meta, oCCone, m_fHeight, 0x000003A6);
	height->SetLabel(oCTStrLiteral<char>("Height"));
	// The lower bound is 0 and there is no upper one, while the half angle below is bounded on
	// both sides.
	height->AddConstraint(*oNew<oCTMinMetaConstraint<float>>(0.f));
	oIMetaAttribute* halfAngle = oREGISTER_ATTRIBUTE(meta, oCCone, m_fHalfAngle, 0x000003A7);
	halfAngle->SetLabel(oCTStrLiteral<char>("Half angle"));
	// The upper limit is pi/2 - 0.1 = 1.4707963 radians, about 84.3 degrees. The tangent grows
	// without bound towards pi/2; at this limit it is about 9.97, so a cone of height 1 has a base
	// radius of about 9.97.
	halfAngle->AddConstraint(*oNew<oCTClampMetaConstraint<float>>(0.f, c_fConeMaxHalfAngle));
}

void oSTClassTraits<oCTruncatedCone>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("TruncatedCone")); }
// Stored only through their own forms: no members, no label.
void oSTClassTraits<oCExtentUnion>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oCOExtentUnion>::StaticConstructor(oCMetaClass&) {}

void oSTClassTraits<oCLine3d>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Line 3D")); }

// Polylines answer their metaclass through the hook of the math library.
static oIMetaClass const* oLine3dMetaClass(oCLine3d const& line)
{
	// The metaclass pointers are read on each call, not when the hook is installed, so the hook
	// can be set before either class is registered. Any class id other than the thick line's falls
	// back to the plain line's metaclass.
	return line.GetClassId() == oCThickLine3d::c_uClassId ? oCTRegisterClass<oCThickLine3d>::MetaClass() : oCTRegisterClass<oCLine3d>::MetaClass();
}
// The comma expression installs the hook during static initialisation; the bool exists only to
// give that assignment a place to run.
[[maybe_unused]] static bool const g_bLine3dMetaClassHook = (oCLine3d::ms_pMetaClassHook = &oLine3dMetaClass, true);
void oSTClassTraits<oCThickLine3d>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Soldiers path")); }

oREGISTER_CLASS(oCTransform)
oREGISTER_CLASS(oCBox3)
oREGISTER_CLASS(oCBox2)
oREGISTER_CLASS(oCOBox3)
oREGISTER_CLASS(oCSphere)
oREGISTER_CLASS(oCCylinder)
oREGISTER_CLASS(oCCone)
oREGISTER_CLASS(oCExtentUnion)
oREGISTER_CLASS(oCOExtentUnion)
oREGISTER_CLASS(oCLine3d)
oREGISTER_CLASS(oCThickLine3d)
oREGISTER_CLASS(oCTruncatedCone)

// --- polyline accessors -------------------------------------------------------

namespace
{
	// Returns the line held by the variant, or null if the variant has no data or type, the line
	// metaclass is not registered yet, or the type is not a kind of oCLine3d. The result points at
	// the variant's own data, so it must not outlive that data.
	oCLine3d const* oLineOfVariant(oCVariant const& value)
	{
		oIMetaType const* type = value.GetType();
		oIMetaClass const* line = oCTRegisterClass<oCLine3d>::MetaClass();
		return value.GetData() && type && line && type->IsKindOf(*line) ? static_cast<oCLine3d const*>(value.GetData()) : nullptr;
	}
} // namespace

// Drops const so that callers can edit the line in place; null still means that the variant holds
// no line.
oCLine3d* _oCLine3d_FromVariant(oCVariant const& value) { return const_cast<oCLine3d*>(oLineOfVariant(value)); }

unsigned oCLine3d::PointsCount(oCVariant const& value)
{
	// A variant that holds no line counts as having 0 points, so a loop over the count simply does
	// not run.
	oCLine3d const* line = oLineOfVariant(value);
	return line ? line->GetPointsCount() : 0;
}

unsigned oCLine3d::SegmentsCount(oCVariant const& value)
{
	oCLine3d const* line = oLineOfVariant(value);
	return line ? line->GetSegmentsCount() : 0;
}

bool _oCLine3d_GetPtPos(oCVariant const& line, unsigned index, oCVec3& out)
{
	oCLine3d const* l = oLineOfVariant(line);
	// On failure the output keeps its previous value, so test the result before using it. With 3
	// points, indices 0 to 2 are accepted and 3 is refused.
	if (!l || index >= l->GetPointsCount())
		return false;
	out = l->GetPoint(index);
	return true;
}

bool _oCLine3d_SetPtPos(oCVariant const& line, unsigned index, oCVec3 const& point)
{
	// The variant is const but the line it refers to is changed, so anything else using that same
	// line sees the new point.
	oCLine3d* l = const_cast<oCLine3d*>(oLineOfVariant(line));
	if (!l || index >= l->GetPointsCount())
		return false;
	l->SetPoint(index, point);
	return true;
}

// --- enumerations -------------------------------------------------------------------

void oEnumStaticConstructor(oCEnumMetaClass& meta, oEGfxAlign::Type*)
{
	meta.SetName(oCTStrLiteral<char>("oEGfxAlign"));
	// The ids are written out one by one because they are not consecutive: Right ends in 318, not
	// 316.
	meta.AddEnumValue(118751314, oEGfxAlign::Left, oCTStrLiteral<char>("oEGfxAlign::Left"), oCTStrLiteral<char>("Left/Top"));
	meta.AddEnumValue(118751315, oEGfxAlign::Center, oCTStrLiteral<char>("oEGfxAlign::Center"), oCTStrLiteral<char>("Center"));
	meta.AddEnumValue(118751318, oEGfxAlign::Right, oCTStrLiteral<char>("oEGfxAlign::Right"), oCTStrLiteral<char>("Right/Bottom"));
}
oREGISTER_ENUM(oEGfxAlign::Type)

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSAxisValueComputeMode::EType*)
{
	meta.SetName(oCTStrLiteral<char>("oEInputMethod"));
	meta.SetLabel(oCTStrLiteral<char>("Axis value compute enum"));
	// Each id is the base plus the value, so value 1 gets 283610549. This relies on the values
	// running from 0 to Count - 1, and inserting one in the middle shifts the ids of those after
	// it. GetLabel supplies both name and label.
	for (unsigned i = 0; i < oSAxisValueComputeMode::Count; ++i)
		meta.AddEnumValue(283610548 + i, int(i), oCTStr<char>(oSAxisValueComputeMode::GetLabel(i)), oCTStr<char>(oSAxisValueComputeMode::GetLabel(i)));
}
oREGISTER_ENUM(oSAxisValueComputeMode::EType)
