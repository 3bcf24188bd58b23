/*
 * Turns bound shader variants, parameter sets and primitives into OpenGL calls. A draw first binds
 * a variant, which records its program and info, and then applies parameter sets, whose values go
 * to uniform locations looked up through that info. The draw itself reads the attribute locations
 * from the same info, and unbinding clears the record and the table of texture units. Mesh draws
 * keep their static attributes in vertex arrays, while instance data and bone matrices are filled
 * again for each draw. Module start, context loss and context restore also reset or rebuild this
 * state.
 */
#include "GlEngine/oGlslRenderModule.h"

#include "GlEngine/oGlMeshBuffer.h"
#include "GlEngine/oGlStates.h"
#include "GlEngine/oGlVertexBind.h"
#include "Kernel/Containers/oAlloc.h"
#include "Kernel/Platform/oApplication.h"
#include "Render/Draw/oDrawPrimitive.h"
#include "Render/Meshes/oMeshBuffer.h"
#include "Render/Shaders/oShader.h"
#include "Render/Meshes/oSkeleton.h"
#include "Render/Shaders/oShaderParamSet.h"
#include "Render/Materials/oTexture.h"

// The whole table is filled here because _ResetBinding clears it only up to the highest location
// used. That mark starts at 0, so without this loop entries 1 to 2047 would hold indeterminate
// values, and _GetTextureUnit would take them for units already given out.
oCGlslRenderModule::oCGlslRenderModule()
{
	for (int& unit : m_aiTextureUnits)
		unit = -1;
}

oCGlslRenderModule::~oCGlslRenderModule()
{
	// The block is raw memory from oCBasicAllocator, so it has to go back through the same
	// allocator and not through delete. A null pointer means no block was kept.
	if (m_pUploadScratch)
		oCBasicAllocator::Deallocate(m_pUploadScratch);
}

void oCGlslRenderModule::StaticConstructor(oCMetaClass& meta) { meta.SetVersion(oCVersion(1, 0)); }
oREGISTER_CLASS(oCGlslRenderModule)

// --- engine module ---------------------------------------------------------------------------

void oCGlslRenderModule::InitializeModule()
{
	// The base runs first, and the GL query further down needs a current context.
	oIGlRenderModule::InitializeModule();
	_ResetBinding();
	// Stays false when there is no configuration file, so the binary cache is used only when the
	// setting asks for it.
	bool useCache = false;
	if (oCConfigFile const* file = GetConfigFile())
		file->ReadBool(oCTStrLiteral<char>("Render"), oCTStrLiteral<char>("UseLocalBinaryCache"), useCache);
	m_oBuilder.InitializeCache(useCache);
	// A failed query leaves this at 0, and the limit then keeps its default of 16 units.
	GLint units = 0;
	g_oGl.GetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, &units);
	if (units > 0)
		m_uMaxTextureUnits = unsigned(units);
}

void oCGlslRenderModule::LoadModuleResources()
{
	oIGlRenderModule::LoadModuleResources();
	oCGlVxBuffer* const buffers[3] = {&m_oInstanceMatrices, &m_oInstanceColors, &m_oInstanceVectors};
	for (oCGlVxBuffer* buffer : buffers)
	{
		// A buffer that already has a store keeps it, so loading the resources again does not
		// create a second GL name.
		if (!buffer->HasStore())
			buffer->Init();
		// The layout set here is what BindAndAttribPointer relies on in DrawMesh: floats taken as
		// they are, advancing per instance and not per vertex.
		buffer->SetDataType(GL_FLOAT);
		buffer->SetNormalized(false);
		buffer->SetInstanced(true);
	}
	// A matrix spans four attribute slots.
	m_oInstanceMatrices.SetSlots(4, 16);
	m_oInstanceColors.SetSlots(1, 16);
	m_oInstanceVectors.SetSlots(1, 16);
	// The RAM copies have room for c_uMaxInstances elements. DrawMesh clamps its instance count to
	// the same constant, so both must change together or its fill loop would write past the end.
	m_oInstanceMatrices.AllocRam(c_uMaxInstances);
	m_oInstanceColors.AllocRam(c_uMaxInstances);
	m_oInstanceVectors.AllocRam(c_uMaxInstances);
}

void oCGlslRenderModule::HardwareContextLost()
{
	oIGlRenderModule::HardwareContextLost();
	// The names belonged to the context that is gone: forgotten, not deleted.
	m_oInstanceMatrices.HardwareContextLost();
	m_oInstanceColors.HardwareContextLost();
	m_oInstanceVectors.HardwareContextLost();
	// The bound program and the unit table also refer to the lost context, so a binding that was
	// open at that moment must not be continued.
	_ResetBinding();
}

void oCGlslRenderModule::HardwareContextRestored()
{
	oIGlRenderModule::HardwareContextRestored();
	// Only once the module resources made them (their RAM stays through a loss).
	if (!m_oInstanceMatrices.GetRam())
		return;
	// Only the GL stores are made again. The slot layout and data type set by LoadModuleResources
	// are not repeated here, and the contents need no restoring because each instanced draw
	// streams its own.
	oCGlVxBuffer* const buffers[3] = {&m_oInstanceMatrices, &m_oInstanceColors, &m_oInstanceVectors};
	for (oCGlVxBuffer* buffer : buffers)
		if (!buffer->HasStore())
			buffer->Init();
}

// Shared by FreeModuleResources and TerminateModule, so an instance buffer added to the module has
// to be released here to be covered on both paths.
void oCGlslRenderModule::_FreeInstanceBuffers()
{
	m_oInstanceMatrices.FreeVRam();
	m_oInstanceColors.FreeVRam();
	m_oInstanceVectors.FreeVRam();
}

void oCGlslRenderModule::FreeModuleResources()
{
	oIGlRenderModule::FreeModuleResources();
	_FreeInstanceBuffers();
}

void oCGlslRenderModule::TerminateModule()
{
	oIGlRenderModule::TerminateModule();
	_FreeInstanceBuffers();
}

// --- shader variants -------------------------------------------------------------------------

bool oCGlslRenderModule::InstallShaderVariant(oCShaderVariant& variant) { return m_oBuilder.InstallShaderVariant(variant); }

bool oCGlslRenderModule::UninstallShaderVariant(oCShaderVariant& variant) { return m_oBuilder.UninstallShaderVariant(variant); }

oCTStr<char> oCGlslRenderModule::GetShaderExtension() const { return oCGlslShaderBuilder::GetShaderExtension(); }

// --- binding ---------------------------------------------------------------------------------

void oCGlslRenderModule::_ResetBinding()
{
	m_uBoundProgram = 0;
	m_pBoundInfo = nullptr;
	// The entries must be cleared before m_uHighestLocation goes back to 0, since that mark bounds
	// the loop. If the highest sampler location used was 7, entries 0 to 7 are cleared and the
	// remaining 2040 are left alone, as they are still -1.
	for (unsigned i = 0; i <= m_uHighestLocation && i < c_uTextureUnitTableSize; ++i)
		m_aiTextureUnits[i] = -1;
	m_uTextureUnitsUsed = 0;
	m_uHighestLocation = 0;
	m_iActiveUnit = -1;
}

// The program name and the info pointer are set and cleared together, so the other methods may
// test either one. The info is borrowed from the variant and has to stay alive for as long as the
// binding lasts.
void oCGlslRenderModule::BindShaderVariant(oCShaderVariant& variant)
{
	oGlslShaderInfo* info = oGlslShaderInfo::Of(variant);
	if (!info || !info->m_uProgram || info->m_bLinkFailed)
	{
		// A variant that did not build binds nothing: the draws then draw
		// nothing (not with the program the last draw left in use).
		oGlUseProgram(0);
		m_uBoundProgram = 0;
		m_pBoundInfo = nullptr;
		return;
	}
	oGlUseProgram(info->m_uProgram);
	m_uBoundProgram = info->m_uProgram;
	m_pBoundInfo = info;
}

void oCGlslRenderModule::UnBindShaderVariant(oCShaderVariant&)
{
	if (!m_uBoundProgram)
		return;
	// Last unit first, so unit 0 is the active one at the end: code outside
	// the bindings binds its textures there.
	for (unsigned unit = m_uTextureUnitsUsed; unit-- > 0;)
	{
		if (int(unit) != m_iActiveUnit)
			g_oGl.ActiveTexture(GL_TEXTURE0 + unit);
		g_oGl.BindTexture(GL_TEXTURE_2D, 0);
	}
	// The program stays in use: the next draw most often binds it again,
	// which the state record then does not re-send.
	_ResetBinding();
}

namespace
{
	// The upload rule of a parameter, by its class.
	enum class EParamKind : unsigned char
	{
		Float,
		Vec2,
		Vec3,
		Vec4,
		Matrix4,
		FloatArray,
		Vec2Array,
		Vec3Array,
		Vec4Array,
		Matrix4Array,
		IntArray,
		Bool,
		Texture,
		CubeMap,
		TextureArray,
		Int,
	};

	// Matches the exact metaclass and does not look at base classes. A class without a row counts
	// as Int and has its value read as an int, so a new parameter class needs a row here as well
	// as a case in _UploadParam.
	EParamKind KindOf(oIShaderParam const& param)
	{
		struct oSRow
		{
			oIMetaClass const* m_pMeta;
			EParamKind m_eKind;
		};
		// Read at each call: the metaclasses exist only once the registry started.
		oSRow const aRows[] = {
			{oCTRegisterClass<oCFloatShaderParam>::MetaClass(), EParamKind::Float},
			{oCTRegisterClass<oCMatrix4ShaderParam>::MetaClass(), EParamKind::Matrix4},
			{oCTRegisterClass<oCVec4ShaderParam>::MetaClass(), EParamKind::Vec4},
			{oCTRegisterClass<oCVec3ShaderParam>::MetaClass(), EParamKind::Vec3},
			{oCTRegisterClass<oCVec2ShaderParam>::MetaClass(), EParamKind::Vec2},
			{oCTRegisterClass<oCTextureShaderParam>::MetaClass(), EParamKind::Texture},
			{oCTRegisterClass<oCBoolShaderParam>::MetaClass(), EParamKind::Bool},
			{oCTRegisterClass<oCCubeMapTextureShaderParam>::MetaClass(), EParamKind::CubeMap},
			{oCTRegisterClass<oCFloatArrayShaderParam>::MetaClass(), EParamKind::FloatArray},
			{oCTRegisterClass<oCVec2ArrayShaderParam>::MetaClass(), EParamKind::Vec2Array},
			{oCTRegisterClass<oCVec3ArrayShaderParam>::MetaClass(), EParamKind::Vec3Array},
			{oCTRegisterClass<oCVec4ArrayShaderParam>::MetaClass(), EParamKind::Vec4Array},
			{oCTRegisterClass<oCMatrix4ArrayShaderParam>::MetaClass(), EParamKind::Matrix4Array},
			{oCTRegisterClass<oCIntArrayShaderParam>::MetaClass(), EParamKind::IntArray},
			{oCTRegisterClass<oCTextureArrayShaderParam>::MetaClass(), EParamKind::TextureArray},
		};
		oIMetaClass const* meta = param.GetMetaClass();
		for (oSRow const& row : aRows)
			if (row.m_pMeta == meta)
				return row.m_eKind;
		return EParamKind::Int;
	}

	// Whether a value of one class may go to the uniform the program's own
	// parameter stands for: the same class, or integers and flags for each
	// other. Anything else would raise a GL error at every upload.
	bool Compatible(EParamKind applied, EParamKind own)
	{
		if (applied == own)
			return true;
		bool const appliedInt = applied == EParamKind::Int || applied == EParamKind::Bool;
		bool const ownInt = own == EParamKind::Int || own == EParamKind::Bool;
		return appliedInt && ownInt;
	}

	// The cast is unchecked: T must be the value type that belongs to the kind KindOf returned for
	// this parameter.
	template <class T>
	T const& ValueOf(oIShaderParam const& param)
	{
		return static_cast<oCTShaderParam<T> const&>(param).m_tValue;
	}

	// The used elements of an array parameter, when it has any.
	template <class T, class F>
	void UploadArray(oIShaderParam const& param, F&& upload)
	{
		auto const& a = static_cast<oCTShaderParamArray<T> const&>(param);
		// An empty array sends nothing, so the uniform keeps the values it had. The count passed
		// on is in elements and not in floats: five oCVec4 give 5, not 20.
		if (a.m_uUsed)
			upload(GLsizei(a.m_uUsed), a.m_aValues.GetData());
	}
} // namespace

void oCGlslRenderModule::ApplyParamsToShaderVariant(oCShaderVariant& variant, oCShaderParamSet const& params,
	oCShaderParamApplyHint const&)
{
	// Values go only into the program that is current.
	if (!m_uBoundProgram || oGlslShaderInfo::Of(variant) != m_pBoundInfo)
		return;
	uint64_t const serial = m_pBoundInfo->m_uSerial;
	oCShaderParamSet const& own = variant.UiGetParams();
	unsigned const count = params.GetParamCount();
	for (unsigned i = 0; i < count; ++i)
	{
		oIShaderParam& param = *params.GetParam(i);
		if (!param.IsModified())
			continue;
		// The lookup by id runs only when the parameter was last applied under another link
		// serial. Parameters that stay with one program reuse their slot, and a relinked program
		// with a new serial forces a fresh lookup.
		if (param.m_u64BindingStamp != serial)
		{
			param.m_u64BindingStamp = serial;
			oIShaderParam const* mine = own.FindParamById(param.GetId().GetId());
			// A slot holds the uniform location plus one, so 0 can mean that the program has no
			// matching uniform: slot 4 is location 3, and location 0 is slot 1. An incompatible
			// class also gives 0. That result is cached too, so the failed lookup is not repeated
			// for this serial.
			param.m_u64BindingSlot = mine && Compatible(KindOf(param), KindOf(*mine)) ? mine->m_u64BindingSlot : 0;
		}
		if (param.m_u64BindingSlot == 0)
			continue;
		_UploadParam(param, GLint(int64_t(param.m_u64BindingSlot) - 1));
	}
}

// Units are handed out in order of first use within a binding. Applying sampler locations 7, 3 and
// 7 again gives units 0, 1 and 0, and leaves m_uHighestLocation at 7.
int oCGlslRenderModule::_GetTextureUnit(int location)
{
	if (location < 0 || unsigned(location) >= c_uTextureUnitTableSize)
		return -1;
	int unit = m_aiTextureUnits[location];
	if (unit < 0)
	{
		// With a limit of 16, units 0 to 15 are given out and a seventeenth location gets -1.
		// Nothing is recorded for it, so the table holds only units that exist.
		if (m_uTextureUnitsUsed >= m_uMaxTextureUnits)
			return -1;
		unit = int(m_uTextureUnitsUsed++);
		m_aiTextureUnits[location] = unit;
		if (unsigned(location) > m_uHighestLocation)
			m_uHighestLocation = unsigned(location);
	}
	// Needed for a known location as well: glBindTexture acts on the active unit, and another
	// sampler may have made its own unit active since.
	g_oGl.ActiveTexture(GL_TEXTURE0 + GLenum(unit));
	m_iActiveUnit = unit;
	return unit;
}

// The location must belong to the program in use. The kind selects both the cast and the GL call,
// so a wrong pairing here would read the value as another type.
void oCGlslRenderModule::_UploadParam(oIShaderParam& param, GLint location)
{
	switch (KindOf(param))
	{
	case EParamKind::Float: g_oGl.Uniform1f(location, ValueOf<float>(param)); break;
	// The vector calls read consecutive floats from the first component on, so the components must
	// lie next to each other in memory.
	case EParamKind::Vec2: g_oGl.Uniform2fv(location, 1, &ValueOf<oCVec2>(param).m_fX); break;
	case EParamKind::Vec3: g_oGl.Uniform3fv(location, 1, &ValueOf<oCVec3>(param).m_fX); break;
	case EParamKind::Vec4: g_oGl.Uniform4fv(location, 1, &ValueOf<oCVec4>(param).m_fX); break;
	// GL_FALSE sends the matrix in its memory order, which GL reads column by column. The matrix
	// array and the bone upload pass the same flag and must agree with this one.
	case EParamKind::Matrix4: g_oGl.UniformMatrix4fv(location, 1, GL_FALSE, &ValueOf<oCMatrix4>(param).m_af[0][0]); break;
	case EParamKind::FloatArray:
		UploadArray<float>(param, [&](GLsizei n, float const* v) { g_oGl.Uniform1fv(location, n, v); });
		break;
	case EParamKind::Vec2Array:
		UploadArray<oCVec2>(param, [&](GLsizei n, oCVec2 const* v) { g_oGl.Uniform2fv(location, n, &v->m_fX); });
		break;
	case EParamKind::Vec3Array:
		// GL steps three floats per element, so the array has to be tightly packed; padding after
		// each oCVec3 would shift the elements that follow.
		UploadArray<oCVec3>(param, [&](GLsizei n, oCVec3 const* v) { g_oGl.Uniform3fv(location, n, &v->m_fX); });
		break;
	case EParamKind::Vec4Array:
		UploadArray<oCVec4>(param, [&](GLsizei n, oCVec4 const* v) { g_oGl.Uniform4fv(location, n, &v->m_fX); });
		break;
	case EParamKind::Matrix4Array:
		UploadArray<oCMatrix4>(
			param, [&](GLsizei n, oCMatrix4 const* v) { g_oGl.UniformMatrix4fv(location, n, GL_FALSE, &v->m_af[0][0]); });
		break;
	case EParamKind::IntArray:
		UploadArray<int>(param, [&](GLsizei n, int const* v) { g_oGl.Uniform1iv(location, n, v); });
		break;
	case EParamKind::Bool: g_oGl.Uniform1i(location, ValueOf<bool>(param) ? 1 : 0); break;
	case EParamKind::Texture:
	{
		int const unit = _GetTextureUnit(location);
		// No free unit, or a location outside the table: the sampler uniform is left as it was.
		if (unit < 0)
			break;
		oCTexture const* texture = BuildSafeTexture(ValueOf<oTTexturePtr>(param).Get());
		oCGlTexture const* gl = texture ? static_cast<oCGlTexture const*>(texture->m_pApiData) : nullptr;
		g_oGl.BindTexture(GL_TEXTURE_2D, gl ? gl->m_uName : 0);
		// A sampler uniform takes the number of the unit and not the name of the texture, so a
		// texture bound on unit 2 sends 2.
		g_oGl.Uniform1i(location, unit);
		break;
	}
	case EParamKind::CubeMap:
	{
		int const unit = _GetTextureUnit(location);
		if (unit < 0)
			break;
		// Without an installed cube map the unit samples none (black).
		oCCubeMapTexture const* cube = ValueOf<oTCubeMapPtr>(param).Get();
		oCGlCubeMapTexture const* gl = cube ? static_cast<oCGlCubeMapTexture const*>(cube->m_pApiData) : nullptr;
		g_oGl.BindTexture(GL_TEXTURE_CUBE_MAP, gl ? gl->m_uName : 0);
		g_oGl.Uniform1i(location, unit);
		break;
	}
	case EParamKind::TextureArray: break; // no upload rule: the sampler array keeps its units
	case EParamKind::Int: g_oGl.Uniform1i(location, ValueOf<int>(param)); break;
	}
}


// --- draws -----------------------------------------------------------------------------------

void oCGlslRenderModule::DrawPrimitive(oCDrawPrimitiveEx const& primitive, oCRenderContext* context, oCRenderEffect* effect)
{
	oIGlRenderModule::DrawPrimitive(primitive, context, effect);
	// A mesh buffer takes precedence when a primitive carries both a mesh and particle data. With
	// neither, only the base's part runs.
	if (primitive.m_pMeshBuffer)
		DrawMesh(primitive, context, effect);
	else if (primitive.m_pParticleData)
		DrawParticles(primitive, context);
}

// Needs a variant bound beforehand, because the attribute locations come from its info. The work
// goes in order: vertex array, instance streams, bone matrices, draw call, then release of the
// bindings.
void oCGlslRenderModule::DrawMesh(oCDrawPrimitiveEx const& primitive, oCRenderContext*, oCRenderEffect*)
{
	oCMeshBuffer const* buffer = primitive.m_pMeshBuffer;
	oCGlMeshBuffer* gl = buffer ? static_cast<oCGlMeshBuffer*>(buffer->m_pApiData) : nullptr;
	// Nothing to draw from, or nothing to draw with.
	if (!gl || !m_pBoundInfo || buffer->GetInstalledVertexCount() == 0 || !gl->m_oBase.HasStore())
		return;
	oCTGlVxBuffer<unsigned short>& indices16 = gl->m_oIndices16;
	oCTGlVxBuffer<unsigned int>& indices32 = gl->m_oIndices32;
	// The 16-bit indices win when they have a store. The same choice decides which buffer the
	// vertex array records and which type the draw call names, so the two cannot disagree.
	bool const short16 = indices16.HasStore();
	if (!short16 && !indices32.HasStore())
		return;
	oGlslShaderInfo const& info = *m_pBoundInfo;
	bool const instanced = primitive.m_uInstancing != 0;
	// Instances beyond the room in the RAM copies are dropped: 3000 requested instances draw 2048.
	unsigned const n = primitive.m_uInstancing < c_uMaxInstances ? primitive.m_uInstancing : c_uMaxInstances;
	bool const skinned = primitive.m_pBoneData && primitive.m_uBoneCount != 0;
	bool arrayBound = false;

	// False means the array was just created and is empty. The key holds the link serial because
	// attribute locations differ between programs. Later draws with the same key skip this block
	// and use the attributes recorded now.
	if (!gl->GetOrCreateVaoAndBind(info.m_uSerial, instanced))
	{
		// A new vertex array: it keeps the index buffer and the attributes.
		if (short16)
			indices16.Bind();
		else
			indices32.Bind();
		// Without a material the tangents are always offered, and the skin attributes only for a
		// skinned primitive. A material replaces this choice completely.
		int flags = oSGlBindParam::c_iTangentFlag | (skinned ? oSGlBindParam::c_iSkinFlag : 0);
		if (primitive.m_pMaterial)
			flags = oSGlBindParam::ComputeBufferFlags(*primitive.m_pMaterial, skinned);
		for (unsigned i = 0; i < oSGlBindParam::c_uStaticCount; ++i)
		{
			oSGlBindParam const& param = c_aGlStaticBindParams[i];
			// Every required flag must be present: an attribute that needs the skin flag is passed
			// over when only the tangent flag is set.
			if ((param.m_iRequiredFlags & flags) != param.m_iRequiredFlags)
				continue;
			oCGlVxBuffer& source = param.m_eBuffer == oSGlBindParam::eSkinning ? static_cast<oCGlVxBuffer&>(gl->m_oSkin)
								   : param.m_eBuffer == oSGlBindParam::eExtra  ? gl->m_oExtra
																			   : static_cast<oCGlVxBuffer&>(gl->m_oBase);
			if (!source.HasStore())
				continue;
			source.Bind();
			arrayBound = true;
			if (info.m_aiLocations[i] == -1)
				continue;
			source.SetParamId(info.m_aiLocations[i]);
			// The size is in bytes and a float takes 4, so an attribute of 12 bytes is set up with
			// 3 components.
			source.BindAndAttribFloatPointer(param.m_uSize / 4, param.m_uOffset);
		}
	}

	// Remembers which instance streams were attached, so that the end of the draw turns off those
	// and no others.
	oCGlVxBuffer* streamed[3] = {};
	if (instanced)
	{
		oCMatrix4* worlds = m_oInstanceMatrices.GetRam();
		oCColor* colours = m_oInstanceColors.GetRam();
		oCVec4* vectors = m_oInstanceVectors.GetRam();
		if (worlds && colours && vectors)
		{
			// Missing arrays: every instance at the primitive's world, white, zero.
			for (unsigned i = 0; i < n; ++i)
			{
				worlds[i] = primitive.m_pInstanceWorlds ? primitive.m_pInstanceWorlds[i] : primitive.m_m4World;
				colours[i] = primitive.m_pInstanceColors ? primitive.m_pInstanceColors[i] : oCColor(1.f, 1.f, 1.f, 1.f);
				vectors[i] = primitive.m_pInstanceVectors ? primitive.m_pInstanceVectors[i] : oCVec4(0.f, 0.f, 0.f, 0.f);
			}
			struct
			{
				oCGlVxBuffer* m_pBuffer;
				void const* m_pData;
				unsigned m_uBytes;
			} const streams[3] = {{&m_oInstanceMatrices, worlds, unsigned(sizeof(oCMatrix4))},
				{&m_oInstanceColors, colours, unsigned(sizeof(oCColor))}, {&m_oInstanceVectors, vectors, unsigned(sizeof(oCVec4))}};
			for (unsigned k = 0; k < 3; ++k)
			{
				// The locations of the instance streams follow the static ones in the table, in
				// the order matrices, colours, vectors. The order of the streams array must match
				// it.
				GLint const location = info.m_aiLocations[oSGlBindParam::c_uStaticCount + k];
				if (location == -1 || !streams[k].m_pBuffer->HasStore())
					continue;
				streams[k].m_pBuffer->Bind();
				arrayBound = true;
				streams[k].m_pBuffer->SetParamId(location);
				// Only the n records in use are sent, not the full 2048.
				streams[k].m_pBuffer->FillVRamRaw(streams[k].m_pData, n * streams[k].m_uBytes);
				streams[k].m_pBuffer->BindAndAttribPointer();
				streamed[k] = streams[k].m_pBuffer;
			}
		}
	}

	// The matrices go to the program in use, so this has to happen before the draw call.
	if (skinned && gl->HasSkinningBuffers())
		_UploadBoneMatrices(primitive);

	unsigned const triangles = buffer->GetInstalledTriangleCount();
	GLenum const mode = triangles > 0 ? GL_TRIANGLES : GL_POINTS;
	// A mesh of 100 triangles draws 300 indices. One with no triangles and 50 vertices draws 50
	// points, still through its index buffer.
	GLsizei const count = GLsizei(triangles > 0 ? 3 * triangles : buffer->GetInstalledVertexCount());
	GLenum const type = short16 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
	if (instanced)
	{
		// The null pointer is an offset of 0 into the index buffer that the bound vertex array
		// holds.
		if (n > 0)
			g_oGl.DrawElementsInstanced(mode, count, type, nullptr, GLsizei(n));
	}
	else
		g_oGl.DrawElements(mode, count, type, nullptr);

	// The instance slots are turned off while their vertex array is bound:
	// without one, the core profile refuses attribute calls.
	for (oCGlVxBuffer* stream : streamed)
		if (stream)
			stream->UnbindBuffer();
	// Unbound so that later index buffer binds do not change this mesh's vertex array. The
	// GL_ARRAY_BUFFER binding is not part of a vertex array and has to be cleared separately.
	g_oGl.BindVertexArray(0);
	if (arrayBound)
		g_oGl.BindBuffer(GL_ARRAY_BUFFER, 0);
}

void oCGlslRenderModule::_UploadBoneMatrices(oCDrawPrimitiveEx const& primitive)
{
	// Read once per program at link: passes that alternate skinned programs
	// in one frame look nothing up.
	GLint const location = m_pBoundInfo->m_iBoneMatrixLocation;
	if (location == -1)
		return;
	// Without a remap table the skinning slots are the pose's bones.
	unsigned const slots = primitive.m_pBoneRemap ? primitive.m_uBoneRemapCount : primitive.m_uBoneCount;
	// Slots past the limit are not uploaded: a remap table of 80 entries sends the first 64.
	unsigned const count = slots < c_uMaxBoneMatrices ? slots : c_uMaxBoneMatrices;
	if (count == 0)
		return;
	oCSkeleton const* skeleton = primitive.m_pSkeleton;
	unsigned const bones = skeleton ? skeleton->GetBoneCount() : 0;
	for (unsigned i = 0; i < count; ++i)
	{
		uint32_t const e = primitive.m_pBoneRemap ? primitive.m_pBoneRemap[i] : i;
		// No bone, or one the skeleton or the pose does not have: the slot stays put.
		if (e >= bones || e >= primitive.m_uBoneCount)
			m_amBones[i] = oCMatrix4::Identity;
		else
			m_amBones[i].MulAligned16(primitive.m_pBoneData[e], skeleton->GetBone(e).GetInverseBindPoseMatrix());
	}
	g_oGl.UniformMatrix4fv(location, GLsizei(count), GL_FALSE, &m_amBones[0].m_af[0][0]);
}
