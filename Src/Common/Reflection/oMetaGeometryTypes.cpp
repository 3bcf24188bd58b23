#include "Reflection/oMetaGeometryTypes.h"

#include "Reflection/oRegisterMember.h"

void oSTClassTraits<oCTransform>::StaticConstructor(oCMetaClass&) {}

// Boxes share their member ids; the per-axis properties do not carry the
// default member flag, the corner attributes and vector properties do.
template <class Box, class Vec>
static void oRegisterBoxCommon(oCMetaClass& meta, oIMetaAttribute* min, oIMetaAttribute* max)
{
	min->SetLabel(oCTStrLiteral<char>("Min"));
	max->SetLabel(oCTStrLiteral<char>("Max"));
	oREGISTER_PROPERTY(meta, Box, GetCenter, SetCenter, 0x02849915)->SetLabel(oCTStrLiteral<char>("Center"));
	oREGISTER_PROPERTY(meta, Box, GetExtent, SetExtent, 0x02849916)->SetLabel(oCTStrLiteral<char>("Extent"));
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
	oREGISTER_ATTRIBUTE(meta, oCOBox3, m_b3Box, 0x0820ABFE)->SetLabel(oCTStrLiteral<char>("Size"));
	oREGISTER_ATTRIBUTE(meta, oCOBox3, m_m4Transform, 0x0820AC05)->SetLabel(oCTStrLiteral<char>("Orientation"));
}

void oSTClassTraits<oCSphere>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Sphere")); }
void oSTClassTraits<oCCylinder>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oCCone>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Cone")); }
// Stored only through their own forms: no members, no label.
void oSTClassTraits<oCExtentUnion>::StaticConstructor(oCMetaClass&) {}
void oSTClassTraits<oCOExtentUnion>::StaticConstructor(oCMetaClass&) {}

void oSTClassTraits<oCLine3d>::StaticConstructor(oCMetaClass& meta) { meta.SetLabel(oCTStrLiteral<char>("Line 3D")); }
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
