/*
 * Registers the particle orientation enumeration with the reflection system, giving each value its
 * qualified name and its display label.
 */
#include "Render/Module/oRenderCommon.h"

void oEnumStaticConstructor(oCEnumMetaClass& meta, oSParticleOrientType::Type*)
{
	meta.SetName(oCTStrLiteral<char>("oSParticleOrientType"));
	meta.SetLabel(oCTStrLiteral<char>("Particle Orient Type"));
	struct
	{
		oSParticleOrientType::Type m_eValue;
		char const* m_szName;
		char const* m_szLabel;
	} const values[] = {
		{oSParticleOrientType::FaceCamera, "oSParticleOrientType::FaceCamera", "Face Camera"},
		{oSParticleOrientType::UpFaceCamera, "oSParticleOrientType::UpFaceCamera", "UpFaceCamera"},
		{oSParticleOrientType::AtFaceCamera, "oSParticleOrientType::AtFaceCamera", "AtFaceCamera"},
		{oSParticleOrientType::Fix, "oSParticleOrientType::Fix", "Fix"},
		{oSParticleOrientType::LookAtCamera, "oSParticleOrientType::LookAtCamera", "LookAtCamera"},
	};
	// The id follows the enumerator's value, not its row: a value of 2 gets 278935806. Reordering
	// the rows keeps the ids; renumbering an enumerator moves them.
	for (auto const& v : values)
		meta.AddEnumValue(oRenderCommon::c_uParticleOrientTypeFirstValueId + v.m_eValue, v.m_eValue, oCTStr<char>(v.m_szName),
			oCTStr<char>(v.m_szLabel));
}
oREGISTER_ENUM(oSParticleOrientType::Type)
